// The enemies that walk, hop or crawl: jumper, crawler, triangle and the wall crawler. The first
// three stand with their feet on the origin; the wall crawler is centred on it, as the game draws
// it without the offset the others get (it turns with the surface it clings to).
#include <cmath>
#include <string>
#include <vector>

#include "Rigs.h"

namespace
{
// A limb on the far side of the body, darker, optionally turned.
PieceOptions Far(float angle = 0.0f)
{
    PieceOptions options;
    options.color = kFarSide;
    options.angle = angle;
    return options;
}

PieceOptions Turned(float angle)
{
    PieceOptions options;
    options.angle = angle;
    return options;
}
}  // namespace

// A frog-like hopper: a round body on two springy legs, eyes on stalks and stubby arms.
void BuildJumperRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, 150, 90);
    for (const auto& [side, sign] : {std::pair<std::string, float>{"back", -1.0f}, {"front", 1.0f}})
    {
        rig.Bone("stalk " + side, "body", sign * 36, 220, 90 - sign * 10);
        rig.Bone("eye " + side, "stalk " + side, sign * 42, 275, 0);
        rig.Bone("thigh " + side, "body", sign * 52, 105, -90 + sign * 25);
        rig.Bone("foot " + side, "thigh " + side, sign * 74, 28, 0);
        rig.Bone("arm " + side, "body", sign * 60, 120, -90 + sign * 10);
    }

    rig.Piece("thigh back", "thigh back", "thigh", -64, 66, Far(-20));
    rig.Piece("foot back", "foot back", "foot", -56, 22, Far());
    rig.Piece("arm back", "arm back", "arm", -66, 86, Far());
    rig.Piece("stalk back", "stalk back", "eye stalk", -38, 250, Far());
    rig.Piece("eye back", "eye back", "eye", -42, 290, Far());
    rig.Piece("body", "body", "body", 0, 150);
    rig.Piece("thigh front", "thigh front", "thigh", 64, 66, Turned(20));
    rig.Piece("foot front", "foot front", "foot", 86, 22);
    rig.Piece("arm front", "arm front", "arm", 70, 88);
    rig.Piece("stalk front", "stalk front", "eye stalk", 40, 250);
    rig.Piece("eye front", "eye front", "eye", 44, 292);

    rig.Clip("idle", 1.2f);
    rig.ScaleWave("body", 8, [](float p) { return std::pair{1.0f + 0.05f * Sine(p), 1.0f - 0.05f * Sine(p)}; });
    rig.TranslateWave("body", 8, [](float p) { return std::pair{-4.0f - 4.0f * Sine(p), 0.0f}; });
    rig.RotateWave("stalk back", 8, [](float p) { return 10.0f * Sine(p, 1, 0.1f); });
    rig.RotateWave("stalk front", 8, [](float p) { return -10.0f * Sine(p, 1, 0.3f); });
    rig.RotateWave("arm back", 8, [](float p) { return 12.0f * Sine(p); });
    rig.RotateWave("arm front", 8, [](float p) { return -12.0f * Sine(p); });
    rig.RotateWave("thigh back", 8, [](float p) { return 6.0f * Sine(p); });
    rig.RotateWave("thigh front", 8, [](float p) { return -6.0f * Sine(p); });

    // A hop: crouch, spring up with the legs stretched, tuck and come down.
    rig.Clip("jump", 0.8f);
    rig.Translate("body", {{0.0f, 0, 0}, {0.15f, -30, 0}, {0.35f, 90, 0}, {0.6f, 60, 0}, {0.8f, 0, 0}});
    rig.Scale("body", {{0.0f, 1, 1}, {0.15f, 0.85f, 1.15f}, {0.35f, 1.15f, 0.9f}, {0.6f, 1, 1}, {0.8f, 1, 1}});
    for (const auto& [side, sign] : {std::pair<std::string, float>{"back", -1.0f}, {"front", 1.0f}})
    {
        rig.Rotate("thigh " + side, {{0.0f, 0}, {0.15f, sign * 25}, {0.35f, -sign * 20}, {0.6f, sign * 15}, {0.8f, 0}});
        rig.Rotate("foot " + side, {{0.0f, 0}, {0.15f, 0}, {0.35f, -sign * 25}, {0.6f, 10}, {0.8f, 0}});
        rig.Rotate("arm " + side, {{0.0f, 0}, {0.15f, -sign * 20}, {0.35f, sign * 70}, {0.6f, sign * 30}, {0.8f, 0}});
        rig.Rotate("stalk " + side, {{0.0f, 0}, {0.15f, sign * 15}, {0.35f, -sign * 20}, {0.6f, sign * 10}, {0.8f, 0}});
    }
    rig.Mix("idle", "jump", 0.1f);
    rig.Mix("jump", "idle", 0.2f);
}

