/*
 * Turns the text of a skeleton file into a SkeletonModel in one pass over its lines, stopping at
 * the first error. A top-level line adds one item or opens a block; while a block is open, its
 * lines gather in m_shape or in the clip members until "end" hands the result to the model. Bone
 * and slot names are looked up as they are read, so their definitions must stand above. Setup
 * attachments and mixes may refer forward and are checked after the last line. Errors travel as
 * exceptions to Parse, which turns a FormatError into a message and a null result.
 */
#include "Graphics/Skeleton/Runtime/ModelReader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "Graphics/Skeleton/Runtime/BoundsAttachment.h"
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"
#include "Graphics/Skeleton/Runtime/TokenReader.h"

namespace rig
{
namespace
{
// The token that stands for "no attachment" in attachment keys.
const char* const kNoAttachment = "-";

// Reads one file line by line. Blocks (mesh, bounds, clip) collect their lines until "end".
class Parser
{
public:
    Parser(const std::string& text, const TextureAtlas& atlas) : m_line(text), m_atlas(atlas) {}

    // Moves the model out at the end, so a Parser can run only once.
    std::unique_ptr<SkeletonModel> Run()
    {
        ReadHeader();
        while (m_line.NextLine())
        {
            const std::string& keyword = m_line.Get(0);
            // An open block is tested before the keyword, so a "bone" line inside a clip is an
            // unknown entry there and not a new bone. Likewise "end" with no block open falls
            // through to the unknown entry error.
            if (m_block == Block::Shape)
                ReadShapeLine(keyword);
            else if (m_block == Block::Clip)
                ReadClipLine(keyword);
            else if (keyword == "bone")
                ReadBone();
            else if (keyword == "slot")
                ReadSlot();
            else if (keyword == "quad")
                ReadQuad();
            else if (keyword == "mesh" || keyword == "bounds")
                BeginShape(keyword == "mesh");
            else if (keyword == "clip")
                BeginClip();
            else if (keyword == "mix")
                ReadMix();
            else
                throw m_line.Error("unknown entry '" + keyword + "'");
        }
        // A block reaches the model only at its "end", so without this test a file cut short would
        // load with its last mesh, outline or clip silently dropped.
        if (m_block != Block::None)
            throw m_line.Error("the file ends inside a block; 'end' is missing");
        CheckReferences();
        return std::move(m_model);
    }

private:
    // Tells which block the next line belongs to. Blocks do not nest, so one value is enough.
    enum class Block
    {
        None,
        Shape,
        Clip,
    };

    // The mesh or bounds block being read. Each point adds two floats to vertices and, in a mesh,
    // two to uvs, so point k sits at 2k and 2k + 1 in both lists. For bounds, region stays null
    // and uvs and triangles stay empty.
    struct ShapeInProgress
    {
        bool mesh = false;
        std::string name;
        int slot = 0;
        const AtlasRegion* region = nullptr;
        std::vector<float> vertices;
        std::vector<float> uvs;
        std::vector<int> triangles;
    };

    void ReadHeader()
    {
        // The conditions run left to right, so the tokens are looked at only once a line has been
        // read; an empty text gets the same error as a wrong first line.
        if (!m_line.NextLine() || m_line.Get(0) != "skeleton" || m_line.GetCount() != 2)
            throw m_line.Error("the file must start with: skeleton " + std::to_string(ModelReader::kFormatVersion));
        const int version = m_line.GetInt(1);
        if (version != ModelReader::kFormatVersion)
            throw m_line.Error("format version " + std::to_string(version) + " is not supported");
    }

    // Walks the "key value..." pairs that follow the first `from` tokens of the line.
    template <class Handler>
    void ReadOptions(std::size_t from, Handler handle)
    {
        // The handler gets the key and the index of its first value, and returns how many values
        // it used. In "bone arm x 5 scale 2 1" with from = 2, "x" uses one value, which moves i to
        // 4; "scale" uses two, which moves i to 7, the token count, and ends the loop. A key given
        // twice is handled twice, so for plain values the later one wins.
        std::size_t i = from;
        while (i < m_line.GetCount())
        {
            const std::string key = m_line.Get(i);
            const std::size_t used = handle(key, i + 1);
            // Zero can stand for "not my key" because a known option takes at least one value.
            if (used == 0)
                throw m_line.Error("unknown option '" + key + "'");
            i += 1 + used;
        }
    }

    // Names of new items come through here. An empty one is refused because an empty string
    // already means "no attachment" in SlotModel and in attachment keys.
    std::string GetName(std::size_t index)
    {
        const std::string& name = m_line.Get(index);
        if (name.empty())
            throw m_line.Error("a name may not be empty");
        return name;
    }

