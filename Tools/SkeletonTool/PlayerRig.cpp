// The player: a helmeted runner with a scarf, facing right, feet on the origin. The ghost wears
// the same rig in see-through colours, so every clip the player plays exists on the ghost too.
//
// The game plays these clips by name; "idle" must stay the first (a new skeleton starts with
// the first clip of its file).
#include "Rigs.h"

namespace
{
// Joints are given in setup-pose positions, and Bone stores them relative to the parent. The torso
// joint (0, 300) lies 15 above the hip joint (0, 285), which becomes 15 along the hip's own x
// axis, as that bone points up. Parents must come before their children, since Bone looks the
// parent up and throws when it isn't there yet.
void BuildBones(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("hip", "root", 0, 285, 90);
    rig.Bone("torso", "hip", 0, 300, 90);
    rig.Bone("head", "torso", 4, 450, 90);
    rig.Bone("scarf", "torso", -10, 455, 180);
    for (const auto& [side, x] : {std::pair<const char*, float>{"back", -40.0f}, {"front", 40.0f}})
    {
        const std::string s = side;
        // The names made here ("upper arm back" and so on) are repeated in Arm, PoseKeys and the
        // clips. A name that differs in one place stops the build of the rig with an exception.
        rig.Bone("upper arm " + s, "torso", x, 440, -90);
        rig.Bone("forearm " + s, "upper arm " + s, x, 335, -90);
        rig.Bone("hand " + s, "forearm " + s, x, 238, -90);
    }
    for (const auto& [side, x] : {std::pair<const char*, float>{"back", -28.0f}, {"front", 28.0f}})
    {
        const std::string s = side;
        rig.Bone("thigh " + s, "hip", x, 290, -90);
        rig.Bone("shin " + s, "thigh " + s, x, 185, -90);
        // The foot points along +x while its shin points down, so its stored rotation is 0 - (-90)
        // = 90.
        rig.Bone("foot " + s, "shin " + s, x, 36, 0);
    }
}

// Each picture is centred near the middle of its bone: the forearm runs from the elbow at 335 to
// the wrist at 238, and its picture sits at 290. Both sides use the same part, so only the slot
// and bone names carry the side.
void Arm(RigBuilder& rig, const std::string& side, float x, const PieceOptions& options)
{
    rig.Piece("upper arm " + side, "upper arm " + side, "upper arm", x, 390, options);
    rig.Piece("forearm " + side, "forearm " + side, "forearm", x, 290, options);
    rig.Piece("hand " + side, "hand " + side, "hand", x, 228, options);
}

void Leg(RigBuilder& rig, const std::string& side, float x, const PieceOptions& options)
{
    rig.Piece("thigh " + side, "thigh " + side, "thigh", x, 238, options);
    rig.Piece("shin " + side, "shin " + side, "shin", x, 108, options);
    // The foot's centre lies 20 in front of the ankle because the figure faces right.
    rig.Piece("foot " + side, "foot " + side, "foot", x + 20, 28, options);
}

// The order of these calls is the draw order: the tinted far arm and leg come first, then the near
// leg, the body and, over all of it, the near arm. Moving a call changes what covers what.
void BuildPictures(RigBuilder& rig)
{
    PieceOptions far;
    far.color = kFarSide;
    Arm(rig, "back", -40, far);
    Leg(rig, "back", -28, far);
    Leg(rig, "front", 28, {});
    rig.Piece("torso", "torso", "torso", 0, 368);
    // The scarf bone points left from (-10, 455), so this centre falls 78 along it. The picture
    // itself stays upright, as Piece takes the bone's 180 degrees off its angle.
    rig.Piece("scarf", "scarf", "scarf", -88, 452);
    rig.Piece("head", "head", "head", 14, 545);
    Arm(rig, "front", 40, {});
}

// Both legs and arms of a pose, back and front: (thigh, shin, foot) and (upper arm, forearm).
struct Pose
{
    // Poses are written as bare lists of numbers matched by position, so reordering or inserting a
    // field silently changes the meaning of each list below.
    float thighBack, shinBack, footBack;
    float thighFront, shinFront, footFront;
    float armBack, forearmBack;
    float armFront, forearmFront;
    // hipY is a lift in skeleton units; the other values are degrees added to the setup pose,
    // where positive is counter-clockwise. For this figure a negative torsoLean therefore leans
    // forward.
    float hipY, hipTurn, torsoLean, headTurn, scarf;
};

// Keys of a clip played once, one pose per time.
void PoseKeys(RigBuilder& rig, const std::vector<std::pair<float, Pose>>& poses)
{
    // The member pointer picks one field out of every pose, giving that bone one key per pose.
    // Every clip made here thus keys the same bones, even where a value stays 0.
    auto channel = [&](const std::string& bone, float Pose::*field) {
        std::vector<std::pair<float, float>> keys;
        for (const auto& [time, pose] : poses)
            keys.push_back({time, pose.*field});
        rig.Rotate(bone, keys);
    };
    channel("thigh back", &Pose::thighBack);
    channel("shin back", &Pose::shinBack);
    channel("foot back", &Pose::footBack);
    channel("thigh front", &Pose::thighFront);
    channel("shin front", &Pose::shinFront);
    channel("foot front", &Pose::footFront);
    channel("upper arm back", &Pose::armBack);
    channel("forearm back", &Pose::forearmBack);
    channel("upper arm front", &Pose::armFront);
    channel("forearm front", &Pose::forearmFront);
    channel("hip", &Pose::hipTurn);
    channel("torso", &Pose::torsoLean);
    channel("head", &Pose::headTurn);
    channel("scarf", &Pose::scarf);
    // Only the height changes; x stays 0, so these clips don't shift the figure sideways.
    std::vector<std::vector<float>> lift;
    for (const auto& [time, pose] : poses)
        lift.push_back({time, 0.0f, pose.hipY});
    rig.Translate("hip", lift);
}

// Eight keys over 1.6 s put one every 0.2 s.
void Idle(RigBuilder& rig)
{
    rig.Clip("idle", 1.6f);
    // The torso bone points up, so its x factor is its height: it goes between 0.975 and 1.025 of
    // its length while the width stays 1.
    rig.ScaleWave("torso", 8, [](float p) { return std::pair{1.0f + 0.025f * Sine(p), 1.0f}; });
    // The hip moves between 0 and -6 and doesn't rise above its setup height. The thighs and shins
    // use the same quarter-cycle shift, so the knees bend most (shin -7, thigh 5) when the hip is
    // lowest.
    rig.TranslateWave("hip", 8, [](float p) { return std::pair{0.0f, -3.0f + 3.0f * Sine(p, 1, 0.25f)}; });
    rig.RotateWave("head", 8, [](float p) { return 3.0f * Sine(p, 1, 0.1f); });
    // Cycle counts must be whole numbers for the loop to close. Two cycles over eight keys leave
    // four keys per swing: 0, 10, 0, -10.
    rig.RotateWave("scarf", 8, [](float p) { return 10.0f * Sine(p, 2); });
    rig.RotateWave("upper arm front", 8, [](float p) { return 4.0f + 4.0f * Sine(p); });
    rig.RotateWave("upper arm back", 8, [](float p) { return -4.0f - 4.0f * Sine(p); });
    rig.RotateWave("forearm front", 8, [](float p) { return 12.0f + 4.0f * Sine(p, 1, 0.15f); });
    rig.RotateWave("forearm back", 8, [](float p) { return 12.0f + 4.0f * Sine(p, 1, 0.15f); });
    rig.RotateWave("shin front", 8, [](float p) { return -4.0f + 3.0f * Sine(p, 1, 0.25f); });
    rig.RotateWave("thigh front", 8, [](float p) { return 3.0f - 2.0f * Sine(p, 1, 0.25f); });
    rig.RotateWave("shin back", 8, [](float p) { return -4.0f + 3.0f * Sine(p, 1, 0.25f); });
    rig.RotateWave("thigh back", 8, [](float p) { return 3.0f - 2.0f * Sine(p, 1, 0.25f); });
}

void Run(RigBuilder& rig)
{
    rig.Clip("run", 0.6f);
    const int n = 12;
    // The thigh swings between -35 and 45, positive being forward. The back leg flips the sign of
    // the wave, which puts it half a cycle behind.
    rig.RotateWave("thigh front", n, [](float p) { return 5.0f + 40.0f * Sine(p); });
    rig.RotateWave("thigh back", n, [](float p) { return 5.0f - 40.0f * Sine(p); });
    // Knees fold as the leg swings forward under the body.
    rig.RotateWave("shin front", n, [](float p) { return -45.0f + 40.0f * Sine(p, 1, 0.2f); });
    // The shin stays between -85 and -5, so the knee doesn't bend the wrong way.
    rig.RotateWave("shin back", n, [](float p) { return -45.0f - 40.0f * Sine(p, 1, 0.2f); });
    rig.RotateWave("foot front", n, [](float p) { return 10.0f * Sine(p, 1, 0.1f); });
    rig.RotateWave("foot back", n, [](float p) { return -10.0f * Sine(p, 1, 0.1f); });
    // Each arm swings against the leg on its own side.
    rig.RotateWave("upper arm front", n, [](float p) { return -40.0f * Sine(p); });
    rig.RotateWave("upper arm back", n, [](float p) { return 40.0f * Sine(p); });
    rig.RotateWave("forearm front", n, [](float p) { return 55.0f - 15.0f * Sine(p); });
    rig.RotateWave("forearm back", n, [](float p) { return 55.0f + 15.0f * Sine(p); });
    // Two bobs per loop give one for each step. At phase 0 the thighs pass each other and the hip
    // is at 4; at phase 0.25 they are furthest apart and it drops to -16.
    rig.TranslateWave("hip", n, [](float p) { return std::pair{0.0f, -6.0f + 10.0f * Sine(p, 2, 0.25f)}; });
    rig.RotateWave("torso", n, [](float p) { return -12.0f + 3.0f * Sine(p, 2); });
    // The head turns back against the torso's forward lean, leaving it between -5 and -3 degrees
    // in all.
    rig.RotateWave("head", n, [](float p) { return 8.0f - 2.0f * Sine(p, 2); });
    rig.RotateWave("scarf", n, [](float p) { return 12.0f + 14.0f * Sine(p, 2); });
}

// A standing pose with arms loosely down.
constexpr Pose kStand{3, -4, 0, 3, -4, 0, -4, 12, 4, 12, 0, 0, 0, 0, 0};
// Read in field order: back leg 40, -75, 20; front leg 30, -70, 25; arms -30, 40 and -20, 40; then
// hip down 45, no hip turn, torso 18 forward.
constexpr Pose kCrouch{40, -75, 20, 30, -70, 25, -30, 40, -20, 40, -45, 0, -18, 10, 10};
// An upper arm hangs at -90, so 150 brings it to 60: forward and up.
constexpr Pose kLaunch{-15, -10, -20, 20, -30, -10, 150, 10, 120, 20, 12, 0, 5, -5, 25};
constexpr Pose kAirborne{-25, -50, -15, 55, -75, 10, 150, 20, 110, 30, 0, 0, -2, 0, 30};

// The clips meet in shared poses: both take-offs end in kLaunch, where "jump" starts, and "jump"
// ends in kAirborne, where "land" starts. Changing one of these constants changes both sides of a
// join.
void Jumps(RigBuilder& rig)
{
    // From a run the body is already low and leaning, so it springs sooner.
    rig.Clip("run to jump", 0.3f);
    PoseKeys(rig, {{0.0f, {-20, -60, 0, 30, -50, 10, 30, 55, -30, 55, -10, 0, -12, 8, 12}},
                   {0.08f, kCrouch},
                   {0.3f, kLaunch}});
    rig.Clip("idle to jump", 0.3f);
    PoseKeys(rig, {{0.0f, kStand}, {0.12f, kCrouch}, {0.3f, kLaunch}});
    rig.Clip("jump", 0.8f);
    // The repeated pose holds the figure still from 0.25 s to the end.
    PoseKeys(rig, {{0.0f, kLaunch}, {0.25f, kAirborne}, {0.8f, kAirborne}});
    rig.Clip("land", 0.3f);
    PoseKeys(rig, {{0.0f, kAirborne}, {0.06f, {35, -80, 10, 40, -85, 15, -20, 30, 30, 30, -55, 0, -15, 10, -10}},
                   {0.3f, kStand}});
}

void Moves(RigBuilder& rig)
{
    rig.Clip("dash", 0.4f);
    // Hip -10 and torso -45 add up to a lean of 55 degrees forward; the head takes back 30 of it.
    const Pose lean{-45, -30, -30, 35, -60, 10, -75, 20, -60, 30, -20, -10, -45, 30, 40};
    PoseKeys(rig, {{0.0f, kStand}, {0.08f, lean}, {0.4f, lean}});

    rig.Clip("ground pound", 0.5f);
    const Pose tuck{70, -130, 20, 80, -130, 20, 60, 90, 70, 90, 20, 0, -20, 10, 20};
    // A full forward flip while tucked, then the slam straight down.
    Pose flipped = tuck;
    // Only the hip's turn differs from tuck, so between 0.1 s and 0.3 s the whole body goes round
    // clockwise and ends looking as it began.
    flipped.hipTurn = -360;
    // The hip turn stays at -360 here. With 0 the keys would run back through a full turn between
    // 0.3 s and 0.38 s.
    const Pose slam{-10, -5, -10, 10, -5, -10, 165, 0, 150, 0, -10, -360, 0, 0, 80};
    PoseKeys(rig, {{0.0f, kAirborne}, {0.1f, tuck}, {0.3f, flipped}, {0.38f, slam}, {0.5f, slam}});

    rig.Clip("platform boost", 0.4f);
    const Pose squat{65, -110, 30, 55, -100, 30, 50, 60, 60, 60, -85, 0, -25, 15, 15};
    PoseKeys(rig, {{0.0f, kStand}, {0.12f, squat}, {0.28f, squat}, {0.4f, kLaunch}});
}
}  // namespace

// Bones go first, because pictures and channels look them up by name and throw if one is missing.
void BuildPlayerRig(RigBuilder& rig)
{
    BuildBones(rig);
    BuildPictures(rig);
    Idle(rig);
    Run(rig);
    Jumps(rig);
    Moves(rig);
    // Each mix covers one direction only: idle to run has a time here, run to idle has none.
    rig.Mix("idle", "run", 0.15f);
    rig.Mix("run to jump", "jump", 0.1f);
    rig.Mix("idle to jump", "jump", 0.1f);
    rig.Mix("land", "idle", 0.2f);
    rig.Mix("land", "run", 0.15f);
    rig.Mix("dash", "jump", 0.15f);
    rig.Mix("dash", "idle", 0.15f);
    rig.Mix("dash", "run", 0.15f);
    rig.Mix("platform boost", "jump", 0.1f);
}
