/*
 * Builds a fixed level out of engine objects and poses it for a given frame number. The
 * constructor fills one owning list and, beside it, plain pointers in recording order, to the
 * movers and to the two special objects. Step then reaches the components through those pointers.
 * Positions, velocities and scroll offsets follow from the frame number alone, but gravity, mover
 * pictures and the skeleton's pose build on earlier calls. A repeatable run therefore steps
 * through the frames in order, once each.
 */
#include "SnapshotScene.h"

#include <cmath>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Graphics/SpriteComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

namespace
{
constexpr float kTileSize = 64.0f;  // world units; tiles stand in rows of 50
constexpr int kTilesPerRow = 50;
constexpr float kMoverSpeed = 90.0f;  // units per second along x
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSpriteLayer = 5;
// Every this many frames one mover flips its gravity and picture and the player its animation.
constexpr int kChangeEvery = 30;
// The backdrop's tiles, and how fast its nearest layer scrolls, in units per frame.
constexpr float kBackdropTile = 1920.0f;
constexpr float kScrollPerFrame = 3.0f;
const char* const kPlayerSkeleton = "player";
// The first entry is the one the constructor starts with. Step picks from this list modulo 3, so a
// change in its length must be made there too.
const char* const kPlayerAnimations[] = {"run", "jump", "idle"};

// The constructor files a tile's transform under this name and Step looks it up again by the same
// name, so both must build it here. Layer 3, tile 1 gives "layer_3.1".
std::string LayerName(int layer, int tile)
{
    return "layer_" + std::to_string(layer) + "." + std::to_string(tile);
}
}  // namespace