    // Turns the model's -1 into an error at the current line, so callers can use the result as an
    // index without a test of their own.
    int FindBone(const std::string& name)
    {
        const int bone = m_model->FindBone(name);
        if (bone < 0)
            throw m_line.Error("unknown bone '" + name + "'");
        return bone;
    }

    int FindSlot(const std::string& name)
    {
        const int slot = m_model->FindSlot(name);
        if (slot < 0)
            throw m_line.Error("unknown slot '" + name + "'");
        return slot;
    }

    // The pointer leads into the atlas and is kept by the attachment, which is why the atlas has
    // to outlive the model.
    const AtlasRegion* FindRegion(const std::string& name)
    {
        const AtlasRegion* region = m_atlas.FindRegion(name);
        if (!region)
            throw m_line.Error("region '" + name + "' is not in the atlas");
        return region;
    }

    void ReadBone()
    {
        BoneModel bone;
        bone.name = GetName(1);
        if (m_model->FindBone(bone.name) >= 0)
            throw m_line.Error("bone '" + bone.name + "' is defined twice");
        // The bone joins the model only after its options are read, so "parent" can find neither
        // the bone itself nor a later one. This keeps a parent's index lower than its child's and
        // rules out cycles.
        ReadOptions(2, [&](const std::string& key, std::size_t at) -> std::size_t {
            if (key == "parent")
                bone.parent = FindBone(m_line.Get(at));
            else if (key == "x")
                bone.x = m_line.GetFloat(at);
            else if (key == "y")
                bone.y = m_line.GetFloat(at);
            else if (key == "rotation")
                bone.rotation = m_line.GetFloat(at);
            else if (key == "length")
                bone.length = m_line.GetFloat(at);
            else if (key == "scale")
            {
                bone.scaleX = m_line.GetFloat(at);
                bone.scaleY = m_line.GetFloat(at + 1);
                return 2;
            }
            else
                return 0;
            return 1;
        });
        m_model->AddBone(std::move(bone));
    }

    // The digits are checked first because strtoul would accept a sign or leading space and would
    // stop quietly at a bad character.
    void ReadColor(std::size_t at, float color[4])
    {
        const std::string& text = m_line.Get(at);
        if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw m_line.Error("colour '" + text + "' is not eight hex digits (rrggbbaa)");
        // Two digits make one channel, scaled from 0..255 to 0..1: "ff8000ff" gives 1, 128 / 255
        // (about 0.502), 0 and 1.
        for (int channel = 0; channel < 4; ++channel)
            color[channel] =
                static_cast<float>(std::strtoul(text.substr(channel * 2, 2).c_str(), nullptr, 16)) / 255.0f;
    }

    void ReadSlot()
    {
        SlotModel slot;
        slot.name = GetName(1);
        if (m_model->FindSlot(slot.name) >= 0)
            throw m_line.Error("slot '" + slot.name + "' is defined twice");
        // SlotModel's bone defaults to 0, a valid index, so a separate flag has to record whether
        // the line named a bone.
        bool hasBone = false;
        ReadOptions(2, [&](const std::string& key, std::size_t at) -> std::size_t {
            if (key == "bone")
            {
                slot.bone = FindBone(m_line.Get(at));
                hasBone = true;
            }
            else if (key == "attachment")
                slot.attachment = m_line.Get(at);
            else if (key == "color")
                ReadColor(at, slot.color);
            else if (key == "blend")
                slot.blend = ReadBlend(m_line.Get(at));
            else
                return 0;
            return 1;
        });
        if (!hasBone)
            throw m_line.Error("slot '" + slot.name + "' needs a bone");
        // Pushed once per slot, in step with AddSlot, so that entry i belongs to slot i when
        // CheckReferences reports an error.
        m_setupAttachmentLines.push_back(m_line.GetLineNumber());
        m_model->AddSlot(std::move(slot));
    }

    BlendMode ReadBlend(const std::string& name)
    {
        if (name == "normal")
            return BlendMode::Normal;
        if (name == "additive")
            return BlendMode::Additive;
        if (name == "multiply")
            return BlendMode::Multiply;
        if (name == "screen")
            return BlendMode::Screen;
        throw m_line.Error("unknown blend mode '" + name + "'");
    }

