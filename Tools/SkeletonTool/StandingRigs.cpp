// The enemies that stand their ground: the turret and the Moros, the world's boss. Feet (or
// base) on the origin.
#include "Rigs.h"

// A sentry gun: a riveted base, a neck, a domed head with a red sensor and a barrel. It scans
// the room slowly and kicks back when it fires.
void BuildTurretRig(RigBuilder& rig)
{
    // Each bone is listed after its parent. Positions share one space instead of being relative to
    // the parent: the head at height 235 hangs from the neck at 110, and its piece is placed at
    // 245 in the same terms.
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("base", "root", 0, 60, 0);
    rig.Bone("neck", "base", 0, 110, 90);
    rig.Bone("head", "neck", 0, 235, 0);
    rig.Bone("barrel", "head", 80, 240, 0);
    rig.Bone("lamp", "head", -10, 312, 0);

    rig.Piece("neck", "neck", "neck", 0, 160);
    rig.Piece("base", "base", "base", 0, 60);
    rig.Piece("barrel", "barrel", "barrel", 160, 240);
    rig.Piece("head", "head", "head", 0, 245);
    // The lamp is the one piece of the turret with options, so the additive setting touches
    // nothing else.
    PieceOptions glow;
    glow.additive = true;
    rig.Piece("lamp", "lamp", "lamp", -10, 318, glow);

    rig.Clip("idle", 3.0f);
    // The head turns to 18, waits from 0.8 to 1.3, swings to -14, waits again and is back at 0 at
    // 3.0. Ending on the starting value at the clip's full length lets the idle repeat without a
    // jump. The neck leans the opposite way to the head.
    rig.Rotate("head", {{0.0f, 0}, {0.8f, 18}, {1.3f, 18}, {2.3f, -14}, {2.7f, -14}, {3.0f, 0}});
    rig.Rotate("neck", {{0.0f, 0}, {0.8f, -3}, {2.3f, 3}, {3.0f, 0}});
    rig.ScaleWave("lamp", 12, [](float p) { return std::pair{1.0f + 0.3f * Sine(p, 3), 1.0f + 0.3f * Sine(p, 3)}; });

    rig.Clip("fire", 0.5f);
    // Keys are offsets from the rest pose, so 0, 0 means the barrel's own place. The barrel, head,
    // base and lamp all peak at 0.05 to read as one kick, then settle at their own pace by 0.3.
    rig.Translate("barrel", {{0.0f, 0, 0}, {0.05f, -40, 0}, {0.3f, 0, 0}, {0.5f, 0, 0}});
    rig.Rotate("head", {{0.0f, 0}, {0.05f, 6}, {0.3f, 0}});
    rig.Translate("base", {{0.0f, 0, 0}, {0.05f, -6, 0}, {0.2f, 0, 0}});
    rig.Scale("lamp", {{0.0f, 1, 1}, {0.05f, 1.8f, 1.8f}, {0.3f, 1, 1}});
    // Going into the shot takes 0.05, the same time as the kick needs to peak, so a longer mix
    // would blur it. The way back to idle can be slower.
    rig.Mix("idle", "fire", 0.05f);
    rig.Mix("fire", "idle", 0.2f);
}

