/*
 * Collects a rig piece by piece and turns it into the text of a skeleton file and an atlas file.
 * Bone keeps records holding both setup-pose and parent-relative values, which Piece later uses to
 * place pictures in bone space. Piece, the channel methods and Mix format their lines at once and
 * store them, so SkeletonText mostly joins what is already there. A bone must be added before
 * anything that names it, and Clip must be called before any channel. Unknown bones or parts and a
 * channel without a clip throw std::runtime_error with the skeleton's name.
 */
#include "RigBuilder.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// (x, y) turned by angle degrees.
void Turn(float angle, float& x, float& y)
{
    const float c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
    // The old x is still needed for y, so the new one waits in tx.
    const float tx = x * c - y * s;
    y = x * s + y * c;
    x = tx;
}
}  // namespace

std::string Number(float value)
{
    // Catches what would round to zero, so a small negative such as -0.0002 doesn't come out as
    // "-0".
    if (std::fabs(value) < 0.0005f)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    // The text has a decimal point and three digits here, so trimming can't eat into the whole
    // part: 12.500 becomes 12.5, and 300.000 stops at "300." before the point goes too.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string Token(const std::string& name)
{
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

// Only a reference is kept, so the character must outlive the builder.
RigBuilder::RigBuilder(const sheets::Character& character) : m_character(character) {}

// The reference points into m_bones and is good only until the next Bone call, which may move the
// records.
const RigBuilder::BoneRecord& RigBuilder::FindBone(const std::string& name) const
{
    for (const BoneRecord& bone : m_bones)
        if (bone.name == name)
            return bone;
    throw std::runtime_error(m_character.skeleton + ": no bone '" + name + "'");
}

const sheets::Part& RigBuilder::FindPart(const std::string& name) const
{
    for (const sheets::Part& part : m_character.parts)
        if (part.name == name)
            return part;
    throw std::runtime_error(m_character.skeleton + ": no part '" + name + "' on the sheet");
}

void RigBuilder::Bone(const std::string& name, const std::string& parent, float x, float y, float angle)
{
    // Local values start equal to the setup-pose ones, which is already right for a root.
    BoneRecord bone{name, parent, x, y, angle, x, y, angle};
    if (!parent.empty())
    {
        const BoneRecord& p = FindBone(parent);
        bone.x = x - p.worldX;
        bone.y = y - p.worldY;
        // Turning the offset back by the parent's angle gives it in the parent's axes. A forearm
        // at (40, 335) under an upper arm at (40, 440) pointing -90 has the offset (0, -105),
        // which becomes (105, 0): 105 along the upper arm.
        Turn(-p.worldAngle, bone.x, bone.y);
        // The difference isn't wrapped: an arm at -90 on a torso at 90 stores -180.
        bone.rotation = angle - p.worldAngle;
    }
    // Added last, since growing the vector may invalidate p.
    m_bones.push_back(bone);
}

void RigBuilder::Piece(const std::string& slot, const std::string& boneName, const std::string& partName, float x,
                       float y, const PieceOptions& options)
{
    const BoneRecord& bone = FindBone(boneName);
    const sheets::Part& part = FindPart(partName);
    std::string slotLine = "slot " + Token(slot) + " bone " + Token(bone.name) + " attachment " + Token(part.name);
    if (!options.color.empty())
        slotLine += " color " + options.color;
    if (options.additive)
        slotLine += " blend additive";
    m_slotLines.push_back(slotLine);

    // The picture's centre and turn in the bone's space.
    float localX = x - bone.worldX, localY = y - bone.worldY;
    // For a bone at (40, 440) pointing -90 and a picture centred at (40, 390), the offset (0, -50)
    // becomes (50, 0), and the local angle 90 cancels the bone's turn.
    Turn(-bone.worldAngle, localX, localY);
    const float localAngle = options.angle - bone.worldAngle;
    const float halfWidth = part.width * options.scale * 0.5f;
    const float halfHeight = part.height * options.scale * 0.5f;

    if (options.quad)
    {
        // A quad keeps the part's plain size and carries scale as a separate factor, negative in x
        // when mirrored. A mesh has its scale worked into the points instead.
        m_attachmentLines.push_back("quad " + Token(part.name) + " slot " + Token(slot) + " width " +
                                    Number(part.width) + " height " + Number(part.height) + " x " + Number(localX) +
                                    " y " + Number(localY) + " rotation " + Number(localAngle) + " scale " +
                                    Number(options.mirror ? -options.scale : options.scale) + " " +
                                    Number(options.scale));
        return;
    }
    // Corners bottom left, bottom right, top right, top left; v = 0 is the picture's top row.
    const float corners[4][2] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight},
                                 {-halfWidth, halfHeight}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::string mesh = "mesh " + Token(part.name) + " slot " + Token(slot) + "\n";
    for (int i = 0; i < 4; ++i)
    {
        float px = corners[i][0], py = corners[i][1];
        // Corners are turned about the picture's centre first and moved to localX, localY
        // afterwards; the other order would swing them round the joint.
        Turn(localAngle, px, py);
        // Mirroring swaps only the texture's left and right; the points and triangles stay as they
        // are.
        const float u = options.mirror ? 1.0f - uvs[i][0] : uvs[i][0];
        mesh += "  point " + Number(localX + px) + " " + Number(localY + py) + " " + Number(u) + " " +
                Number(uvs[i][1]) + "\n";
    }
    mesh += "  triangle 0 1 2\n  triangle 2 3 0\nend";
    m_attachmentLines.push_back(mesh);
}

void RigBuilder::PieceAlong(const std::string& slot, const std::string& bone, const std::string& part, float x,
                            float y, float angle, PieceOptions options)
{
    const float half = FindPart(part).width * options.scale * 0.5f;
    const float c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
    // The cosine of 90 degrees comes out as a tiny number rather than 0, so the small margin keeps
    // upright pictures from being mirrored by rounding. This and the next line replace any mirror
    // and angle the caller set.
    options.mirror = c < -1e-4f;
    // A direction of 150 becomes a mirrored picture at -30: its right end still points to 150, but
    // its top stays up.
    options.angle = options.mirror ? angle - 180.0f : angle;
    // Piece wants the centre, which lies half the drawn width from the joint.
    Piece(slot, bone, part, x + c * half, y + s * half, options);
}

RigBuilder::ClipRecord& RigBuilder::CurrentClip()
{
    if (m_clips.empty())
        throw std::runtime_error(m_character.skeleton + ": a channel before the first clip");
    return m_clips.back();
}

void RigBuilder::Clip(const std::string& name, float duration)
{
    // Nothing closes a clip; channels go to the newest one until the next call here.
    m_clips.push_back({name, duration, {}});
}

void RigBuilder::Channel(const std::string& keyword, const std::string& bone,
                         const std::vector<std::vector<float>>& keys)
{
    // Called only for its exception, so a misspelt bone fails here and not in the written file.
    FindBone(bone);
    std::string line = "  " + keyword + " " + Token(bone);
    // Keys are written flat, time first, with nothing between them; a reader must know from the
    // keyword how many values make up a key.
    for (const std::vector<float>& key : keys)
        for (float value : key)
            line += " " + Number(value);
    CurrentClip().lines.push_back(line);
}

void RigBuilder::Rotate(const std::string& bone, const std::vector<std::pair<float, float>>& keys)
{
    std::vector<std::vector<float>> values;
    for (const auto& [time, degrees] : keys)
        values.push_back({time, degrees});
    Channel("rotate", bone, values);
}

void RigBuilder::Translate(const std::string& bone, const std::vector<std::vector<float>>& keys)
{
    Channel("translate", bone, keys);
}

void RigBuilder::Scale(const std::string& bone, const std::vector<std::vector<float>>& keys)
{
    Channel("scale", bone, keys);
}

// count must be at least 1, since phase and time are divided by it.
void RigBuilder::Wave(const std::string& keyword, const std::string& bone, int count,
                      const std::function<std::vector<float>(float)>& wave)
{
    const float duration = CurrentClip().duration;
    std::vector<std::vector<float>> keys;
    for (int i = 0; i <= count; ++i)
    {
        // The phase wraps to 0 for the last key while its time doesn't. With 12 keys over 0.6 s
        // there are 13, at 0, 0.05 and so on to 0.6, and the last repeats the first one's values
        // exactly.
        const float phase = static_cast<float>(i % count) / static_cast<float>(count);
        std::vector<float> key = {duration * static_cast<float>(i) / static_cast<float>(count)};
        for (float value : wave(phase))
            key.push_back(value);
        keys.push_back(key);
    }
    Channel(keyword, bone, keys);
}

void RigBuilder::RotateWave(const std::string& bone, int count, const std::function<float(float)>& wave)
{
    Wave("rotate", bone, count, [&](float phase) { return std::vector<float>{wave(phase)}; });
}

void RigBuilder::TranslateWave(const std::string& bone, int count,
                               const std::function<std::pair<float, float>(float)>& wave)
{
    Wave("translate", bone, count, [&](float phase) {
        const auto [x, y] = wave(phase);
        return std::vector<float>{x, y};
    });
}

void RigBuilder::ScaleWave(const std::string& bone, int count,
                           const std::function<std::pair<float, float>(float)>& wave)
{
    Wave("scale", bone, count, [&](float phase) {
        const auto [x, y] = wave(phase);
        return std::vector<float>{x, y};
    });
}

void RigBuilder::Mix(const std::string& from, const std::string& to, float seconds)
{
    // Clip names aren't looked up here, so a mix may be added before its clips.
    m_mixLines.push_back("mix " + Token(from) + " " + Token(to) + " " + Number(seconds));
}

std::string RigBuilder::SkeletonText() const
{
    std::string text = "# " + m_character.skeleton + ": written by the skeleton tool at build time\nskeleton 1\n\n";
    // Bones come out in the order they were added, so a parent's line precedes its children's.
    for (const BoneRecord& bone : m_bones)
    {
        text += "bone " + Token(bone.name);
        if (!bone.parent.empty())
            text += " parent " + Token(bone.parent);
        text += " x " + Number(bone.x) + " y " + Number(bone.y);
        // Uses the same limit as Number, leaving out a rotation that would print as 0.
        if (std::fabs(bone.rotation) >= 0.0005f)
            text += " rotation " + Number(bone.rotation);
        text += "\n";
    }
    text += "\n";
    for (const std::string& line : m_slotLines)
        text += line + "\n";
    text += "\n";
    for (const std::string& line : m_attachmentLines)
        text += line + "\n";
    for (const ClipRecord& clip : m_clips)
    {
        text += "\nclip " + Token(clip.name) + " duration " + Number(clip.duration) + "\n";
        for (const std::string& line : clip.lines)
            text += line + "\n";
        text += "end\n";
    }
    if (!m_mixLines.empty())
        text += "\n";
    for (const std::string& line : m_mixLines)
        text += line + "\n";
    return text;
}

std::string RigBuilder::AtlasText() const
{
    // The packing is worked out from the character's sheet alone, so this text doesn't depend on
    // the bones, pieces or clips added.
    const sheets::PageLayout layout = sheets::Pack(m_character);
    std::string text = "# " + m_character.skeleton + ": written by the skeleton tool at build time\n";
    text += "page " + m_character.page + " " + std::to_string(layout.width) + " " + std::to_string(layout.height) + "\n";
    for (const sheets::Region& region : layout.regions)
        text += "region " + Token(region.part->name) + " " + std::to_string(region.x) + " " + std::to_string(region.y) +
                " " + std::to_string(region.width) + " " + std::to_string(region.height) + "\n";
    return text;
}
