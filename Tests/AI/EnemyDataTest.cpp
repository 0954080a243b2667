// Saved forms and copies of the enemies: what Save writes Load reads back, copies keep their
// values and never share what their source owns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "AI/Crawler.h"
#include "AI/FlyPather.h"
#include "AI/Jumper.h"
#include "AI/Moros.h"
#include "AI/MotherSwarmer.h"
#include "AI/Swarmer.h"
#include "AI/TriangleBoiz.h"
#include "AI/Turret.h"
#include "AI/WallCrawl.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "PathGraphTestSupport.h"

using namespace PathData;

namespace
{
// Hands the new component to the caller as owner. The cast is unchecked, so T must be the type
// registered under the name or a base of it, as with Create<AI>("Moros").
template <class T>
std::unique_ptr<T> Create(const std::string& name)
{
    return std::unique_ptr<T>(static_cast<T*>(CreateComponent(name)));
}

// Clone returns a raw pointer that the caller must delete; wrapping it here lets a test destroy
// the copy or its source at a chosen moment.
template <class T>
std::unique_ptr<T> CloneOf(const T& source)
{
    return std::unique_ptr<T>(static_cast<T*>(source.Clone()));
}

// Takes the values as text so that a test can also pass ones that are no valid number. HP goes in
// before MovementSpeed, the same order in which Save puts HP first.
DataNode AIDataGroup(const std::string& hp, const std::string& speed)
{
    DataNode data("AIData");
    data.AddLeaf(DataNode("HP", hp));
    data.AddLeaf(DataNode("MovementSpeed", speed));
    return data;
}
} // namespace

TEST(EnemyData, PrototypesHoldTheirDefaults)
{
    struct Case
    {
        const char* name;
        std::int32_t hp;
        std::uint32_t speed;
    };
    const Case cases[] = {{"Moros", 1, 200}, {"MotherSwarmer", 1, 50}, {"Swarmer", 1, 50}, {"TriangleBoiz", 1, 50},
                          {"Turret", 1, 0},  {"Crawler", 1, 200},      {"Jumper", 1, 150}, {"FlyPather", 1, 400}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created through the base type, since the loop checks just what all the kinds share.
        auto enemy = Create<AI>(c.name);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetHealth(), c.hp);
        EXPECT_EQ(enemy->GetMovementSpeed(), c.speed);
        EXPECT_EQ(enemy->GetName(), "Default");
    }
    EXPECT_EQ(Create<Jumper>("Jumper")->GetJumpSpeed(), 1200u);
    EXPECT_FLOAT_EQ(Create<Turret>("Turret")->GetCooldown(), 0.5f);
    EXPECT_FLOAT_EQ(Create<Moros>("Moros")->GetSpawnTimer(), 0.1f);
    // Constructed with (3, 100), the timer starts at 3 instead of the prototype's 0.1.
    EXPECT_FLOAT_EQ(Moros(3, 100).GetSpawnTimer(), 3.0f);
}

// Saving and loading restores hit points (with their sign) and speed.
TEST(EnemyData, SavedValuesLoadBack)
{
    // Swarmer is not in this list because it saves no AIData group that could be read back.
    for (const char* name : {"Moros", "Turret", "Crawler", "Jumper", "FlyPather", "MotherSwarmer", "TriangleBoiz"})
    {
        SCOPED_TRACE(name);
        auto source = Create<AI>(name);
        // Health() and Speed() give write access to the live values. Neither -7 nor 321 is a
        // default of these kinds, so finding them in the loaded enemy proves they came through the
        // saved node.
        source->Health() = -7;
        source->Speed() = 321;
        DataNode saved;
        source->Save(saved);
        EXPECT_EQ(saved.GetName(), name);
        // Has to be an ASSERT: the lines below call front(), which is undefined on an empty list.
        ASSERT_FALSE(saved.GetChildren().empty());
        EXPECT_EQ(saved.GetChildren().front().GetName(), "AIData");
        EXPECT_EQ(saved.GetChildren().front().GetLeaves().front().GetValue(), "-7");

        auto loaded = Create<AI>(name);
        loaded->Load(saved);
        EXPECT_EQ(loaded->GetHealth(), -7);
        EXPECT_EQ(loaded->GetMovementSpeed(), 321u);
    }
    // Moros, Turret, Crawler and Jumper also write the empty path body; the swarmer only its name.
    DataNode moros;
    Moros().Save(moros);
    ASSERT_EQ(moros.GetChildren().size(), 2u);
    EXPECT_EQ(moros.GetChildren().back().GetName(), "AIBodyData");
    DataNode swarmer;
    Swarmer().Save(swarmer);
    EXPECT_TRUE(swarmer.GetChildren().empty());
}