// The Moros: a towering horned sorcerer in a robe, floating, with two orbs circling him. He
// raises his arms to summon jumpers and points to fire his beam.
void BuildMorosRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, 240, 90);
    rig.Bone("head", "body", 0, 470, 90);
    rig.Bone("horn back", "head", -60, 570, 90);
    rig.Bone("horn front", "head", 60, 570, 90);
    // The angle of an arm bone points along the arm. From (-140, 400) to the hand at (-205, 262)
    // is (-65, -138), which lies at about -115 degrees. Moving a shoulder or a hand means working
    // out this angle again.
    rig.Bone("arm back", "body", -140, 400, -115);
    rig.Bone("hand back", "arm back", -205, 262, 0);
    rig.Bone("arm front", "body", 140, 400, -65);
    rig.Bone("hand front", "arm front", 205, 262, 0);
    rig.Bone("orb back", "root", -270, 520, 0);
    rig.Bone("orb front", "root", 270, 480, 0);

    PieceOptions far;
    far.color = kFarSide;
    PieceOptions glow;
    glow.additive = true;
    rig.Piece("orb back", "orb back", "orb", -270, 520, glow);
    // A copy of the far options, so the arm keeps the far side's color and adds its own angle,
    // while the hand below uses the unturned original.
    PieceOptions farArm = far;
    // The arm at -115 is 25 degrees off straight down (-90), hence -25 here and 25 for the front
    // arm. The piece sits at (-172, 331), halfway between shoulder and hand.
    farArm.angle = -25;
    rig.Piece("arm back", "arm back", "upper arm", -172, 331, farArm);
    rig.Piece("hand back", "hand back", "hand", -212, 250, far);
    rig.Piece("robe", "body", "robe", 0, 245);
    // Both horns use the same picture, so one of them has to be flipped.
    PieceOptions mirrored;
    mirrored.mirror = true;
    rig.Piece("horn back", "horn back", "horn", -80, 610, mirrored);
    rig.Piece("horn front", "horn front", "horn", 80, 610);
    rig.Piece("head", "head", "head", 0, 520);
    PieceOptions nearArm;
    nearArm.angle = 25;
    rig.Piece("arm front", "arm front", "upper arm", 172, 331, nearArm);
    rig.Piece("hand front", "hand front", "hand", 212, 250);
    rig.Piece("orb front", "orb front", "orb", 270, 480, glow);

    rig.Clip("idle", 2.4f);
    rig.TranslateWave("body", 8, [](float p) { return std::pair{0.0f, 14.0f * Sine(p)}; });
    rig.RotateWave("head", 8, [](float p) { return 3.0f * Sine(p, 1, 0.2f); });
    // The arms get the same wave with opposite signs, so they open and close together.
    rig.RotateWave("arm back", 8, [](float p) { return 8.0f * Sine(p, 1, 0.1f); });
    rig.RotateWave("arm front", 8, [](float p) { return -8.0f * Sine(p, 1, 0.1f); });
    rig.ScaleWave("hand back", 8, [](float p) { return std::pair{1.0f + 0.06f * Sine(p, 2), 1.0f + 0.06f * Sine(p, 2)}; });
    rig.ScaleWave("hand front", 8, [](float p) { return std::pair{1.0f + 0.06f * Sine(p, 2), 1.0f + 0.06f * Sine(p, 2)}; });
    // The orbs circle their places, half a turn apart.
    rig.TranslateWave("orb back", 12, [](float p) { return std::pair{30.0f * Sine(p, 1, 0.25f), 30.0f * Sine(p)}; });
    // The phases are 0.5 away from those of the other orb on both axes. At the start of the clip
    // one orb is 30 to the right of its place and this one 30 to the left.
    rig.TranslateWave("orb front", 12, [](float p) { return std::pair{30.0f * Sine(p, 1, 0.75f), 30.0f * Sine(p, 1, 0.5f)}; });

    rig.Clip("summon", 1.2f);
    // The turns are added to the rest angles: -115 - 60 = -175 and -65 + 60 = -5, so both arms end
    // up almost level, pointing outwards.
    rig.Rotate("arm back", {{0.0f, 0}, {0.3f, -60}, {0.9f, -60}, {1.2f, 0}});
    rig.Rotate("arm front", {{0.0f, 0}, {0.3f, 60}, {0.9f, 60}, {1.2f, 0}});
    rig.Rotate("head", {{0.0f, 0}, {0.3f, 8}, {0.9f, 8}, {1.2f, 0}});
    // The orbs rest at different heights, 520 and 480. Rising by 140 and 160 brings them to 660
    // and 640, and 60 inwards puts them at -210 and 210.
    rig.Translate("orb back", {{0.0f, 0, 0}, {0.4f, 60, 140}, {0.9f, 60, 140}, {1.2f, 0, 0}});
    rig.Translate("orb front", {{0.0f, 0, 0}, {0.4f, -60, 160}, {0.9f, -60, 160}, {1.2f, 0, 0}});
    rig.Scale("orb back", {{0.0f, 1, 1}, {0.5f, 1.5f, 1.5f}, {0.7f, 1.2f, 1.2f}, {0.9f, 1.5f, 1.5f}, {1.2f, 1, 1}});
    rig.Scale("orb front", {{0.0f, 1, 1}, {0.5f, 1.5f, 1.5f}, {0.7f, 1.2f, 1.2f}, {0.9f, 1.5f, 1.5f}, {1.2f, 1, 1}});
    rig.Translate("body", {{0.0f, 0, 0}, {0.3f, 30, 0}, {0.9f, 30, 0}, {1.2f, 0, 0}});

    rig.Clip("laser", 0.8f);
    // A turn of 65 cancels the arm's rest angle of -65, so the arm itself points straight ahead.
    // The arm, body and head hold their pose from 0.15 to 0.65 while the hand pulses between 1.3
    // and 1.1.
    rig.Rotate("arm front", {{0.0f, 0}, {0.15f, 65}, {0.65f, 65}, {0.8f, 0}});
    rig.Scale("hand front", {{0.0f, 1, 1}, {0.15f, 1.3f, 1.3f}, {0.4f, 1.1f, 1.1f}, {0.65f, 1.3f, 1.3f}, {0.8f, 1, 1}});
    rig.Rotate("body", {{0.0f, 0}, {0.15f, -6}, {0.65f, -6}, {0.8f, 0}});
    rig.Rotate("head", {{0.0f, 0}, {0.15f, -4}, {0.65f, -4}, {0.8f, 0}});
    // Both attacks are mixed with idle in each direction. No mix is set between summon and laser.
    rig.Mix("idle", "summon", 0.2f);
    rig.Mix("summon", "idle", 0.3f);
    rig.Mix("idle", "laser", 0.1f);
    rig.Mix("laser", "idle", 0.3f);
}