    // Reads "slot <name>" and "region <name>" options common to every attachment, plus the
    // caller's own ones.
    template <class Handler>
    void ReadAttachmentOptions(int& slot, std::string& regionName, Handler more)
    {
        // The shared keys are tried first and anything else goes to the caller's handler, whose 0
        // still ends as an unknown option in ReadOptions. As with bones, slot 0 is valid, so a
        // flag tells whether one was given.
        bool hasSlot = false;
        ReadOptions(2, [&](const std::string& key, std::size_t at) -> std::size_t {
            if (key == "slot")
            {
                slot = FindSlot(m_line.Get(at));
                hasSlot = true;
                return 1;
            }
            if (key == "region")
            {
                regionName = m_line.Get(at);
                return 1;
            }
            return more(key, at);
        });
        if (!hasSlot)
            throw m_line.Error("attachment '" + m_line.Get(1) + "' needs a slot");
    }

    // Names need to be unique only within a slot; two slots may each have an attachment "hand".
    // The test has to come first because SkeletonModel::AddAttachment replaces an existing entry
    // without complaint.
    void AddAttachment(int slot, std::unique_ptr<Attachment> attachment)
    {
        if (m_model->FindAttachment(slot, attachment->GetName()))
            throw m_line.Error("slot '" + m_model->GetSlots()[slot].name + "' has two attachments named '" +
                               attachment->GetName() + "'");
        m_model->AddAttachment(slot, std::move(attachment));
    }

    void ReadQuad()
    {
        const std::string name = GetName(1);
        int slot = 0;
        // The region has the attachment's own name unless a "region" option overrides it.
        std::string regionName = name;
        QuadPlacement placement;
        ReadAttachmentOptions(slot, regionName, [&](const std::string& key, std::size_t at) -> std::size_t {
            if (key == "x")
                placement.x = m_line.GetFloat(at);
            else if (key == "y")
                placement.y = m_line.GetFloat(at);
            else if (key == "rotation")
                placement.rotation = m_line.GetFloat(at);
            else if (key == "width")
                placement.width = m_line.GetFloat(at);
            else if (key == "height")
                placement.height = m_line.GetFloat(at);
            else if (key == "scale")
            {
                placement.scaleX = m_line.GetFloat(at);
                placement.scaleY = m_line.GetFloat(at + 1);
                return 2;
            }
            else
                return 0;
            return 1;
        });
        // Both sizes start at 0, so this also catches a line that leaves one out.
        if (placement.width <= 0.0f || placement.height <= 0.0f)
            throw m_line.Error("quad '" + name + "' needs a positive width and height");
        AddAttachment(slot, std::make_unique<QuadAttachment>(name, FindRegion(regionName), placement));
    }

    void BeginShape(bool mesh)
    {
        // Starts from a fresh value so that no points or triangles of the previous block carry
        // over.
        m_shape = ShapeInProgress();
        m_shape.mesh = mesh;
        m_shape.name = GetName(1);
        std::string regionName = m_shape.name;
        // A block's first line has no options beyond the shared ones, so the handler refuses every
        // other key.
        ReadAttachmentOptions(m_shape.slot, regionName,
                              [](const std::string&, std::size_t) -> std::size_t { return 0; });
        // Only a mesh is textured; an outline needs no region in the atlas.
        if (mesh)
            m_shape.region = FindRegion(regionName);
        // Set last, once the opening line has proved valid; from here Run sends lines to
        // ReadShapeLine.
        m_block = Block::Shape;
    }

    void ReadShapeLine(const std::string& keyword)
    {
        if (keyword == "point")
        {
            // The counts include the keyword itself: "point" with x, y, u and v makes 5 tokens,
            // with x and y alone 3.
            const std::size_t expected = m_shape.mesh ? 5 : 3;
            if (m_line.GetCount() != expected)
                throw m_line.Error(m_shape.mesh ? "expected: point <x> <y> <u> <v>" : "expected: point <x> <y>");
            m_shape.vertices.push_back(m_line.GetFloat(1));
            m_shape.vertices.push_back(m_line.GetFloat(2));
            if (m_shape.mesh)
            {
                m_shape.uvs.push_back(m_line.GetFloat(3));
                m_shape.uvs.push_back(m_line.GetFloat(4));
            }
        }
        else if (keyword == "triangle" && m_shape.mesh)
        {
            if (m_line.GetCount() != 4)
                throw m_line.Error("expected: triangle <point> <point> <point>");
            // Three entries per triangle, each the number of a point in this block and not an
            // offset into the floats.
            for (std::size_t i = 1; i < 4; ++i)
                m_shape.triangles.push_back(m_line.GetInt(i));
        }
        else if (keyword == "end")
            EndShape();
        else
            throw m_line.Error("unknown entry '" + keyword + "' in '" + m_shape.name + "'");
    }