namespace Scenes
{
SnapshotScene::SnapshotScene()
{
    for (int i = 0; i < kTileCount; ++i)
    {
        // The remainder gives the column and the integer division the row: tile 123 is in column
        // 23 of row 2, at (1472, 128).
        const glm::vec2 place((i % kTilesPerRow) * kTileSize, (i / kTilesPerRow) * kTileSize);
        auto tile = std::make_unique<GameObject>("Tile", 3, Transformation(place, 0.0f, glm::vec2(kTileSize)));
        tile->AddComponent(new SpriteComponent("Tile.png", kSpriteLayer, glm::vec4(1.0f), "Default"));
        tile->AddComponent(new BoxCollider());
        // The plain pointer has to be taken before the move below empties the unique_ptr. The
        // object itself stays where it is on the heap, so the pointer remains valid when m_objects
        // grows.
        m_order.push_back(tile.get());
        m_objects.push_back(std::move(tile));
    }
    for (int m = 0; m < kMoverCount; ++m)
    {
        // Starting from the frame 0 position means that Step(0) leaves the mover where it was
        // built.
        auto mover = std::make_unique<GameObject>("Mover", 4, Transformation(MoverPosition(m, 0), 0.0f, glm::vec2(48.0f)));
        mover->AddComponent(new SpriteComponent("Mover.png", kSpriteLayer, glm::vec4(1.0f), "Default"));
        mover->AddComponent(new BoxCollider());
        auto* body = mover->AddComponent(new RigidBody());
        body->SetPhysType(kPhysNonRotating);
        m_order.push_back(mover.get());
        m_movers.push_back(mover.get());
        m_objects.push_back(std::move(mover));
    }

    auto player = std::make_unique<GameObject>("Player", 4, Transformation(glm::vec2(200.0f, 300.0f), 0.0f, glm::vec2(64.0f)));
    auto* animation = player->AddComponent(new C_SpineAnimation());
    // The name has to be set before Initialize, which loads the skeleton, and the animation can
    // only be chosen after that.
    animation->SetSkeletonName(kPlayerSkeleton);
    player->AddComponent(new BoxCollider());
    player->AddComponent(new RigidBody())->SetPhysType(kPhysNonRotating);
    // The skeleton loads from the run folder; no graphics system files it.
    animation->Initialize();
    animation->SetAnimation(kPlayerAnimations[0], true);
    m_player = player.get();
    m_order.push_back(player.get());
    m_objects.push_back(std::move(player));

    // The backdrop as its component builds it: the background on the object's own sprite, then
    // two side-by-side tiles per layer, each a transform and a sprite under the tile's name.
    auto parallax = std::make_unique<GameObject>("Parallax", 2 + 4 * kParallaxLayers,
                                                 Transformation(glm::vec2(0.0f), 0.0f, glm::vec2(kBackdropTile)));
    parallax->AddComponent(new ParallaxComponent(kParallaxLayers, false));
    parallax->AddComponent(new SpriteComponent("layer_0.png", 0, glm::vec4(1.0f), "Default"));
    // Layers count from 1 because picture 0 is the background above, which does not scroll.
    for (int layer = 1; layer <= kParallaxLayers; ++layer)
    {
        for (int tile = 0; tile < 2; ++tile)
        {
            const std::string name = LayerName(layer, tile);
            parallax->AddComponent(
                new TransformComponent(glm::vec2(kBackdropTile * static_cast<float>(tile), 0.0f), 0.0f, glm::vec2(kBackdropTile)),
                name);
            parallax->AddComponent(
                new SpriteComponent("layer_" + std::to_string(layer) + ".png", layer, glm::vec4(1.0f), name), name);
        }
    }
    m_parallax = parallax.get();
    m_order.push_back(parallax.get());
    m_objects.push_back(std::move(parallax));
}

// Defined here because the header only forward-declares GameObject, and deleting through
// unique_ptr needs the complete type.
SnapshotScene::~SnapshotScene() = default;

// The mover's index shifts both its start along x and the phase of its wave, so the movers do not
// bob in step. Mover 2 at frame 60 has t = 1 and stands at x = 200 + 90 = 290, y = 400 + 50 *
// sin(3), about 407.
glm::vec2 SnapshotScene::MoverPosition(int mover, int frame)
{
    const float t = static_cast<float>(frame) * kFrameSeconds;
    return glm::vec2(100.0f * static_cast<float>(mover) + kMoverSpeed * t,
                     400.0f + 50.0f * std::sin(t + static_cast<float>(mover)));
}

// This is the time derivative of MoverPosition, so a change to one formula needs the matching
// change in the other. Mover 2 at frame 60 has a vertical velocity of 50 * cos(3), about -49.5.
glm::vec2 SnapshotScene::MoverVelocity(int mover, int frame)
{
    const float t = static_cast<float>(frame) * kFrameSeconds;
    return glm::vec2(kMoverSpeed, 50.0f * std::cos(t + static_cast<float>(mover)));
}

void SnapshotScene::Step(int frame)
{
    for (int m = 0; m < kMoverCount; ++m)
    {
        m_movers[m]->GetComponent<TransformComponent>()->SetTranslation(MoverPosition(m, frame));
        m_movers[m]->GetComponent<RigidBody>()->SetVelocity(MoverVelocity(m, frame));
    }
    // Frame 0 also divides evenly, so it is excluded to keep the first frame in its constructed
    // state.
    if (frame > 0 && frame % kChangeEvery == 0)
    {
        // One mover at a time switches its gravity and its picture.
        GameObject& mover = *m_movers[(frame / kChangeEvery) % kMoverCount];
        // Frame 30 picks mover 1, frame 60 mover 2, and mover 0 gets its first turn at frame 1500.
        // The switch inverts the current state, so stepping the same frame twice undoes it.
        auto* body = mover.GetComponent<RigidBody>();
        body->SetUsesGravity(!body->UsesGravity());
        auto* sprite = mover.GetComponent<SpriteComponent>();
        sprite->SetTexture(sprite->GetTexture() == "Mover.png" ? "MoverLit.png" : "Mover.png");
        // Frame 30 selects "jump", frame 60 "idle" and frame 90 "run" again.
        m_player->GetComponent<C_SpineAnimation>()->SetAnimation(
            kPlayerAnimations[(frame / kChangeEvery) % 3], true);
    }

    // The player runs along with its animation.
    const float t = static_cast<float>(frame) * kFrameSeconds;
    m_player->GetComponent<TransformComponent>()->SetTranslation(glm::vec2(200.0f + kMoverSpeed * t, 300.0f));
    m_player->GetComponent<RigidBody>()->SetVelocity(glm::vec2(kMoverSpeed, 0.0f));
    auto* animation = m_player->GetComponent<C_SpineAnimation>();
    // The animation advances by one fixed frame per call, whatever frame number was passed, so its
    // pose depends on how often Step has run.
    float dt = kFrameSeconds;
    animation->GetSpineObject()->Update(dt);
    animation->Update(&dt);

    // The backdrop scrolls against the camera: nearer layers faster, each tile wrapping round.
    for (int layer = 1; layer <= kParallaxLayers; ++layer)
    {
        // Layer 7 moves the full 3 units per frame and layer 1 a seventh of that. At frame 700
        // layer 7 has scrolled 2100 units, which wraps to 180, so its tiles stand at -180 and 1740
        // and the second fills the gap left by the first.
        const float scrolled = std::fmod(kScrollPerFrame * static_cast<float>(frame * layer) / kParallaxLayers, kBackdropTile);
        for (int tile = 0; tile < 2; ++tile)
            m_parallax->GetComponent<TransformComponent>(LayerName(layer, tile))
                ->SetTranslationX(kBackdropTile * static_cast<float>(tile) - scrolled);
    }
}

std::string SnapshotScene::DescribeComponents() const
{
    // sizeof counts the component object itself, not heap memory that its members own.
    auto entry = [](const char* name, std::size_t size) { return std::string(name) + " (" + std::to_string(size) + " bytes)"; };
    return entry("TransformComponent", sizeof(TransformComponent)) + ", " + entry("SpriteComponent", sizeof(SpriteComponent)) +
           ", " + entry("BoxCollider", sizeof(BoxCollider)) + ", " + entry("RigidBody", sizeof(RigidBody)) + ", " +
           entry("C_SpineAnimation", sizeof(C_SpineAnimation)) + ", " + entry("ParallaxComponent", sizeof(ParallaxComponent));
}
}  // namespace Scenes