// A beetle on six legs: a domed, spotted shell, a small head with feelers, walking on a tripod
// gait (three legs on the ground at a time).
void BuildCrawlerRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, 110, 0);
    rig.Bone("head", "body", 130, 100, 0);
    rig.Bone("antenna back", "head", 160, 135, 70);
    rig.Bone("antenna front", "head", 178, 130, 50);
    const float backX[3] = {-100, -15, 70};
    const float frontX[3] = {-80, 5, 95};
    for (int i = 0; i < 3; ++i)
    {
        rig.Bone("leg back " + std::to_string(i), "body", backX[i], 90, -90);
        rig.Bone("leg front " + std::to_string(i), "body", frontX[i], 85, -90);
    }

    for (int i = 0; i < 3; ++i)
        rig.Piece("leg back " + std::to_string(i), "leg back " + std::to_string(i), "leg", backX[i], 46, Far());
    rig.Piece("antenna back", "antenna back", "antenna", 176, 170, Far(-20));
    rig.Piece("head", "head", "head", 150, 95);
    rig.Piece("eye", "head", "eye", 178, 104);
    rig.Piece("shell", "body", "shell", 0, 150);
    rig.Piece("antenna front", "antenna front", "antenna", 200, 162, Turned(-40));
    for (int i = 0; i < 3; ++i)
        rig.Piece("leg front " + std::to_string(i), "leg front " + std::to_string(i), "leg", frontX[i], 42);

    rig.Clip("walk", 0.6f);
    for (int i = 0; i < 3; ++i)
    {
        // Legs 0 and 2 of one side step with leg 1 of the other.
        const float shift = (i % 2) ? 0.5f : 0.0f;
        rig.RotateWave("leg front " + std::to_string(i), 8, [shift](float p) { return 25.0f * Sine(p, 1, shift); });
        rig.RotateWave("leg back " + std::to_string(i), 8, [shift](float p) { return 25.0f * Sine(p, 1, shift + 0.5f); });
    }
    rig.TranslateWave("body", 8, [](float p) { return std::pair{0.0f, 5.0f * Sine(p, 2)}; });
    rig.RotateWave("head", 8, [](float p) { return 5.0f * Sine(p, 2, 0.25f); });
    rig.RotateWave("antenna back", 8, [](float p) { return 12.0f * Sine(p, 1, 0.2f); });
    rig.RotateWave("antenna front", 8, [](float p) { return 12.0f * Sine(p, 1, 0.45f); });

    rig.Clip("idle", 1.6f);
    rig.ScaleWave("body", 8, [](float p) { return std::pair{1.0f, 1.0f + 0.03f * Sine(p)}; });
    rig.RotateWave("antenna back", 8, [](float p) { return 18.0f * Sine(p, 2); });
    rig.RotateWave("antenna front", 8, [](float p) { return 18.0f * Sine(p, 2, 0.3f); });
    rig.RotateWave("head", 8, [](float p) { return 6.0f * Sine(p); });
    rig.Mix("walk", "idle", 0.2f);
    rig.Mix("idle", "walk", 0.2f);
}

// A triangular brute with a single eye, spikes on its three corners and two small feet.
void BuildTriangleRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, 140, 90);
    rig.Bone("eye", "body", 12, 140, 0);
    rig.Bone("spike top", "body", 0, 250, 90);
    rig.Bone("spike back", "body", -110, 55, 210);
    rig.Bone("spike front", "body", 110, 55, -30);
    rig.Bone("foot back", "root", -50, 20, 0);
    rig.Bone("foot front", "root", 50, 20, 0);

    rig.Piece("foot back", "foot back", "foot", -46, 18, Far());
    rig.Piece("spike back", "spike back", "spike", -128, 44, Turned(120));
    rig.Piece("spike front", "spike front", "spike", 128, 44, Turned(-120));
    rig.Piece("spike top", "spike top", "spike", 0, 272);
    rig.Piece("body", "body", "body", 0, 140);
    rig.Piece("eye", "eye", "eye", 14, 128);
    rig.Piece("foot front", "foot front", "foot", 56, 18);

    rig.Clip("idle", 1.0f);
    rig.TranslateWave("body", 8, [](float p) { return std::pair{6.0f * Sine(p, 2), 0.0f}; });
    rig.ScaleWave("body", 8, [](float p) { return std::pair{1.0f + 0.04f * Sine(p, 2), 1.0f - 0.03f * Sine(p, 2)}; });
    rig.TranslateWave("eye", 8, [](float p) { return std::pair{10.0f * Sine(p), 4.0f * Sine(p, 2)}; });
    for (const char* spike : {"spike top", "spike back", "spike front"})
        rig.ScaleWave(spike, 8, [](float p) { return std::pair{1.0f + 0.12f * Sine(p, 2), 1.0f + 0.12f * Sine(p, 2)}; });
    rig.RotateWave("foot back", 8, [](float p) { return 10.0f * Sine(p); });
    rig.RotateWave("foot front", 8, [](float p) { return -10.0f * Sine(p); });

    // Charging: the body spins once per beat on its spikes while the feet patter.
    rig.Clip("spin", 0.8f);
    rig.Rotate("body", {{0.0f, 0.0f}, {0.8f, -360.0f}});
    rig.TranslateWave("body", 8, [](float p) { return std::pair{20.0f + 10.0f * Sine(p, 2), 0.0f}; });
    rig.RotateWave("foot back", 8, [](float p) { return 25.0f * Sine(p, 2); });
    rig.RotateWave("foot front", 8, [](float p) { return -25.0f * Sine(p, 2); });
    rig.Mix("idle", "spin", 0.15f);
    rig.Mix("spin", "idle", 0.2f);
}