// Every row puts one faulty AIData group under a Crawler node and brings its own check, because
// the expected exception type differs from row to row. A node without the group is tried at the
// end.
TEST(EnemyData, BadAIDataIsAnError)
{
    struct Case
    {
        const char* what;
        DataNode data;
        std::function<void(AI&, const DataNode&)> expect;
    };
    // Builds the check for one exception type. The argument serves only to name that type through
    // decltype; its message is never looked at, but these exceptions cannot be made without one.
    auto raises = [](auto exceptionTag) {
        return [](AI& enemy, const DataNode& node) {
            EXPECT_THROW(enemy.Load(node), decltype(exceptionTag));
        };
    };
    // "many" does not parse, and 99999999999 is beyond both the signed (2147483647) and the
    // unsigned (4294967295) 32-bit limit. The last group has no leaves, where two are needed.
    const Case cases[] = {
        {"not a number", AIDataGroup("many", "3"), raises(std::invalid_argument("x"))},
        {"too large", AIDataGroup("99999999999", "3"), raises(std::out_of_range("x"))},
        {"speed too large", AIDataGroup("1", "99999999999"), raises(std::out_of_range("x"))},
        {"one value", DataNode("AIData"), raises(DataNode::MissingValues("k", 0, 2))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DataNode node("Crawler");
        node.AddChild(c.data);
        // A fresh crawler per row, so a value left by an earlier row cannot affect the health
        // check.
        Crawler crawler;
        c.expect(crawler, node);
        EXPECT_EQ(crawler.GetHealth(), 1);  // unchanged
    }
    // No AIData group at all.
    Crawler crawler;
    EXPECT_THROW(crawler.Load(DataNode("Crawler")), DataNode::MissingValues);
}

TEST(EnemyData, TheTurretReadsItsRangeAndTheMotherHerChildCount)
{
    DataNode turret("Turret");
    // HP is 2 because the prototype's is 1; the check on the second turret then shows that the
    // value was really loaded.
    turret.AddChild(AIDataGroup("2", "0"));
    turret.AddLeaf(DataNode("Range", "10"));
    Turret t;
    t.Load(turret);
    EXPECT_EQ(t.GetRange(), 10u);
    DataNode saved;
    // From here the range has to survive a full round trip: loaded from the node, saved again, and
    // read by another turret.
    t.Save(saved);
    Turret again;
    again.Load(saved);
    EXPECT_EQ(again.GetRange(), 10u);
    EXPECT_EQ(again.GetHealth(), 2);

    MotherSwarmer mother;
    mother.SetChildCount(12);
    DataNode node;
    mother.Save(node);
    MotherSwarmer read;
    read.Load(node);
    EXPECT_EQ(read.GetChildCount(), 12);
}

// Follows the way a recording is used: clone the enemy, let the live one change, then copy the
// clone's state back into it.
TEST(EnemyData, CopiesRestoreThroughCopyStateFrom)
{
    Jumper jumper;
    jumper.Health() = 4;
    auto recorded = CloneOf(jumper);
    jumper.Health() = 0;
    jumper.Speed() = 9;
    // Health goes 4, 0 and back to 4, and speed 150, 9 and back to 150. The call returns the
    // object restored, not the recording, which stays owned by its unique_ptr.
    EXPECT_EQ(jumper.CopyStateFrom(recorded.get()), &jumper);
    EXPECT_EQ(jumper.GetHealth(), 4);
    EXPECT_EQ(jumper.GetMovementSpeed(), 150u);

    Moros moros;
    moros.Health() = 2;
    auto morosCopy = CloneOf(moros);
    moros.Health() = -1;
    moros.CopyStateFrom(morosCopy.get());
    EXPECT_EQ(moros.GetHealth(), 2);
}

// The fly-pather's clone walks on its own: a new brain, the same immutable graph, and for a
// source without a walker a new one of its own.
TEST(EnemyData, AFlyPathersCloneHasAWalkerOfItsOwn)
{
    auto prototypeClone = Create<FlyPather>("FlyPather");
    ASSERT_NE(prototypeClone->GetBody(), nullptr);
    EXPECT_NE(prototypeClone->GetBody()->GetBrain(), nullptr);
    // With no graph loaded the walker already has a brain but no path, so code using GetPath()
    // must expect null.
    EXPECT_EQ(prototypeClone->GetBody()->GetPath(), nullptr);

    DataNode node("FlyPather");
    node.AddChild(AIDataGroup("1", "400"));
    // Two nodes 64 apart, linked one way: the first names (64, 0) as its neighbour and the second
    // has none. The checks below read back that neighbour and the node count of 2.
    node.AddChild(BodyData(FollowPlayerBrain(0), Graph({PlainRecord(0, 0, {{0, 64, 0}}), PlainRecord(64, 0, {})})));
    auto source = std::make_unique<FlyPather>();
    source->Load(node);
    auto clone = CloneOf(*source);
    // Body and brain must be different objects, while the path must be the very same pointer.
    ASSERT_NE(clone->GetBody(), source->GetBody());
    EXPECT_NE(clone->GetBody()->GetBrain(), source->GetBody()->GetBrain());
    EXPECT_EQ(clone->GetBody()->GetPath(), source->GetBody()->GetPath());

    // Destroying the source leaves the clone's walker whole (ASan checks), and the other way round.
    source.reset();
    ASSERT_NE(clone->GetBody()->GetPath(), nullptr);
    EXPECT_EQ(clone->GetBody()->GetPath()->GetStart()->neighbours[0]->location, glm::ivec2(64, 0));
    // Repeats the test one generation on: the copy of a clone must also outlive the object it was
    // made from.
    auto second = CloneOf(*clone);
    clone.reset();
    EXPECT_EQ(second->GetBody()->GetPath()->GetNodeCount(), 2u);

    // A fly-pather element with only its AIData gets an empty walker.
    DataNode bare("FlyPather");
    bare.AddChild(AIDataGroup("1", "400"));
    // This walker held the two-node graph until now, so the null path shows that Load replaces an
    // earlier graph and does not keep it.
    second->Load(bare);
    EXPECT_EQ(second->GetBody()->GetPath(), nullptr);
}

TEST(EnemyData, TheWallCrawlersCloneKeepsItsSettings)
{
    DataNode node("WallCrawl");
    node.AddFloat("Speed", 450.0f);
    // The two flags get opposite values, so mixing them up in Load, Clone or Save would fail the
    // checks.
    node.AddBool("CounterClockwise", false);
    node.AddBool("SingleSurface", true);
    WallCrawl crawler;
    crawler.Load(node);
    auto clone = std::unique_ptr<WallCrawl>(static_cast<WallCrawl*>(crawler.Clone()));
    EXPECT_FLOAT_EQ(clone->GetSpeed(), 450.0f);
    EXPECT_FALSE(clone->IsCounterClockwise());
    EXPECT_TRUE(clone->IsSingleSurface());
    // The source was loaded but never ran in a level, so there is no surface for the copy to be
    // attached to.
    EXPECT_FALSE(clone->IsAttached());
    // A clone of the clone still works after the first is gone.
    auto second = std::unique_ptr<WallCrawl>(static_cast<WallCrawl*>(clone->Clone()));
    clone.reset();
    EXPECT_FLOAT_EQ(second->GetSpeed(), 450.0f);

    // Saving from the second clone makes the settings pass through a load, two clonings, a save
    // and another load before the final checks.
    DataNode saved;
    second->Save(saved);
    WallCrawl read;
    read.Load(saved);
    EXPECT_FLOAT_EQ(read.GetSpeed(), 450.0f);
    EXPECT_FALSE(read.IsCounterClockwise());
    EXPECT_TRUE(read.IsSingleSurface());
}
