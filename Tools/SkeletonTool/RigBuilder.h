// Builds one skeleton in code and writes it as the game's ".skel" and ".atlas" text files.
//
// Rigs are authored in the setup pose's own space (x right, y up, skeleton units): bones by the
// position of their joint and the direction they point, pictures by their centre and angle. The
// builder turns these into the parent-relative values the file stores, and every picture into a
// four-point mesh (the colliders fit themselves to mesh points) whose texture is the part's
// region of the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CharacterSheets.h"

// How a picture sits on its bone.
struct PieceOptions
{
    float angle = 0.0f;   // the picture's own turn in the setup pose, degrees
    bool mirror = false;  // flipped left to right
    float scale = 1.0f;   // drawn larger or smaller than the part's size
    std::string color;    // a slot tint "rrggbbaa"; empty for none
    bool additive = false;  // glows add light
    bool quad = false;      // a plain quad: drawn, but not fitted by colliders
};

class RigBuilder
{
public:
    explicit RigBuilder(const sheets::Character& character);

    // A bone whose joint sits at (x, y) and whose x axis points at angle degrees, counter-
    // clockwise from +x, in the setup pose. parent "" makes a root.
    void Bone(const std::string& name, const std::string& parent, float x, float y, float angle);

    // A slot named slot on bone showing the part, centred at (x, y) in the setup pose. The
    // attachment is named after the part. Slots draw in the order they are added.
    void Piece(const std::string& slot, const std::string& bone, const std::string& part, float x, float y,
               const PieceOptions& options);
    void Piece(const std::string& slot, const std::string& bone, const std::string& part, float x, float y)
    {
        Piece(slot, bone, part, x, y, PieceOptions());
    }
    // A part whose picture runs left to right (struts, limbs seen side on), laid from the joint
    // (x, y) along the direction angle: its right end, where the picture's detail sits, lies
    // away from the joint. Pictures pointing left are mirrored rather than turned upside down.
    void PieceAlong(const std::string& slot, const std::string& bone, const std::string& part, float x, float y,
                    float angle, PieceOptions options = PieceOptions());

    // Channels of the clip being built (Clip starts one). Keys are (time, value) or
    // (time, x, y) in the file's sense: degrees added, units added, factors.
    void Clip(const std::string& name, float duration);
    void Rotate(const std::string& bone, const std::vector<std::pair<float, float>>& keys);
    void Translate(const std::string& bone, const std::vector<std::vector<float>>& keys);
    void Scale(const std::string& bone, const std::vector<std::vector<float>>& keys);
    // Samples a looping motion: count keys over the clip's duration plus the closing key equal
    // to the first. wave(phase) gets the phase 0..1 and returns degrees.
    void RotateWave(const std::string& bone, int count, const std::function<float(float)>& wave);
    // The same for translation and scale; wave returns (x, y).
    void TranslateWave(const std::string& bone, int count, const std::function<std::pair<float, float>(float)>& wave);
    void ScaleWave(const std::string& bone, int count, const std::function<std::pair<float, float>(float)>& wave);
    void Mix(const std::string& from, const std::string& to, float seconds);

    std::string SkeletonText() const;
    std::string AtlasText() const;

private:
    struct BoneRecord
    {
        std::string name;
        std::string parent;
        float worldX, worldY, worldAngle;
        float x, y, rotation;  // relative to the parent
    };
    struct ClipRecord
    {
        std::string name;
        float duration;
        std::vector<std::string> lines;
    };

    const BoneRecord& FindBone(const std::string& name) const;
    const sheets::Part& FindPart(const std::string& name) const;
    ClipRecord& CurrentClip();
    void Channel(const std::string& keyword, const std::string& bone, const std::vector<std::vector<float>>& keys);
    void Wave(const std::string& keyword, const std::string& bone, int count,
              const std::function<std::vector<float>(float)>& wave);

    const sheets::Character& m_character;
    std::vector<BoneRecord> m_bones;
    std::vector<std::string> m_slotLines;
    std::vector<std::string> m_attachmentLines;
    std::vector<ClipRecord> m_clips;
    std::vector<std::string> m_mixLines;
};

// Formats a number for the files: at most three decimals, no trailing zeros.
std::string Number(float value);
// A name as a token of the files: in double quotes when it holds a blank.
std::string Token(const std::string& name);
