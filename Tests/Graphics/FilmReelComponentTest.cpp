/*
 * Plays film reels on a game object and records which texture the object's sprite shows after each
 * update. A reel keeps its list as one comma-separated text, splits it into names when
 * initialised, and then moves one name forward per update until the last. The list must therefore
 * be set or loaded before the object is initialised. Cloning and saving work on the unsplit text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/FilmReelComponent.h"
#include "Graphics/SpriteComponent.h"
#include "GraphicsTestSupport.h"

namespace
{
// The textures a reel shows on its object over a number of updates, the first one included.
std::vector<std::string> Play(FilmReelComponent* reel, int updates)
{
    GameObject object("Reel", 4, Transformation());
    // The reel joins the object before Initialize, which is when it splits its list and creates a
    // sprite if there is none.
    object.AddComponent(reel);
    object.Initialize();
    std::vector<std::string> shown;
    // A reel with an empty list creates no sprite, so the empty result tells the caller that
    // nothing was ever shown.
    if (!object.HasComponent<SpriteComponent>("Default"))
        return shown;
    // Recorded before the first update, so the result holds one entry more than there are updates.
    shown.push_back(object.GetComponent<SpriteComponent>("Default")->GetTexture());
    for (int i = 0; i < updates; ++i)
    {
        float dt = 1.0f / 60.0f;
        object.Update(&dt);
        shown.push_back(object.GetComponent<SpriteComponent>("Default")->GetTexture());
    }
    object.Shutdown();
    return shown;
}
}  // namespace

TEST(FilmReelComponent, StepsThroughItsNamesAndStaysOnTheLast)
{
    GraphicsTestEngine engine;
    auto* reel = new FilmReelComponent();
    reel->SetTextureList("a.png,b.png,c.png");
    // Four updates give five entries; the last two steps have no further name and stay on c.png.
    EXPECT_EQ(Play(reel, 4), (std::vector<std::string>{"a.png", "b.png", "c.png", "c.png", "c.png"}));
}

TEST(FilmReelComponent, ACloneOfAnArchetypeReelPlaysToo)
{
    GraphicsTestEngine engine;
    FilmReelComponent prototype;
    DataNode node("FilmReelComponent");
    node.AddString("Texture List", "a.png,b.png,c.png");
    prototype.Load(node);
    // The prototype was loaded but not initialised, so the clone must carry the list text for its
    // own Initialize to split.
    auto* clone = static_cast<FilmReelComponent*>(prototype.Clone());
    EXPECT_EQ(clone->GetTextureList(), "a.png,b.png,c.png");
    EXPECT_EQ(Play(clone, 3), (std::vector<std::string>{"a.png", "b.png", "c.png", "c.png"}));
}

TEST(FilmReelComponent, SplitsAtEveryCommaWithoutTrimming)
{
    struct Case
    {
        const char* list;
        std::vector<std::string> names;
    };
    // An empty piece between two commas counts as a name, and a space after a comma stays part of
    // it, but an empty list gives no names at all.
    const Case cases[] = {
        {"a.png, b.png", {"a.png", " b.png"}},
        {"a.png,,b.png", {"a.png", "", "b.png"}},
        {"one.png", {"one.png"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        FilmReelComponent reel;
        reel.SetTextureList(c.list);
        // Splitting needs no owning object, so the reel can be initialised alone here.
        reel.Initialize();
        EXPECT_EQ(reel.GetTextures(), c.names) << c.list;
        // Initialising again does not append the list a second time.
        reel.Initialize();
        EXPECT_EQ(reel.GetTextures(), c.names) << c.list;
    }
}

TEST(FilmReelComponent, EmptyListCreatesNoSpriteAndAnOwnSpriteIsKept)
{
    GraphicsTestEngine engine;
    EXPECT_TRUE(Play(new FilmReelComponent(), 2).empty());

    GameObject object("Reel", 4, Transformation());
    // The sprite carries the name \"Default\", the one Play looks up for a reel's own sprite, and
    // layer 3 to show later that it was not replaced.
    object.AddComponent(new SpriteComponent("mine.png", 3, {1, 1, 1, 1}, "Default"));
    auto* reel = object.AddComponent(new FilmReelComponent());
    reel->SetTextureList("a.png,b.png");
    object.Initialize();
    EXPECT_EQ(object.GetComponent<SpriteComponent>()->GetTexture(), "mine.png");
    // A step is taken per update and not per time: 0.1 seconds moves one name on, just as 1/60
    // does.
    float dt = 0.1f;
    object.Update(&dt);
    // The first update goes straight to the second name, so a.png never appears on a sprite the
    // object already had.
    EXPECT_EQ(object.GetComponent<SpriteComponent>()->GetTexture(), "b.png");
    EXPECT_EQ(object.GetComponent<SpriteComponent>()->GetLayer(), 3);
    object.Shutdown();
}

TEST(FilmReelComponent, SavesTheListAsStored)
{
    FilmReelComponent reel;
    reel.SetTextureList("x.png, y.png");
    DataNode node;
    reel.Save(node);
    EXPECT_EQ(node.GetName(), "FilmReelComponent");
    FilmReelComponent loaded;
    loaded.Load(node);
    EXPECT_EQ(loaded.GetTextureList(), "x.png, y.png");
}