    void EndShape()
    {
        // Closes the block, so the line after "end" is read at top level again.
        m_block = Block::None;
        if (m_shape.vertices.empty())
            throw m_line.Error("'" + m_shape.name + "' has no points");
        try
        {
            if (m_shape.mesh)
            {
                if (m_shape.triangles.empty())
                    throw m_line.Error("mesh '" + m_shape.name + "' has no triangles");
                AddAttachment(m_shape.slot,
                              std::make_unique<MeshAttachment>(m_shape.name, m_shape.region, m_shape.vertices,
                                                               m_shape.uvs, m_shape.triangles));
            }
            else
                AddAttachment(m_shape.slot, std::make_unique<BoundsAttachment>(m_shape.name, m_shape.vertices));
        }
        catch (const std::invalid_argument& failure)
        {
            // Constructors report bad data as std::invalid_argument, which knows no line and which
            // Parse does not catch. It is passed on as a reader error at the "end" line, where the
            // attachment is built.
            throw m_line.Error(failure.what());
        }
    }

    void BeginClip()
    {
        const std::string name = GetName(1);
        if (m_model->FindClip(name))
            throw m_line.Error("clip '" + name + "' is defined twice");
        m_clipName = name;
        // Reset so that a clip without a duration does not inherit the previous one. An absent
        // value differs from an explicit 0: it makes EndClip derive the length from the keys.
        m_clipDuration.reset();
        m_channels.clear();
        ReadOptions(2, [&](const std::string& key, std::size_t at) -> std::size_t {
            if (key != "duration")
                return 0;
            m_clipDuration = m_line.GetFloat(at);
            if (*m_clipDuration < 0.0f)
                throw m_line.Error("clip '" + name + "' has a negative duration");
            return 1;
        });
        m_block = Block::Clip;
    }

    // A line holds one whole channel: keyword, target name, then keys of a time followed by its
    // values. "translate arm 0 5 5 1 8 8" moves the bone "arm" with two keys, at 0 s and at 1 s.
    void ReadClipLine(const std::string& keyword)
    {
        if (keyword == "end")
        {
            EndClip();
            return;
        }
        struct ChannelSyntax
        {
            const char* keyword;
            ChannelKind kind;
            std::size_t valuesPerKey;
        };
        // A new kind of channel needs a row here. The key loop below handles one or two numbers
        // per key, or one attachment name.
        static const ChannelSyntax kSyntax[] = {
            {"rotate", ChannelKind::Rotate, 1},
            {"translate", ChannelKind::Translate, 2},
            {"scale", ChannelKind::Scale, 2},
            {"attachment", ChannelKind::Attachment, 1},
        };
        const ChannelSyntax* syntax = nullptr;
        for (const ChannelSyntax& candidate : kSyntax)
            if (keyword == candidate.keyword)
                syntax = &candidate;
        if (!syntax)
            throw m_line.Error("unknown entry '" + keyword + "' in clip '" + m_clipName + "'");
        const ChannelKind kind = syntax->kind;
        const std::size_t valuesPerKey = syntax->valuesPerKey;

        // The time plus its values: 2 tokens for rotate and attachment, 3 for translate and scale.
        const std::size_t keyLength = 1 + valuesPerKey;
        // At least one key is required. Testing the minimum first also keeps the unsigned
        // subtraction from wrapping on a short line. For the translate example above, 8 tokens
        // less 2 leave 6, which is two whole keys of 3.
        if (m_line.GetCount() < 2 + keyLength || (m_line.GetCount() - 2) % keyLength != 0)
            throw m_line.Error("'" + keyword + "' needs whole keys of " + std::to_string(keyLength) + " values");
        // Attachment channels drive a slot, the others a bone, so target indexes a different list
        // depending on the kind.
        const bool onSlot = kind == ChannelKind::Attachment;
        const int target = onSlot ? FindSlot(m_line.Get(1)) : FindBone(m_line.Get(1));
        Channel channel(kind, target);
        try
        {
            for (std::size_t at = 2; at < m_line.GetCount(); at += keyLength)
            {
                const float time = m_line.GetFloat(at);
                if (time < 0.0f)
                    throw m_line.Error("a key may not come before 0 s");
                if (onSlot)
                {
                    const std::string& attachment = m_line.Get(at + 1);
                    const bool none = attachment == kNoAttachment;
                    // Checked at once, unlike a slot's setup attachment, so a clip has to come
                    // after the attachments it shows.
                    if (!none && !m_model->FindAttachment(target, attachment))
                        throw m_line.Error("slot '" + m_line.Get(1) + "' has no attachment '" + attachment + "'");
                    // The "-" token becomes an empty name, the same form SlotModel uses for no
                    // attachment.
                    channel.AddAttachmentKey(time, none ? std::string() : attachment);
                }
                else if (valuesPerKey == 1)
                    channel.AddKey(time, m_line.GetFloat(at + 1));
                else
                    channel.AddKey(time, m_line.GetFloat(at + 1), m_line.GetFloat(at + 2));
            }
        }
        catch (const std::invalid_argument& failure)
        {
            // A key the channel rejects raises std::invalid_argument, which is given the line of
            // the channel here.
            throw m_line.Error(failure.what());
        }
        m_channels.push_back(std::move(channel));
    }

