/*
 * Checks how a parallax backdrop builds its tiles, shifts them as the camera moves, and takes
 * layout edits. Each layer is a pair of tiles held as named transforms and sprites on one owner
 * object, whose own transform carries the background. BackdropScene supplies the current state and
 * camera; a test makes the backdrop, moves the camera, then calls Step, and the shift shows in the
 * tiles' translations. A layout set before MakeBackdrop is used when the component is added; a
 * later change takes effect through Initialize or ApplyEditorChanges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Editor/EditorPanel.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/SpriteComponent.h"
#include "GraphicsTestSupport.h"

namespace
{
class BackdropState : public GameState
{
public:
    BackdropState() : GameState(kStateLevel, new GameStateBaseData(false)) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new BackdropState(); }
};

// A current state with its default camera, and a backdrop object to turn into a parallax.
class BackdropScene
{
public:
    BackdropScene()
    {
        LoadArchetypeTable(m_engine.Get().GetArchetypeTable());
        m_engine.Get().StartGameStates(new BackdropState());
    }

    void MoveCamera(float x, float y)
    {
        m_engine.Get().GetGameStateManager()->GetCamera()->GetComponent<TransformComponent>()->SetTranslation(x, y);
    }

    GameObject* MakeBackdrop(ParallaxComponent* parallax, bool withSprite = false)
    {
        // CreateObject takes no engine, so it works on the one the scene has made current; the
        // scene must exist first.
        GameObject* object = CreateObject("Parallax", 16, Transformation({0.0f, 0.0f}, 0.0f, {1.0f, 1.0f}));
        // The sprite goes on before the parallax, so it is already there when the parallax sets up
        // its background.
        if (withSprite)
            object->AddComponent(new SpriteComponent("Old.png", 9, {1, 1, 1, 1}, "Default"));
        // Adding the component also initialises it: its layers can be read straight after. The
        // object keeps the pointer, and the tests never delete it.
        object->AddComponent(parallax);
        return object;
    }

    void Step(GameObject* object)
    {
        float dt = 1.0f / 60.0f;
        object->Update(&dt);
    }

private:
    GraphicsTestEngine m_engine;
};

float X(const TransformComponent* t)
{
    return t->GetTranslation().x;
}
}  // namespace

TEST(ParallaxComponent, LayersMoveAgainstTheCameraByTheirOwnFactors)
{
    struct Case
    {
        glm::vec2 camera;
        int layer;
        glm::vec2 moved;
    };
    // A layer moves by minus the camera's travel times its factor. These rows fit a horizontal
    // factor of 0.006 for layer 1 plus 0.05 for each layer after it, and a vertical one of 0.015
    // plus 0.125. Layer 2 with the camera at (-20, 4) thus moves by 20 * 0.056 = 1.12 and -4 *
    // 0.14 = -0.56.
    const Case cases[] = {
        {{10.0f, 0.0f}, 1, {-0.06f, 0.0f}},   {{10.0f, 0.0f}, 4, {-1.56f, 0.0f}},
        {{10.0f, 0.0f}, 7, {-3.06f, 0.0f}},   {{0.0f, 10.0f}, 1, {0.0f, -0.15f}},
        {{0.0f, 10.0f}, 7, {0.0f, -7.65f}},   {{-20.0f, 4.0f}, 2, {1.12f, -0.56f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " camera " + std::to_string(c.camera.x) + "," +
                     std::to_string(c.camera.y));
        BackdropScene scene;
        auto* parallax = new ParallaxComponent();
        GameObject* backdrop = scene.MakeBackdrop(parallax);
        ASSERT_EQ(parallax->GetLayers().size(), 7u);
        const auto& tiles = parallax->GetLayers()[static_cast<std::size_t>(c.layer - 1)];
        const glm::vec3 before = tiles.first->GetTranslation();
        scene.MoveCamera(c.camera.x, c.camera.y);
        scene.Step(backdrop);
        EXPECT_NEAR(tiles.first->GetTranslation().x - before.x, c.moved.x, 1e-3f);
        EXPECT_NEAR(tiles.first->GetTranslation().y - before.y, c.moved.y, 1e-3f);
        // Side by side (the second tile may have leapfrogged to the left).
        EXPECT_NEAR(std::fabs(X(tiles.second) - X(tiles.first)), ParallaxComponent::kTileWidth, 1e-2f);
        // The background stays centred on the camera.
        const glm::vec3& background = backdrop->GetComponent<TransformComponent>()->GetTranslation();
        EXPECT_EQ(background.x, c.camera.x);
        EXPECT_EQ(background.y, c.camera.y);
        // A second update in the same frame moves nothing.
        const glm::vec3 after = tiles.first->GetTranslation();
        // The camera has not moved since the last step, and the passing of 1/60 second must not
        // shift a tile by itself.
        scene.Step(backdrop);
        EXPECT_EQ(tiles.first->GetTranslation(), after);
    }
}

TEST(ParallaxComponent, TheOtherTileLeapfrogsToTheSideTheCameraIsNearer)
{
    struct Case
    {
        const char* what;
        float cameraX;
        float firstX;
        float secondX;
        float expectFirst;
        float expectSecond;
    };
    // Tiles are 5100 wide and placed by their centres, so a tile at 0 reaches from -2550 to 2550.
    // The tile under the camera stays, and the other goes to the side of its centre where the
    // camera is. With the camera at 3000, the second tile at 5100 covers 2550 to 7650 and the
    // camera is left of its centre, so the first tile comes from 20000 to 5100 - 5100 = 0.
    const Case cases[] = {
        {"on the first tile's right edge", 2550.0f, 0.0f, -5100.0f, 0.0f, 5100.0f},
        {"right of the first tile's centre", 100.0f, 0.0f, -5100.0f, 0.0f, 5100.0f},
        {"left of the first tile's centre", -100.0f, 0.0f, 5100.0f, 0.0f, -5100.0f},
        {"on the second tile, nearer its left", 3000.0f, 20000.0f, 5100.0f, 0.0f, 5100.0f},
        {"on the second tile's right edge", 7650.0f, 0.0f, 5100.0f, 10200.0f, 5100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BackdropScene scene;
        // Only a vertical camera step: the tiles keep their x and only the leapfrog acts.
        scene.MoveCamera(c.cameraX, 0.0f);
        // Built after the camera is in place, so the horizontal distance travelled since then is
        // zero.
        auto* parallax = new ParallaxComponent(1, false);
        GameObject* backdrop = scene.MakeBackdrop(parallax);
        const auto& tiles = parallax->GetLayers()[0];
        tiles.first->SetTranslationX(c.firstX);
        tiles.second->SetTranslationX(c.secondX);
        scene.MoveCamera(c.cameraX, 10.0f);
        scene.Step(backdrop);
        EXPECT_FLOAT_EQ(X(tiles.first), c.expectFirst);
        EXPECT_FLOAT_EQ(X(tiles.second), c.expectSecond);
    }
}

TEST(ParallaxComponent, BuildsTheBackgroundAndNamedTilesInBothSceneries)
{
    for (const bool second : {false, true})
    {
        SCOPED_TRACE(second ? "second scenery" : "first scenery");
        BackdropScene scene;
        auto* parallax = new ParallaxComponent();
        // Set before the component is added, since that is when names and sizes are chosen.
        parallax->SetSecondScenery(second);
        GameObject* backdrop = scene.MakeBackdrop(parallax, true);
        // In the second scenery 5100 x 2700 grows to 7650 x 4050, and the second tile's starting
        // offset grows with the width.
        const float k = second ? 1.5f : 1.0f;
        const std::string suffix = second ? "_2" : "";

        // The owner's own sprite gives way to the background.
        const SpriteComponent* background = backdrop->GetComponent<SpriteComponent>("Default");
        EXPECT_EQ(background->GetTexture(), "layer_0" + suffix + ".png");
        EXPECT_EQ(background->GetLayer(), 0);
        EXPECT_FLOAT_EQ(backdrop->GetComponent<TransformComponent>()->GetScale().x, 5100.0f * k);
        EXPECT_FLOAT_EQ(backdrop->GetComponent<TransformComponent>()->GetScale().y, 2700.0f * k);

        for (unsigned i = 1; i <= 7; ++i)
        {
            const std::string base = "layer_" + std::to_string(i) + suffix;
            for (const char* end : {".0", ".1"})
            {
                ASSERT_TRUE(backdrop->HasComponent<TransformComponent>(base + end)) << base + end;
                const SpriteComponent* sprite = backdrop->GetComponent<SpriteComponent>(base + end);
                EXPECT_EQ(sprite->GetTexture(), base + ".png");
                EXPECT_EQ(sprite->GetLayer(), static_cast<int>(i));
                EXPECT_EQ(sprite->GetTransformName(), base + end);
            }
            EXPECT_FLOAT_EQ(X(backdrop->GetComponent<TransformComponent>(base + ".1")), 5100.0f * k);
            EXPECT_FLOAT_EQ(backdrop->GetComponent<TransformComponent>(base + ".0")->GetScale().y, 2700.0f * k);
        }
        EXPECT_FALSE(backdrop->HasComponent<TransformComponent>("layer_f.0"));
    }
}

TEST(ParallaxComponent, ALayerCountBeyondTheTablesIsRefused)
{
    EXPECT_THROW(ParallaxComponent(8, false), ParallaxComponent::BadLayerCount);
    EXPECT_NO_THROW(ParallaxComponent(7, false));

    // The editor's range reaches 10: initialising with such a count is refused too.
    BackdropScene scene;
    auto* parallax = new ParallaxComponent(2, false);
    GameObject* backdrop = scene.MakeBackdrop(parallax);
    // The constructor refuses 8, so the count starts as 7 and is then overwritten through the
    // property entry, which points into the component. This relies on the layer count being entry
    // 0.
    ParallaxComponent eight(7, false);
    PropertyGroup group = eight.BuildPropertyGroup();
    *static_cast<unsigned*>(group.entries[0].field.value) = 8;
    // Copying takes the count unchecked; Initialize then throws and leaves the two layers already
    // built in place.
    parallax->CopyStateFrom(&eight);
    EXPECT_THROW(parallax->Initialize(), ParallaxComponent::BadLayerCount);
    EXPECT_EQ(parallax->GetLayers().size(), 2u);
    (void)backdrop;
}

TEST(ParallaxComponent, InitialisingAgainRebuildsInsteadOfDoubling)
{
    BackdropScene scene;
    auto* parallax = new ParallaxComponent(3, false);
    GameObject* backdrop = scene.MakeBackdrop(parallax);
    // Three layers of two tiles, each with a transform and a sprite, make 12 components that would
    // be added again if the old ones stayed.
    const std::size_t components = backdrop->GetComponentCount();
    backdrop->Shutdown();
    backdrop->Initialize();
    EXPECT_EQ(backdrop->GetComponentCount(), components);
    EXPECT_EQ(parallax->GetLayers().size(), 3u);
    EXPECT_FLOAT_EQ(backdrop->GetComponent<TransformComponent>()->GetScale().x, 5100.0f);
    // The rebuilt tiles are the ones that move.
    scene.MoveCamera(10.0f, 0.0f);
    scene.Step(backdrop);
    // Layer 3 moves by 0.106 of the camera's 10 units from a start at x 0. The tile is fetched
    // from the object by name, so a stale one left there would show.
    EXPECT_NEAR(X(backdrop->GetComponent<TransformComponent>("layer_3.0")), -1.06f, 1e-3f);
}

TEST(ParallaxComponent, CloneAndRestoreKeepTheLayoutOnly)
{
    ParallaxComponent source(4, true);
    source.SetSecondScenery(true);
    // Clone hands the caller a new component to free. The copy carries the layout settings but no
    // tiles.
    std::unique_ptr<BaseComponent> clone(source.Clone());
    auto* copy = static_cast<ParallaxComponent*>(clone.get());
    EXPECT_EQ(copy->GetLayerCount(), 4u);
    EXPECT_TRUE(copy->HasForeground());
    EXPECT_TRUE(copy->IsSecondScenery());
    EXPECT_TRUE(copy->GetLayers().empty());
    ParallaxComponent restored;
    EXPECT_EQ(restored.CopyStateFrom(&source), &restored);
    EXPECT_EQ(restored.GetLayerCount(), 4u);
}

// The editor's "Layer Count" takes 1 to 10 and the toggle "Has Forground Layer"; applying the edit
// brings a count beyond the motion tables down to seven, builds the tiles anew when the layout
// changed, and scales the owner's transform to (10, 10).
TEST(ParallaxComponent, EditorEditsAreClampedAndApplied)
{
    BackdropScene scene;
    auto* parallax = new ParallaxComponent(3, false);
    GameObject* backdrop = scene.MakeBackdrop(parallax);
    PropertyGroup group = parallax->BuildPropertyGroup();
    EXPECT_EQ(group.name, "ParallaxComponent Data");
    // Fields are found by their label text, so the labels here must equal the component's own.
    PropertyField* count = editor::FindPropertyField(group, "Layer Count");
    PropertyField* foreground = editor::FindPropertyField(group, "Has Forground Layer");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(foreground, nullptr);

    // Values are rounded and held to 1 to 10: 3.6 gives 4 and 12 gives 10. The last row leaves 10
    // stored, which the next step needs.
    const std::pair<double, unsigned> entered[] = {{0, 1}, {-3, 1}, {5, 5}, {3.6, 4}, {12, 10}, {10, 10}};
    for (const auto& [value, stored] : entered)
    {
        editor::StorePropertyValue(*count, value);
        EXPECT_EQ(parallax->GetLayerCount(), stored) << "entered " << value;
    }

    // Ten layers entered: seven built.
    parallax->ApplyEditorChanges();
    EXPECT_EQ(parallax->GetLayerCount(), ParallaxComponent::kMaxLayers);
    EXPECT_EQ(parallax->GetLayers().size(), 7u);
    EXPECT_TRUE(backdrop->HasComponent<TransformComponent>("layer_7.1"));
    const glm::vec3 scale = backdrop->GetComponent<TransformComponent>()->GetScale();
    EXPECT_FLOAT_EQ(scale.x, 10.0f);
    EXPECT_FLOAT_EQ(scale.y, 10.0f);
    EXPECT_NO_THROW(parallax->Initialize()) << "the clamped count initialises";

    // Fewer layers and the foreground: layers 3 to 7 go, the foreground pair comes.
    editor::StorePropertyValue(*count, 2);
    editor::StorePropertyValue(*foreground, 1);
    EXPECT_TRUE(parallax->HasForeground());
    parallax->ApplyEditorChanges();
    // The foreground pair is not counted among the layers, so the size is 2 while "layer_f.0"
    // exists.
    EXPECT_EQ(parallax->GetLayers().size(), 2u);
    EXPECT_FALSE(backdrop->HasComponent<TransformComponent>("layer_3.0"));
    EXPECT_TRUE(backdrop->HasComponent<TransformComponent>("layer_f.0"));
    EXPECT_TRUE(backdrop->HasComponent<SpriteComponent>("layer_2.1"));

    // Nothing of the layout changed: the same tiles stay where they are.
    TransformComponent* tile = parallax->GetLayers()[1].first;
    // An arbitrary position that a rebuild would overwrite. The pointer was taken after the last
    // rebuild, because that one replaced the earlier tiles.
    tile->SetTranslationX(123.0f);
    // Reset, so that the 10 checked below comes from this call and not the earlier one.
    backdrop->GetComponent<TransformComponent>()->SetScale(1.0f, 1.0f);
    parallax->ApplyEditorChanges();
    EXPECT_EQ(parallax->GetLayers()[1].first, tile);
    EXPECT_FLOAT_EQ(X(tile), 123.0f);
    EXPECT_FLOAT_EQ(backdrop->GetComponent<TransformComponent>()->GetScale().x, 10.0f);

    // A component no object holds only clamps.
    ParallaxComponent loose(7, false);
    PropertyGroup looseGroup = loose.BuildPropertyGroup();
    // 9 is inside the editor's range and is stored as it stands; applying it lowers it to seven,
    // with no owner to build tiles on.
    editor::StorePropertyValue(*editor::FindPropertyField(looseGroup, "Layer Count"), 9);
    EXPECT_NO_THROW(loose.ApplyEditorChanges());
    EXPECT_EQ(loose.GetLayerCount(), 7u);
}
