/*
 * Builds small path graphs from in-memory records and checks them from loading to steering. The
 * path loader turns records into linked nodes, an AIBody pairs one shared graph with a brain of
 * its own, and its Update snaps the owner onto a reached node, asks the brain for the next one and
 * sets the owner's velocity. The tests go through these layers in that order: records and errors,
 * then the walk, then the brain's choices. No physics runs here, so a flyer changes place only
 * when Update snaps it or a test moves it. Tests that depend on random picks set the generator's
 * counter first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "AI/AIBody.h"
#include "AI/AIBrain.h"
#include "Engine/Data/Serializer.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"
#include "PathGraphTestSupport.h"
#include "Physics/RigidBody.h"

using namespace PathData;

namespace
{
using Path = AIBody::AIPath;

// A flyer outside any level: transform and body are all the walker touches.
struct Flyer
{
    // Only the RigidBody is added here; the TransformComponent that Position() reads has to come
    // from the GameObject constructor, which is given the start position.
    explicit Flyer(glm::vec2 at) : object("Flyer", 2, Transformation(at, 0.0f, glm::vec2(64.0f)))
    {
        object.AddComponent(new RigidBody());
    }
    glm::vec2 Position() const { return glm::vec2(object.GetComponent<TransformComponent>()->GetTranslation()); }
    glm::vec2 Velocity() const { return object.GetComponent<RigidBody>()->GetVelocity(); }
    // Tests pass this object's address to SetOwner, so a Flyer is declared before the AIBody that
    // walks it and outlives it.
    GameObject object;
};

// A line of three nodes, 0 -> 1 -> 2, each linking back.
std::shared_ptr<const Path> Line()
{
    // Links name their target by location, not by index, so a record may point at one that comes
    // later in the list, as (0, 0) does to (100, 0). Nodes keep the order of their records, which
    // is why the tests can ask for GetNode(0) to GetNode(2).
    return Path::Load(Graph({PlainRecord(0, 0, {{0, 100, 0}}), PlainRecord(100, 0, {{0, 200, 0}, {4, 0, 0}}),
                             PlainRecord(200, 0, {{4, 100, 0}})}));
}

// Gives the text of the error, or an empty string when the load succeeds. Searching that empty
// string for an expected fragment finds nothing, so a load that wrongly succeeds fails the
// caller's check too.
std::string WhatLoadRaises(const DataNode& graph)
{
    try
    {
        Path::Load(graph);
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "";
}
} // namespace

TEST(PathGraph, RecordNamesChooseTheNodeKind)
{
    struct Case
    {
        DataNode record;
        bool decider;
        bool acceptsWeightZero;
    };
    // A name that matches no special kind gives a plain node. Plain nodes and deciders accept both
    // weights asked about below; a record with weight 5 counts as a decider as well, but turns
    // weight 0 away.
    const Case cases[] = {
        {PlainRecord(0, 0, {}), false, true},
        {NodeGroup("AnyOtherName", 0, 0, {}), false, true},
        {DeciderRecord(0, 0, {}), true, true},
        {DeciderRecord(0, 0, {}, "DeciderNodeData"), true, true},  // the writer's name
        {WeightedRecord(0, 0, 5, {}), true, false},
        {WeightedRecord(0, 0, 5, {}, "WeightedNodeData"), true, false},  // the writer's name
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.record.GetName());
        const auto path = Path::Load(Graph({c.record}));
        ASSERT_EQ(path->GetNodeCount(), 1u);
        EXPECT_EQ(path->GetStart()->IsDecider(), c.decider);
        EXPECT_EQ(path->GetStart()->Accepts(0), c.acceptsWeightZero);
        // Holds for the weighted records too, because 5 is exactly the weight they were given.
        EXPECT_TRUE(path->GetStart()->Accepts(5));
    }
}

TEST(PathGraph, WhatTheWriterWritesReadsBack)
{
    // One node of each kind, with negative coordinates, odd directions and a last node without
    // links, so the round trip covers each form of record the writer can meet.
    const auto original = Path::Load(Graph({WeightedRecord(-64, 32, 7, {{1, 128, 32}, {3, 0, -96}}),
                                            DeciderRecord(128, 32, {{5, -64, 32}}), PlainRecord(0, -96, {})}));
    DataNode written;
    original->Save(written);
    const std::string file = ::testing::TempDir() + "path_graph_round_trip.xml";
    {
        Serializer out(file);
        out.WriteNode(written);
        // The file has to be closed before LoadDataFile opens it, or buffered text could still be
        // absent from the disk.
        out.Close();
    }
    const DataNodeLists read = LoadDataFile(file);
    // Removed before the first assertion, because a failing ASSERT returns at once and would leave
    // the file behind.
    std::remove(file.c_str());
    ASSERT_EQ(read.groups.size(), 1u);
    const auto again = Path::Load(read.groups.front());

    ASSERT_EQ(again->GetNodeCount(), original->GetNodeCount());
    // Nodes are compared index by index, so the order of the records has to survive the round trip
    // as well as their contents.
    for (std::size_t i = 0; i < original->GetNodeCount(); ++i)
    {
        SCOPED_TRACE(i);
        const AIPathNode& a = *original->GetNode(i);
        const AIPathNode& b = *again->GetNode(i);
        EXPECT_EQ(a.location, b.location);
        EXPECT_EQ(a.IsDecider(), b.IsDecider());
        // Asking with 6 and with 7 probes right at the first node's weight of 7, without needing
        // access to the stored weight.
        EXPECT_EQ(a.Accepts(6), b.Accepts(6));
        EXPECT_EQ(a.Accepts(7), b.Accepts(7));
        for (int d = 0; d < AIPathNode::kDirections; ++d)
        {
            const AIPathNode* na = a.neighbours[static_cast<std::size_t>(d)];
            const AIPathNode* nb = b.neighbours[static_cast<std::size_t>(d)];
            // An empty slot must stay empty and a filled one filled. This is an ASSERT because the
            // lines below dereference nb whenever na is set.
            ASSERT_EQ(na == nullptr, nb == nullptr) << d;
            if (na != nullptr)
            {
                // The two graphs own separate nodes, so neighbours are matched by location; their
                // pointers would differ even after a perfect round trip.
                EXPECT_EQ(na->location, nb->location);
            }
        }
    }
}

TEST(PathGraph, MutualLinksMakeMutualNeighbours)
{
    const auto path = Line();
    const AIPathNode* first = path->GetNode(0);
    const AIPathNode* middle = path->GetNode(1);
    // The direction number in a link is the index of the neighbour slot it fills: {0, 100, 0} on
    // the first record becomes neighbours[0], and {4, 0, 0} on the middle one becomes
    // neighbours[4].
    EXPECT_EQ(first->neighbours[0], middle);
    EXPECT_EQ(middle->neighbours[4], first);
    EXPECT_EQ(middle->neighbours[0], path->GetNode(2));
    // Freed once each when the last holder lets go (ASan checks).
}

TEST(PathGraph, BadRecordsAreClearErrors)
{
    DataNode noLocation("NodeData");
    DataNode badNumber = PlainRecord(0, 0, {});
    // The first child is the Location group and its first leaf is X, so this record's X coordinate
    // becomes the text "left".
    badNumber.GetChildren().front().GetLeaves().front().SetValue("left");
    struct Case
    {
        const char* what;
        DataNode graph;
        const char* message;
        bool outOfRange;
    };
    // A link to a location without a node raises out_of_range; a malformed record raises
    // invalid_argument. The two types are siblings, so neither expectation below can be met by the
    // other error. Each message must also name the offending value, such as "(5, 5)" or "direction
    // 9".
    const Case cases[] = {
        {"unknown location", Graph({PlainRecord(0, 0, {{2, 5, 5}})}), "(5, 5)", true},
        {"no location", Graph({noLocation}), "location", false},
        {"direction 9", Graph({PlainRecord(0, 0, {{9, 0, 0}})}), "direction 9", false},
        {"two nodes at one place", Graph({PlainRecord(3, 4, {}), PlainRecord(3, 4, {})}), "(3, 4)", false},
        {"not a number", Graph({badNumber}), "'left'", false},
        {"no decider group", Graph({DataNode("DeciderNode")}), "node", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.outOfRange)
            EXPECT_THROW(Path::Load(c.graph), std::out_of_range);
        else
            EXPECT_THROW(Path::Load(c.graph), std::invalid_argument);
        // Loads the graph a second time to get at the text, since EXPECT_THROW checks just the
        // type.
        EXPECT_NE(WhatLoadRaises(c.graph).find(c.message), std::string::npos) << WhatLoadRaises(c.graph);
    }
}

TEST(PathGraph, AConnectionToNowhereInAnArchetypeNamesTheFile)
{
    const std::string file = std::string(ORBRISK_TEST_DATA_DIR) + "/AI/Fixtures/BrokenPath.archetype";
    std::vector<ArchetypeFileEntry> entries;
    try
    {
        ReadArchetypeFile(file, entries);
        // FAIL returns from the test, so the check on entries below is reached only after an
        // out_of_range was caught.
        FAIL() << "the broken path loaded";
    }
    catch (const std::out_of_range& error)
    {
        const std::string message = error.what();
        EXPECT_NE(message.find("BrokenPath.archetype"), std::string::npos) << message;
        EXPECT_NE(message.find("(999, 999)"), std::string::npos) << message;
    }
    // A failed read must not leave half of the file's entries in the caller's list.
    EXPECT_TRUE(entries.empty());
}

TEST(PathGraph, AFailedBodyLoadKeepsWhatTheBodyHad)
{
    AIBody body;
    body.Load(BodyData(FollowPlayerBrain(2), Graph({PlainRecord(0, 0, {})})));
    // Holding the graph here keeps it alive whatever the body does, so the later comparisons
    // cannot match a new graph that reused the same address.
    const std::shared_ptr<const Path> kept = body.GetPath();
    const AIBrain* brain = body.GetBrain();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(brain->GetWeight(), 2u);

    // The first has a good brain and a link to (64, 0), where no node stands; the second has an
    // unknown brain and a good graph. Whichever part is read first, one of the two cases fails
    // after the other part was already read, so a body that stored parts as it went would be
    // caught.
    const DataNode bad[] = {
        BodyData(FollowPlayerBrain(1), Graph({PlainRecord(0, 0, {{0, 64, 0}})})),
        BodyData(DataNode("NoSuchBrain"), Graph({PlainRecord(0, 0, {})})),
    };
    for (const DataNode& data : bad)
    {
        EXPECT_ANY_THROW(body.Load(data));
        EXPECT_EQ(body.GetPath(), kept);
        EXPECT_EQ(body.GetBrain(), brain);
    }
    // A brain group without a graph is no body either.
    DataNode lonely("AIBodyData");
    lonely.AddChild(FollowPlayerBrain(0));
    EXPECT_THROW(body.Load(lonely), std::invalid_argument);

    // No children: no brain, no graph.
    body.Load(DataNode("AIBodyData"));
    // An empty group is a valid load that clears the body, unlike the failed loads above, which
    // leave it as it was.
    EXPECT_EQ(body.GetPath(), nullptr);
    EXPECT_EQ(body.GetBrain(), nullptr);
}

TEST(PathWalker, TheArrivalWindowIsOneStepOnEachAxis)
{
    // Speed 400 and 0.016 s: (0.016 + 0.00175) x 400 = 7.1 units.
    struct Case
    {
        glm::vec2 offset;
        bool arrives;
    };
    // The offset (7, 7) lies about 9.9 units away yet arrives, because each axis is held against
    // the 7.1 limit by itself and not the straight distance. 7.2 on a single axis is already too
    // far.
    const Case cases[] = {
        {{7.0f, 7.0f}, true}, {{-7.0f, 0.0f}, true}, {{7.2f, 0.0f}, false}, {{0.0f, -7.2f}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset.x);
        Flyer flyer(glm::vec2(0.0f) + c.offset);
        AIBody body(std::make_unique<AIB_FollowPlayer>(), Line());
        body.SetOwner(&flyer.object);
        body.Update(400, 0.016f);
        // None of the offsets is the origin, so standing exactly on it proves the snap. A flyer
        // outside the window must neither be moved nor advance to node 1.
        EXPECT_EQ(flyer.Position() == glm::vec2(0.0f), c.arrives);
        EXPECT_EQ(body.GetCurrent() == body.GetPath()->GetNode(1), c.arrives);
    }
}

TEST(PathWalker, OnTheStartNodeItSnapsAndHeadsForTheNext)
{
    Flyer flyer({0.0f, 0.0f});
    AIBody body(std::make_unique<AIB_FollowPlayer>(), Line());
    body.SetOwner(&flyer.object);
    body.Update(400, 1.0f / 60.0f);
    // The next node is 100 units to the right; only the direction counts, so the velocity is the
    // full 400 and not scaled by the distance.
    EXPECT_EQ(flyer.Velocity(), glm::vec2(400.0f, 0.0f));
    EXPECT_EQ(body.GetCurrent()->location, glm::ivec2(100, 0));
}

TEST(PathWalker, WhenNoNeighbourAcceptsTheWalkEnds)
{
    // The start's one neighbour wants weight 5; the brain has 0.
    const auto path = Path::Load(Graph({PlainRecord(0, 0, {{0, 64, 0}}), WeightedRecord(64, 0, 5, {})}));
    Flyer flyer({0.0f, 0.0f});
    // A velocity other than zero, so that the zero expected below must come from the walk ending
    // and not from a body that never moved.
    flyer.object.GetComponent<RigidBody>()->SetVelocityXY(3.0f, 3.0f);
    AIBody body(std::make_unique<AIB_FollowPlayer>(), path);
    body.SetOwner(&flyer.object);
    body.Update(400, 1.0f / 60.0f);
    EXPECT_EQ(body.GetCurrent(), nullptr);
    EXPECT_EQ(flyer.Velocity(), glm::vec2(0.0f));
    // With no current node left, a further Update must do nothing: there is no node to measure
    // against or to head for.
    body.Update(400, 1.0f / 60.0f);
    EXPECT_EQ(flyer.Position(), glm::vec2(0.0f));
}

TEST(PathWalker, ACopyWalksOnItsOwnOverTheSameGraph)
{
    Flyer a({0.0f, 0.0f});
    Flyer b({0.0f, 0.0f});
    auto original = std::make_unique<AIBody>(std::make_unique<AIB_FollowPlayer>(), Line());
    original->SetOwner(&a.object);
    // The copy shares the immutable graph, gets a brain of its own and has no owner. It needs
    // SetOwner before its first Update, otherwise it has no object to steer.
    auto copy = std::make_unique<AIBody>(*original);
    EXPECT_EQ(copy->GetPath(), original->GetPath());
    EXPECT_NE(copy->GetBrain(), original->GetBrain());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    copy->SetOwner(&b.object);

    copy->Update(400, 1.0f / 60.0f);
    EXPECT_EQ(copy->GetCurrent()->location, glm::ivec2(100, 0));
    // The copy has moved on to the second node while the original still waits at the start, so the
    // place in the walk belongs to each body and not to the shared graph.
    EXPECT_EQ(original->GetCurrent()->location, glm::ivec2(0, 0));
    EXPECT_EQ(a.Velocity(), glm::vec2(0.0f));

    // Either may go first; the other keeps walking.
    original.reset();
    // Stands in for the flight to the second node, since nothing here integrates the velocity.
    b.object.GetComponent<TransformComponent>()->SetTranslation(100.0f, 0.0f);
    copy->Update(400, 1.0f / 60.0f);
    const AIPathNode* middle = copy->GetPath()->GetNode(1);
    ASSERT_NE(copy->GetCurrent(), nullptr);
    // The middle node is plain and has two accepting neighbours, and the generator is not set
    // here, so either pick is right. The snap leaves the flyer at (100, 0) in both cases.
    EXPECT_TRUE(copy->GetCurrent() == middle->neighbours[0] || copy->GetCurrent() == middle->neighbours[4]);
    EXPECT_EQ(b.Position(), glm::vec2(100.0f, 0.0f));
}

TEST(PathBrain, AtADeciderTheBestAcceptingNeighbourWins)
{
    // From (0, 0): neighbours at (100, 0) in 0 and (-100, 0) in 4, equally far from a target
    // straight above; a weighted (0, 50) in 2 is nearest but refuses weight 0.
    const auto path = Path::Load(Graph({DeciderRecord(0, 0, {{4, -100, 0}, {0, 100, 0}, {2, 0, 50}}),
                                        PlainRecord(100, 0, {}), PlainRecord(-100, 0, {}),
                                        WeightedRecord(0, 50, 5, {})}));
    Flyer flyer({0.0f, 0.0f});
    const glm::vec2 above(0.0f, 500.0f);
    AIB_FollowPlayer brain(&above);
    // Both side nodes are about 510 units from the target, so the tie goes to the lower slot, 0,
    // even though the record lists direction 4 first.
    EXPECT_EQ(brain.ChooseAtDecider(*path->GetStart(), flyer.object)->location, glm::ivec2(100, 0));

    brain.SetWeight(5);
    // With weight 5 the node at (0, 50) no longer refuses, and at 450 units from the target it
    // beats the two side nodes.
    EXPECT_EQ(brain.ChooseAtDecider(*path->GetStart(), flyer.object)->location, glm::ivec2(0, 50));

    // Toward a target on the left the left neighbour is cheaper.
    const glm::vec2 left(-500.0f, 0.0f);
    // This brain is new and has weight 0, so (0, 50) is refused again. The left node is 400 units
    // from the target, the right one 600.
    AIB_FollowPlayer leftward(&left);
    EXPECT_EQ(leftward.ChooseAtDecider(*path->GetStart(), flyer.object)->location, glm::ivec2(-100, 0));
}

TEST(PathBrain, WithoutATargetADeciderTakesTheDefaultChoice)
{
    // A single neighbour leaves the default choice one possible result, so this test does not
    // depend on the generator.
    const auto path = Path::Load(Graph({DeciderRecord(0, 0, {{3, 64, 64}}), PlainRecord(64, 64, {})}));
    Flyer flyer({0.0f, 0.0f});
    AIB_FollowPlayer brain;
    ASSERT_EQ(brain.GetTarget(), nullptr);
    const AIPathNode* next = brain.ChooseAtDecider(*path->GetStart(), flyer.object);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->location, glm::ivec2(64, 64));
}

TEST(PathBrain, DefaultChoicesSkipRefusingNodesAndRepeatWithTheGenerator)
{
    // Four neighbours in slots 0, 2, 4 and 6; the one in slot 2 wants weight 9 and must never be
    // picked by a brain of weight 0.
    const auto path = Path::Load(Graph({PlainRecord(0, 0, {{0, 1, 0}, {2, 0, 1}, {4, -1, 0}, {6, 0, -1}}),
                                        PlainRecord(1, 0, {}), WeightedRecord(0, 1, 9, {}), PlainRecord(-1, 0, {}),
                                        PlainRecord(0, -1, {})}));
    Flyer flyer({0.0f, 0.0f});
    AIB_FollowPlayer brain;
    auto walk = [&]() {
        std::vector<glm::ivec2> picks;
        // Choosing does not move the flyer, so all 40 picks are made from the start node and
        // differ only by the generator.
        for (int i = 0; i < 40; ++i)
            picks.push_back(brain.ChooseDefault(*path->GetStart(), flyer.object)->location);
        return picks;
    };
    SetRandomCounter(77);
    const std::vector<glm::ivec2> first = walk();
    // Back to the same counter: equal picks show that the choice draws on nothing but this
    // generator. The fixed start also makes the coverage check below repeatable instead of a
    // matter of luck.
    SetRandomCounter(77);
    EXPECT_EQ(walk(), first);
    for (const glm::ivec2& pick : first)
        EXPECT_NE(pick, glm::ivec2(0, 1));
    // Every accepting neighbour comes up.
    for (const glm::ivec2 expected : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, -1)})
        EXPECT_NE(std::find(first.begin(), first.end(), expected), first.end());

    // A single neighbour that refuses: none.
    const auto refusing = Path::Load(Graph({PlainRecord(0, 0, {{0, 5, 0}}), WeightedRecord(5, 0, 1, {})}));
    EXPECT_EQ(brain.ChooseDefault(*refusing->GetStart(), flyer.object), nullptr);
}

TEST(PathBrain, ANextNodeAtTheOwnersPositionGivesNoNaN)
{
    const auto path = Path::Load(Graph({PlainRecord(10, 20, {})}));
    Flyer flyer({10.0f, 20.0f});
    AIB_FollowPlayer brain;
    // The vector from owner to node has length zero here, and normalising it would divide by zero
    // and put NaN into the velocity.
    brain.MoveTowards(path->GetStart(), flyer.object, 400);
    EXPECT_EQ(flyer.Velocity(), glm::vec2(0.0f));
    // The choosing calls return null when no neighbour accepts, so null has to be a legal node to
    // move towards.
    brain.MoveTowards(nullptr, flyer.object, 400);
    EXPECT_EQ(flyer.Velocity(), glm::vec2(0.0f));
}

TEST(PathBrain, CreatedByNameFromItsGroup)
{
    // Create picks the type by the group's name and does not read its contents; the weight arrives
    // only with the separate Load.
    std::unique_ptr<AIBrain> brain = InheritanceDataAIBrain::Create(FollowPlayerBrain(3));
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->GetWeight(), 0u);  // the prototype's, until loaded
    brain->Load(FollowPlayerBrain(3));
    EXPECT_EQ(brain->GetWeight(), 3u);
    EXPECT_THROW(InheritanceDataAIBrain::Create(DataNode("AIB_Nobody")), std::out_of_range);

    DataNode saved;
    brain->Save(saved);
    // Save has to write the type's name as well as the weight, because Create looks the brain up
    // by the name of the saved group.
    std::unique_ptr<AIBrain> again = InheritanceDataAIBrain::Create(saved);
    again->Load(saved);
    EXPECT_EQ(again->GetWeight(), 3u);
}