// The wall crawler ("crawlker"): a spider-like tick, centred on its origin, that runs along the
// outline of walls on eight legs, the surface below it.
void BuildCrawlkerRig(RigBuilder& rig)
{
    rig.Bone("root", "", 0, 0, 0);
    rig.Bone("body", "root", 0, 30, 0);
    rig.Bone("head", "body", 120, 20, 0);
    const float hips[4] = {-80, -30, 30, 80};
    struct Leg
    {
        std::string name;
        float hip, thighAngle, shinAngle;
    };
    std::vector<Leg> legs;
    for (int i = 0; i < 4; ++i)
    {
        // Legs splay away from the middle: front ones reach forward, back ones backward.
        const bool forward = hips[i] > 0;
        const float splay = (i == 0 || i == 3) ? 25.0f : 10.0f;
        legs.push_back({"leg " + std::to_string(i), hips[i], forward ? 60.0f - splay : 120.0f + splay,
                        forward ? -60.0f : -120.0f});
    }
    auto knee = [](const Leg& leg, float& x, float& y) {
        x = leg.hip + 110.0f * std::cos(leg.thighAngle * 3.14159265f / 180.0f);
        y = 10.0f + 110.0f * std::sin(leg.thighAngle * 3.14159265f / 180.0f);
    };
    for (const Leg& leg : legs)
    {
        float kx = 0, ky = 0;
        knee(leg, kx, ky);
        rig.Bone("thigh " + leg.name, "body", leg.hip, 10, leg.thighAngle);
        rig.Bone("shin " + leg.name, "thigh " + leg.name, kx, ky, leg.shinAngle);
    }

    // The far side's legs, slightly shifted, then the body, then the near side's legs.
    for (const Leg& leg : legs)
    {
        float kx = 0, ky = 0;
        knee(leg, kx, ky);
        rig.PieceAlong("far thigh " + leg.name, "thigh " + leg.name, "thigh", leg.hip - 12, 14, leg.thighAngle, Far());
        rig.PieceAlong("far shin " + leg.name, "shin " + leg.name, "shin", kx - 12, ky + 4, leg.shinAngle, Far());
    }
    rig.Piece("body", "body", "body", -10, 40);
    rig.Piece("head", "head", "head", 130, 20);
    rig.Piece("eye back", "head", "eye", 148, 34);
    rig.Piece("eye front", "head", "eye", 176, 26);
    for (const Leg& leg : legs)
    {
        float kx = 0, ky = 0;
        knee(leg, kx, ky);
        rig.PieceAlong("thigh " + leg.name, "thigh " + leg.name, "thigh", leg.hip, 10, leg.thighAngle);
        rig.PieceAlong("shin " + leg.name, "shin " + leg.name, "shin", kx, ky, leg.shinAngle);
    }

    rig.Clip("crawl", 0.5f);
    for (int i = 0; i < 4; ++i)
    {
        const float shift = (i % 2) ? 0.5f : 0.0f;
        rig.RotateWave("thigh " + legs[i].name, 8, [shift](float p) { return 14.0f * Sine(p, 1, shift); });
        rig.RotateWave("shin " + legs[i].name, 8, [shift](float p) { return 14.0f * Sine(p, 1, shift + 0.25f); });
    }
    rig.TranslateWave("body", 8, [](float p) { return std::pair{0.0f, 6.0f * Sine(p, 2)}; });
    rig.RotateWave("head", 8, [](float p) { return 4.0f * Sine(p, 2, 0.25f); });

    rig.Clip("idle", 1.4f);
    for (int i = 0; i < 4; ++i)
        rig.RotateWave("thigh " + legs[i].name, 8, [i](float p) { return 4.0f * Sine(p, 1, i * 0.2f); });
    rig.ScaleWave("body", 8, [](float p) { return std::pair{1.0f + 0.03f * Sine(p), 1.0f + 0.03f * Sine(p)}; });
    rig.RotateWave("head", 8, [](float p) { return 6.0f * Sine(p); });
    rig.Mix("crawl", "idle", 0.2f);
    rig.Mix("idle", "crawl", 0.2f);
}