    void EndClip()
    {
        m_block = Block::None;
        // With no duration given, the clip ends at its latest key: channels ending at 0.5 s and
        // 1.25 s make a clip of 1.25 s, and a clip without channels lasts 0 s. A given duration is
        // used as it is, even if it is shorter than the last key.
        float lastKey = 0.0f;
        for (const Channel& channel : m_channels)
            lastKey = std::max(lastKey, channel.GetLastTime());
        Clip clip(m_clipName, m_clipDuration.value_or(lastKey));
        // Has to follow the loop above, since moving a channel away gives up its contents.
        // BeginClip clears the list before it is used again.
        for (Channel& channel : m_channels)
            clip.AddChannel(std::move(channel));
        m_model->AddClip(std::move(clip));
    }

    void ReadMix()
    {
        if (m_line.GetCount() != 4)
            throw m_line.Error("expected: mix <from clip> <to clip> <seconds>");
        // The clips may be defined further down, so their names are not checked yet.
        MixModel mix{m_line.Get(1), m_line.Get(2), m_line.GetFloat(3)};
        if (mix.seconds < 0.0f)
            throw m_line.Error("a mix may not take negative time");
        // Kept in step with AddMix, as m_setupAttachmentLines is with AddSlot.
        m_mixLines.push_back(m_line.GetLineNumber());
        m_model->AddMix(std::move(mix));
    }

    // Names that may refer forward (setup attachments, mixes) are checked once everything is read.
    void CheckReferences()
    {
        // The reader has passed the last line by now, so errors are built from the stored line
        // numbers and not with m_line.Error.
        const std::vector<SlotModel>& slots = m_model->GetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].attachment.empty() && !m_model->FindAttachment(static_cast<int>(i), slots[i].attachment))
                throw FormatError("line " + std::to_string(m_setupAttachmentLines[i]) + ": slot '" + slots[i].name +
                                  "' shows attachment '" + slots[i].attachment + "', which it does not have");
        const std::vector<MixModel>& mixes = m_model->GetMixes();
        for (std::size_t i = 0; i < mixes.size(); ++i)
            for (const std::string* clip : {&mixes[i].from, &mixes[i].to})
                if (!m_model->FindClip(*clip))
                    throw FormatError("line " + std::to_string(m_mixLines[i]) + ": mix names unknown clip '" +
                                      *clip + "'");
    }

    TokenReader m_line;
    const TextureAtlas& m_atlas;
    // Filled in place as lines are read. If an error is thrown it is destroyed with the Parser, so
    // a half-built model never reaches the caller.
    std::unique_ptr<SkeletonModel> m_model = std::make_unique<SkeletonModel>();
    Block m_block = Block::None;
    ShapeInProgress m_shape;
    std::string m_clipName;
    std::optional<float> m_clipDuration;
    std::vector<Channel> m_channels;
    std::vector<int> m_setupAttachmentLines;  // per slot
    std::vector<int> m_mixLines;              // per mix
};
}  // namespace

std::unique_ptr<SkeletonModel> ModelReader::Load(const std::string& path, const TextureAtlas& atlas,
                                                 std::string& error)
{
    std::string text;
    // An unreadable file has its own message without a line number; everything after that is left
    // to Parse, with the path serving as the name.
    if (!TokenReader::ReadFile(path, text))
    {
        error = "cannot read '" + path + "'";
        return nullptr;
    }
    return Parse(text, path, atlas, error);
}

std::unique_ptr<SkeletonModel> ModelReader::Parse(const std::string& text, const std::string& name,
                                                  const TextureAtlas& atlas, std::string& error)
{
    try
    {
        return Parser(text, atlas).Run();
    }
    catch (const FormatError& failure)
    {
        // error is written only on failure, so callers should tell success by the returned pointer
        // and not by an empty string.
        error = "'" + name + "' " + failure.what();
        return nullptr;
    }
}
}  // namespace rig
