/*
 * Drives sprite components through their whole life: loading from data nodes, registration with
 * the graphics system, shutdown, saving, cloning and restoring. Tests that need registered sprites
 * create a GraphicsTestEngine before any object, so the objects are destroyed while the graphics
 * system still exists. SpriteObject ties a component's registration to a scope, and the graphics
 * system's sprite count then shows whether a sprite leaked or was doubled. A component's stored
 * fields and its render sprite are checked separately, because the two can disagree after a
 * restore.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/SpriteComponent.h"
#include "GraphicsTestSupport.h"

namespace
{
// A sprite element as data files hold it: leaves first (read by position), then the colour group.
DataNode SpriteNode(const std::vector<std::string>& leaves, const std::vector<std::string>& colour)
{
    DataNode node("SpriteComponent");
    for (const std::string& value : leaves)
        node.AddLeaf(DataNode("Leaf", value));
    // An empty colour list leaves the group out altogether, so a test can load a sprite that has
    // no colour data.
    if (!colour.empty())
    {
        DataNode group("Color");
        for (const std::string& value : colour)
            group.AddLeaf(DataNode("Channel", value));
        node.AddChild(group);
    }
    return node;
}

// Keeps one sprite component registered for as long as the struct lives. Declare it after the
// engine: locals are destroyed in reverse order, and the destructor's Shutdown needs the graphics
// system.
struct SpriteObject
{
    explicit SpriteObject(SpriteComponent* sprite) : object("Thing", 2, Transformation())
    {
        // The component has to be attached before Initialize, which then initialises it along with
        // the object and so creates its render sprite.
        object.AddComponent(sprite);
        object.Initialize();
    }
    ~SpriteObject() { object.Shutdown(); }
    SpriteComponent& Sprite() { return *object.GetComponent<SpriteComponent>(); }
    GameObject object;
};
}  // namespace

TEST(SpriteComponent, LoadReadsLeavesByPositionAndTheFirstGroupAsColour)
{
    GraphicsTestEngine engine;
    SpriteComponent oneLeaf;
    // A single leaf is taken as the texture, and the layer stays at 9. With two leaves, as below,
    // the first is the layer and the second the texture.
    oneLeaf.Load(SpriteNode({"Crate.png"}, {"0.5", "0.25", "1", "0.75"}));
    EXPECT_EQ(oneLeaf.GetLayer(), 9);
    EXPECT_EQ(oneLeaf.GetTexture(), "Crate.png");
    EXPECT_TRUE(oneLeaf.IsTextured());
    EXPECT_EQ(oneLeaf.GetColor(), glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));

    SpriteComponent twoLeaves;
    twoLeaves.Load(SpriteNode({"3", "Sky.png"}, {}));
    EXPECT_EQ(twoLeaves.GetLayer(), 3);
    EXPECT_EQ(twoLeaves.GetTexture(), "Sky.png");

    SpriteComponent rectangle;
    rectangle.Load(SpriteNode({"4", ""}, {"1", "0", "0", "1"}));
    EXPECT_FALSE(rectangle.IsTextured());
}

TEST(SpriteComponent, BadLayerOrColourDataIsAnError)
{
    GraphicsTestEngine engine;
    struct Case
    {
        std::vector<std::string> leaves;
        std::vector<std::string> colour;
        bool outOfRange;  // else invalid_argument
    };
    // 16 and -1 are readable numbers outside the layer range, while "front" and "red" are not
    // numbers at all. Three channels fail as well: a colour group that is present needs all four.
    const Case cases[] = {
        {{"16", "a.png"}, {}, true},
        {{"-1", "a.png"}, {}, true},
        {{"front", "a.png"}, {}, false},
        {{"a.png"}, {"1", "1", "1"}, false},
        {{"a.png"}, {"1", "red", "1", "1"}, false},
    };
    for (const Case& c : cases)
    {
        SpriteComponent sprite;
        // The two exception types are siblings under std::logic_error, so neither expectation
        // accepts the other kind.
        if (c.outOfRange)
            EXPECT_THROW(sprite.Load(SpriteNode(c.leaves, c.colour)), std::out_of_range) << c.leaves[0];
        else
            EXPECT_THROW(sprite.Load(SpriteNode(c.leaves, c.colour)), std::invalid_argument) << c.leaves[0];
    }
}

TEST(SpriteComponent, AShortColourGroupInAFileNamesTheFile)
{
    GraphicsTestEngine engine;
    const std::string path = std::string(ORBRISK_TEST_DATA_DIR) + "/Graphics/Fixtures/ShortColour.archetype";
    std::vector<ArchetypeFileEntry> entries;
    // The message has to be inspected, hence a try block in place of EXPECT_THROW. FAIL leaves the
    // test at once if nothing was thrown, and an exception of another type escapes and fails the
    // test.
    try
    {
        ReadArchetypeFile(path, entries);
        FAIL() << "the short colour group was accepted";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("ShortColour.archetype"), std::string::npos) << error.what();
    }
}

TEST(SpriteComponent, RestoreThenShutdownLeavesNoSpriteRegistered)
{
    GraphicsTestEngine engine;
    GraphicsSystem& graphics = engine.Graphics();
    {
        SpriteObject thing(new SpriteComponent("Old.png", 5, {1, 1, 1, 1}, "Default"));
        // Taken before the texture changes, so the clone still says "Old.png".
        std::unique_ptr<BaseComponent> recorded(thing.Sprite().Clone());
        thing.Sprite().SetTexture("New.png");
        // A restore changes the stored name; the render sprite stays filed under "New.png".
        thing.Sprite().CopyStateFrom(recorded.get());
        EXPECT_EQ(thing.Sprite().GetTexture(), "Old.png");
        EXPECT_EQ(thing.Sprite().GetRenderSprite()->GetTextureName(), "New.png");
        EXPECT_EQ(graphics.GetSpriteCount(), 1u);
    }
    // The object was shut down at the closing brace with its stored name and its render sprite's
    // name in disagreement. Removal therefore can't rely on the stored name: looking under
    // "Old.png" would miss the sprite and leave the count at 1.
    EXPECT_EQ(graphics.GetSpriteCount(), 0u);
}

TEST(SpriteComponent, ReactivationShowsTheStoredSpriteAgain)
{
    GraphicsTestEngine engine;
    SpriteObject thing(new SpriteComponent("Crate.png", 6, {1, 0.5f, 0.5f, 1}, "Default"));
    thing.object.Shutdown();
    EXPECT_EQ(thing.Sprite().GetRenderSprite(), nullptr);
    EXPECT_EQ(engine.Graphics().GetSpriteCount(), 0u);
    thing.object.Initialize();
    // Fetched again after Initialize, because Shutdown dropped the earlier render sprite. The new
    // one is built from the texture, layer and colour that the component kept.
    const RenderSprite* sprite = thing.Sprite().GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTextureName(), "Crate.png");
    EXPECT_EQ(sprite->GetLayer(), 6);
    EXPECT_EQ(sprite->GetColor(), glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_TRUE(sprite->IsVisible());
}

TEST(SpriteComponent, SaveTakesTheOpacityOnScreen)
{
    GraphicsTestEngine engine;
    SpriteObject thing(new SpriteComponent("Ghost.png", 9, {1, 1, 1, 1}, "Default"));
    // Changes the alpha after construction with 1, so a Save that wrote the constructor's value
    // would give 1 where 0.25 is expected.
    thing.Sprite().SetAlpha(0.25f);
    DataNode node;
    thing.Sprite().Save(node);
    float opacity = 0.0f;
    node.GetFloat("Opacity", opacity);
    EXPECT_FLOAT_EQ(opacity, 0.25f);
    std::string texture;
    node.GetString("Texture", texture);
    EXPECT_EQ(texture, "Ghost.png");

    // Saved data loads back into the same picture.
    SpriteComponent copy;
    // This copy is never initialised, so the values below come from its own fields and not from a
    // render sprite.
    copy.Load(node);
    EXPECT_EQ(copy.GetTexture(), "Ghost.png");
    EXPECT_FLOAT_EQ(copy.GetColor().a, 0.25f);
}

TEST(SpriteComponent, SetTextureMovesTheSpriteAndIsRefusedOnARectangle)
{
    GraphicsTestEngine engine;
    SpriteObject picture(new SpriteComponent("A.png", 9, {1, 1, 1, 1}, "Default"));
    picture.Sprite().SetTexture("B.png");
    EXPECT_EQ(picture.Sprite().GetRenderSprite()->GetTextureName(), "B.png");
    // Setting the name it already has must not register a second sprite.
    picture.Sprite().SetTexture("B.png");
    EXPECT_EQ(engine.Graphics().GetSpriteCount(), 1u);

    SpriteObject rectangle(new SpriteComponent(9, {1, 0, 0, 1}, "Default"));
    EXPECT_THROW(rectangle.Sprite().SetTexture("C.png"), SpriteComponent::SpriteNotTextured);
}

TEST(SpriteComponent, ASpriteKeepsItsLastMatrixOnceItsTransformIsGone)
{
    GraphicsTestEngine engine;
    SpriteObject thing(new SpriteComponent("A.png", 9, {1, 1, 1, 1}, "Default"));
    RenderSprite* sprite = thing.Sprite().GetRenderSprite();
    TransformComponent& transform = *thing.object.GetComponent<TransformComponent>();
    transform.SetTranslation(30.0f, 40.0f);
    sprite->UpdateMatrix();
    // Repeating the same position must leave the matrix as it was.
    transform.SetTranslation(30.0f, 40.0f);
    sprite->UpdateMatrix();
    // glm indexes the column first, so [2][0] is the x translation and [2][1] the y translation.
    EXPECT_FLOAT_EQ(sprite->GetMatrix()[2][0], 30.0f);
    // Only the transform is shut down. The move to 99 that follows must not reach the sprite,
    // whose y stays at 40.
    transform.Shutdown();
    transform.SetTranslation(99.0f, 99.0f);
    sprite->UpdateMatrix();
    EXPECT_FLOAT_EQ(sprite->GetMatrix()[2][1], 40.0f);
    // Brings the transform back so that the object's own Shutdown finds it initialised.
    transform.Initialize();
}

TEST(SpriteComponent, ASpriteFollowsATransformThatInitialisesAfterIt)
{
    GraphicsTestEngine engine;
    // Objects initialise their components in no fixed order: the sprite may come first.
    TransformComponent transform;
    RenderSprite* sprite = engine.Graphics().CreateSprite(transform, "A.png", 9, {1, 1, 1, 1});
    transform.Initialize();
    transform.SetTranslation(-12.0f, 7.0f);
    sprite->UpdateMatrix();
    EXPECT_FLOAT_EQ(sprite->GetMatrix()[2][0], -12.0f);
    EXPECT_FLOAT_EQ(sprite->GetMatrix()[2][1], 7.0f);
    // No component stands behind this sprite, so the test removes it itself, while the transform
    // it follows is still alive.
    engine.Graphics().RemoveSprite(sprite);
    transform.Shutdown();
}

// The frame history keeps the previous frame's clone when this test says nothing changed: any
// field that restoring copies must make it answer no, and whatever the answer, the kept clone
// must restore what a new one would.
TEST(SpriteComponent, SnapshotsShareACloneOnlyWhenItRestoresTheSame)
{
    const glm::vec4 white(1.0f);
    // One scenario: make builds the live component, change alters it after the clone was taken,
    // and same is the answer expected afterwards. No engine is needed, since these components are
    // never initialised.
    struct Case
    {
        const char* what;
        std::function<SpriteComponent*()> make;
        std::function<void(SpriteComponent&)> change;
        bool same;
    };
    const auto crate = [white] { return new SpriteComponent("Crate.png", 5, white, "Default"); };
    const Case cases[] = {
        {"nothing", crate, [](SpriteComponent&) {}, true},
        {"texture name", crate, [](SpriteComponent& s) { s.SetTexture("Barrel.png"); }, false},
        {"transform name", crate, [](SpriteComponent& s) { s.SetTransformName("Tile.0"); }, false},
        {"textured flag", [white] { return new SpriteComponent("", 5, white, "Default"); },
         [](SpriteComponent& s) { s.Load(SpriteNode({""}, {})); }, false},
        // Not restored: the colour and the layer stay as they are when rewinding.
        {"colour", crate, [](SpriteComponent& s) { s.SetColor(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)); }, true},
        {"layer", crate, [](SpriteComponent& s) { s.SetLayer(3); }, true},
        // Loading sets the edit flags, which a clone never carries: a sprite from a level file
        // still shares its clone.
        {"loaded from data", crate, [](SpriteComponent& s) { s.Load(SpriteNode({"5", "Crate.png"}, {"1", "1", "1", "1"})); },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<SpriteComponent> live(c.make());
        const std::unique_ptr<BaseComponent> recorded(live->Clone());
        c.change(*live);
        EXPECT_EQ(SpriteComponent::SameRestoredState(*live, *recorded), c.same);
        // With a "no" the old clone would not be kept, so there is nothing further to compare.
        if (!c.same)
            continue;
        const std::unique_ptr<BaseComponent> fresh(live->Clone());
        // Both targets start from the same defaults, so any difference after the copies comes from
        // the clones.
        SpriteComponent fromKept;
        SpriteComponent fromFresh;
        fromKept.CopyStateFrom(recorded.get());
        fromFresh.CopyStateFrom(fresh.get());
        EXPECT_EQ(fromKept.GetTexture(), fromFresh.GetTexture());
        EXPECT_EQ(fromKept.IsTextured(), fromFresh.IsTextured());
        EXPECT_EQ(fromKept.GetTransformName(), fromFresh.GetTransformName());
    }

    // A recorded sprite with edit flags set (not a clone) would restore them: not the same.
    SpriteComponent loaded;
    loaded.Load(SpriteNode({"5", "Crate.png"}, {"1", "1", "1", "1"}));
    const std::unique_ptr<BaseComponent> clean(loaded.Clone());
    EXPECT_TRUE(SpriteComponent::SameRestoredState(loaded, *clean));
    // The order of the arguments matters: the live component comes first and the recorded one
    // second. Swapping the pair from the line above turns the answer round.
    EXPECT_FALSE(SpriteComponent::SameRestoredState(*clean, loaded));
}
