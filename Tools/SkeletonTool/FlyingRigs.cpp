// The flying enemies: the swarmer and the path-flying drone. Both hover round their owner's
// centre: the game lowers every skeleton by 283 units (its offset of -1.7 world units at the
// skeleton scale), so a body at y = 283 sits on the object's position.
#include "Rigs.h"

namespace
{
// The height that the game's skeleton offset brings back to the owner's centre.
constexpr float kHover = 283.0f;
}  // namespace

// A wasp-like swarmer: striped body, big-eyed head, two glassy wings and a stinger. The swarm
// switches its members between "fly" and "attack" by their distance to the player.
void BuildSwarmerRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, kHover, 0);
    rig.Bone("head", "body", 50, kHover + 10, 0);
    rig.Bone("wing back", "body", -8, kHover + 40, 110);
    rig.Bone("wing front", "body", 4, kHover + 42, 70);
    rig.Bone("stinger", "body", -58, kHover - 8, 180);
    rig.Bone("leg back", "body", -18, kHover - 40, -100);
    rig.Bone("leg front", "body", 18, kHover - 42, -80);

    PieceOptions far;
    far.color = kFarSide;
    PieceOptions wingBack = far;
    wingBack.angle = 30;
    rig.Piece("wing back", "wing back", "wing", -52, kHover + 72, wingBack);
    rig.Piece("leg back", "leg back", "leg", -22, kHover - 64, far);
    rig.Piece("stinger", "stinger", "stinger", -88, kHover - 10);
    rig.Piece("body", "body", "body", 0, kHover);
    rig.Piece("leg front", "leg front", "leg", 22, kHover - 66);
    rig.Piece("head", "head", "head", 62, kHover + 16);
    rig.Piece("eye", "head", "eye", 78, kHover + 24);
    PieceOptions wingFront;
    wingFront.angle = 15;
    rig.Piece("wing front", "wing front", "wing", -36, kHover + 76, wingFront);

    rig.Clip("fly", 0.3f);
    rig.RotateWave("wing back", 6, [](float p) { return 35.0f * Sine(p, 2); });
    rig.RotateWave("wing front", 6, [](float p) { return -35.0f * Sine(p, 2, 0.05f); });
    rig.TranslateWave("body", 6, [](float p) { return std::pair{0.0f, 8.0f * Sine(p)}; });
    rig.RotateWave("body", 6, [](float p) { return 4.0f * Sine(p, 1, 0.25f); });
    rig.RotateWave("stinger", 6, [](float p) { return 10.0f * Sine(p); });
    rig.RotateWave("head", 6, [](float p) { return 5.0f * Sine(p, 1, 0.5f); });
    rig.RotateWave("leg back", 6, [](float p) { return 8.0f * Sine(p, 1, 0.3f); });
    rig.RotateWave("leg front", 6, [](float p) { return 8.0f * Sine(p, 1, 0.1f); });

    // Attacking, it dives forward, beats faster and jabs the stinger down and forward.
    rig.Clip("attack", 0.45f);
    rig.RotateWave("wing back", 9, [](float p) { return 45.0f * Sine(p, 3); });
    rig.RotateWave("wing front", 9, [](float p) { return -45.0f * Sine(p, 3, 0.05f); });
    rig.RotateWave("body", 9, [](float p) { return -22.0f + 6.0f * Sine(p); });
    rig.TranslateWave("body", 9, [](float p) { return std::pair{10.0f * Sine(p), 6.0f * Sine(p, 2)}; });
    rig.RotateWave("stinger", 9, [](float p) { return 40.0f + 25.0f * Sine(p); });
    rig.TranslateWave("head", 9, [](float p) { return std::pair{6.0f + 6.0f * Sine(p), 0.0f}; });
    rig.RotateWave("leg back", 9, [](float p) { return 30.0f + 10.0f * Sine(p); });
    rig.RotateWave("leg front", 9, [](float p) { return 30.0f + 10.0f * Sine(p, 1, 0.2f); });
    rig.Mix("fly", "attack", 0.15f);
    rig.Mix("attack", "fly", 0.25f);
}

// A hover drone that flies along path graphs: a round body with one eye, two rotor arms with
// spinning blades and a tail fin below.
void BuildFlypatherRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, kHover, 0);
    rig.Bone("eye", "body", 28, kHover + 6, 0);
    rig.Bone("arm back", "body", -30, kHover + 30, 160);
    rig.Bone("arm front", "body", 30, kHover + 30, 20);
    rig.Bone("propeller back", "arm back", -165, kHover + 80, 0);
    rig.Bone("propeller front", "arm front", 165, kHover + 80, 0);
    rig.Bone("fin", "body", 0, kHover - 70, -90);

    rig.PieceAlong("arm back", "arm back", "arm", -30, kHover + 30, 160);
    rig.Piece("propeller back", "propeller back", "propeller", -165, kHover + 88);
    rig.PieceAlong("fin", "fin", "fin", 0, kHover - 60, -90);
    rig.Piece("body", "body", "body", 0, kHover);
    rig.Piece("eye", "eye", "eye", 30, kHover + 6);
    rig.PieceAlong("arm front", "arm front", "arm", 30, kHover + 30, 20);
    rig.Piece("propeller front", "propeller front", "propeller", 165, kHover + 88);

    // The blades read as spinning by narrowing and widening out of step with each other.
    rig.Clip("fly", 0.24f);
    rig.ScaleWave("propeller back", 6, [](float p) { return std::pair{0.6f + 0.4f * Sine(p, 2), 1.0f}; });
    rig.ScaleWave("propeller front", 6, [](float p) { return std::pair{0.6f + 0.4f * Sine(p, 2, 0.25f), 1.0f}; });
    rig.TranslateWave("body", 6, [](float p) { return std::pair{0.0f, 6.0f * Sine(p)}; });
    rig.RotateWave("body", 6, [](float p) { return 3.0f * Sine(p, 1, 0.25f); });
    rig.RotateWave("fin", 6, [](float p) { return 8.0f * Sine(p); });
    rig.RotateWave("arm back", 6, [](float p) { return 3.0f * Sine(p, 1, 0.5f); });
    rig.RotateWave("arm front", 6, [](float p) { return -3.0f * Sine(p, 1, 0.5f); });

    // Spotting the player: it tips forward and its eye darts and swells.
    rig.Clip("alert", 0.6f);
    rig.ScaleWave("propeller back", 12, [](float p) { return std::pair{0.6f + 0.4f * Sine(p, 6), 1.0f}; });
    rig.ScaleWave("propeller front", 12, [](float p) { return std::pair{0.6f + 0.4f * Sine(p, 6, 0.25f), 1.0f}; });
    rig.RotateWave("body", 12, [](float p) { return -12.0f + 2.0f * Sine(p, 2); });
    rig.TranslateWave("eye", 12, [](float p) { return std::pair{8.0f + 6.0f * Sine(p), 4.0f * Sine(p, 2)}; });
    rig.ScaleWave("eye", 12, [](float p) { return std::pair{1.1f + 0.1f * Sine(p, 2), 1.1f + 0.1f * Sine(p, 2)}; });
    rig.RotateWave("fin", 12, [](float p) { return 20.0f + 6.0f * Sine(p, 2); });
    rig.Mix("fly", "alert", 0.2f);
    rig.Mix("alert", "fly", 0.3f);
}
