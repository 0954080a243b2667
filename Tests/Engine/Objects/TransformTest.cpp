/*
 * Tests the transform value type and the components built on it: matrices, change detection,
 * saving and loading, handles, packed snapshots and editor fields. A transformation holds its
 * current values beside the values last seen, and a change is a difference between the two.
 * TransformComponent stores such a transformation, C_ChildTransform combines its own offset with a
 * parent transform found by name on the same object, and C_PreviousTransform copies the default
 * transform at each update. The order of calls matters for the child: its data is loaded before
 * Initialize, which looks up the parent.
 */
#include "Engine/Objects/C_ChildTransform.h"
#include "Engine/Objects/C_PreviousTransform.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Data/Serializer.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "Engine/ScopedTempFolder.h"

namespace
{
constexpr float kHalfPi = 1.5707963f;
constexpr float kPi = 3.1415927f;

// glm indexes a matrix by column first, then row. The small tolerance is needed because the cosine
// of a float half pi is not exactly zero.
void ExpectColumn(const glm::mat3& matrix, int column, const glm::vec3& expected)
{
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(matrix[column][row], expected[row], 1e-5f) << "column " << column << ", row " << row;
}
}  // namespace

TEST(Transformation, MatrixIsTranslationRotationScale)
{
    // A default transformation is not a unit matrix: it has no translation or rotation, but its
    // scale is 64 on both axes.
    const Transformation unit;
    const glm::mat3 identity = unit.GetMatrix();
    ExpectColumn(identity, 0, {64.0f, 0.0f, 0.0f});
    ExpectColumn(identity, 1, {0.0f, 64.0f, 0.0f});
    ExpectColumn(identity, 2, {0.0f, 0.0f, 1.0f});

    // Scale applies first, then rotation, then translation. The x axis (1, 0) is scaled to (2, 0)
    // and turned to (0, 2), the y axis (0, 1) turns to (-1, 0), and the translation (10, 20) is
    // neither scaled nor turned.
    const Transformation turned(glm::vec2(10.0f, 20.0f), kHalfPi, glm::vec2(2.0f, 1.0f));
    const glm::mat3 matrix = turned.GetMatrix();
    ExpectColumn(matrix, 0, {0.0f, 2.0f, 0.0f});
    ExpectColumn(matrix, 1, {-1.0f, 0.0f, 0.0f});
    ExpectColumn(matrix, 2, {10.0f, 20.0f, 1.0f});
}

TEST(Transformation, ChangeTestComparesBitsWithTheLastSeenValues)
{
    Transformation t;
    EXPECT_FALSE(t.HasChanged());
    t.SetTranslationX(0.0f);  // same bits
    EXPECT_FALSE(t.HasChanged());
    // Negative zero compares equal to zero but has its sign bit set, so a comparison with == would
    // miss this change.
    t.SetTranslationX(-0.0f);  // equal value, other bits
    EXPECT_TRUE(t.HasChanged());
    // Fetching the matrix this way also takes the current values as seen, so the change is
    // reported only until then.
    t.GetMatrixAndMarkSeen();
    EXPECT_FALSE(t.HasChanged());
    t.SetScaleOnY(10.0f);
    EXPECT_TRUE(t.HasChanged());

    Transformation other(glm::vec2(1.0f, 2.0f), 3.0f, glm::vec2(4.0f, 5.0f));
    // Everything is marked as seen first, so the change reported below can only come from the
    // assignment.
    t.MarkSeen();
    t = other;  // values only: the last-seen copy stays this object's own
    EXPECT_TRUE(t.HasChanged());
    EXPECT_EQ(t.GetTranslation(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST(TransformComponent, SaveWritesXmlThatLoadsBackToSixDecimals)
{
    TransformComponent saved(glm::vec2(12.345678f, -0.5f), 1.25f, glm::vec2(64.0f, 48.0f));
    DataNode node;
    saved.Save(node);
    EXPECT_EQ(node.GetName(), "TransformComponent");
    EXPECT_TRUE(node.GetAttributes().empty());  // no "ComponentName": loads as "Default"

    ScopedTempFolder folder;
    const std::string path = folder.Path() + "/transform.xml";
    {
        // The inner scope destroys the writer before the file is read back.
        Serializer writer(path);
        writer.WriteNode(node);
    }
    const DataNodeLists lists = LoadDataFile(path);
    TransformComponent loaded;
    loaded.Load(lists.groups.at(0));
    // This value needs all six decimals, hence the tolerance. The other values are short binary
    // fractions or whole numbers that survive the decimal text exactly, so they are compared with
    // ==.
    EXPECT_NEAR(loaded.GetTranslation().x, 12.345678f, 1e-6f);
    EXPECT_EQ(loaded.GetTranslation().y, -0.5f);
    EXPECT_EQ(loaded.GetRotation(), 1.25f);
    EXPECT_EQ(loaded.GetScale(), glm::vec3(64.0f, 48.0f, 1.0f));
    // Loading also marks the values as seen, so a freshly loaded component does not count as
    // changed.
    EXPECT_FALSE(loaded.HasChanged());
    loaded.SetRotation(1.25f);
    EXPECT_FALSE(loaded.HasChanged());
}

TEST(TransformComponent, LoadOfAPieceKeepsTheOtherValues)
{
    TransformComponent transform(glm::vec2(1.0f, 2.0f), 0.5f, glm::vec2(10.0f, 20.0f));
    // Load goes by the node's own name here: a node called "Translation" is taken as that one
    // piece, and rotation and scale are left as they were.
    DataNode piece("Translation");
    piece.AddFloat("X", 7.0f);
    piece.AddFloat("Y", 8.0f);
    transform.Load(piece);
    EXPECT_EQ(transform.GetTranslation(), glm::vec3(7.0f, 8.0f, 0.0f));
    EXPECT_EQ(transform.GetRotation(), 0.5f);
    EXPECT_EQ(transform.GetScale(), glm::vec3(10.0f, 20.0f, 1.0f));
}

TEST(TransformComponent, SelfHandleLivesFromInitializeToShutdownAndIsNeverShared)
{
    GameObject object("Holder", 1, Transformation());
    auto* transform = object.GetComponent<TransformComponent>();
    // There is no handle before Initialize, so nothing can observe the component through one until
    // then.
    EXPECT_FALSE(transform->GetSelfHandle());
    object.Initialize();
    std::weak_ptr<TransformComponent> sprite = transform->GetWeakHandle();
    ASSERT_EQ(sprite.lock().get(), transform);

    // A recorded snapshot neither shares the handle nor keeps it alive.
    std::unique_ptr<BaseComponent> snapshot(transform->Clone());
    EXPECT_FALSE(static_cast<TransformComponent*>(snapshot.get())->GetSelfHandle());
    object.Shutdown();
    // Shutdown gives up the handle while the component itself still exists, so holders of a weak
    // handle see it expire even though the object has not been deleted.
    EXPECT_TRUE(sprite.expired());

    // Reactivation makes a new handle.
    object.Initialize();
    EXPECT_EQ(transform->GetWeakHandle().lock().get(), transform);
}

TEST(C_ChildTransform, FollowsItsParentWithoutRotatingTheOffset)
{
    // Half a turn and an uneven scale are chosen so that a rotated or scaled offset would give a
    // visibly different position.
    GameObject object("Parent", 2, Transformation(glm::vec2(100.0f, 50.0f), kPi, glm::vec2(2.0f, 3.0f)));
    auto* child = object.AddComponent(new C_ChildTransform(), "Arm");
    DataNode data;
    {
        DataNode offset("TransformComponent");
        offset.AddVec2("Translation", 10.0f, 0.0f);
        offset.AddFloat("Rotation", 0.5f);
        offset.AddVec2("Scale", 4.0f, 5.0f);
        // The parent's name is a leaf of the child's own node, while the offset is a nested node
        // written like an ordinary transform.
        data.AddString("ParentTransformName", "Default");
        data.AddChild(offset);
    }
    // Must come before Initialize, which finds the parent by the name loaded here.
    child->Load(data);
    object.Initialize();

    C_ChildTransform::ChildTransformation& derived = child->GetDerived();
    // The offset is simply added: 100 + 10 = 110. Turned by the parent's half turn it would give
    // 90, and scaled by 2 it would give 120. Rotations add up, and scales multiply per axis: 2 * 4
    // = 8 and 3 * 5 = 15.
    EXPECT_EQ(derived.GetTranslation(), glm::vec3(110.0f, 50.0f, 0.0f));
    EXPECT_FLOAT_EQ(derived.GetRotation(), kPi + 0.5f);
    EXPECT_EQ(derived.GetScale(), glm::vec3(8.0f, 15.0f, 1.0f));
    EXPECT_FALSE(derived.HasChanged());

    object.GetComponent<TransformComponent>()->SetTranslation(200.0f, 0.0f);
    // Only the parent was moved, yet the derived transformation reports a change, so code watching
    // the child need not watch the parent as well.
    EXPECT_TRUE(derived.HasChanged());
    EXPECT_EQ(derived.GetTranslation(), glm::vec3(210.0f, 0.0f, 0.0f));

    // Clones keep their component name and parent name, and have no parent of their own.
    std::unique_ptr<BaseComponent> clone(child->Clone());
    EXPECT_EQ(clone->GetName(), "Arm");
    auto* childClone = static_cast<C_ChildTransform*>(clone.get());
    EXPECT_EQ(childClone->GetParentTransformName(), "Default");
    // The link to the parent is not cloned, since it belongs to the object the original sits on;
    // the clone keeps only the name to look up.
    EXPECT_EQ(childClone->GetDerived().GetParent(), nullptr);
    // The component's own getter returns the stored offset, not the combined position that
    // GetDerived gives.
    EXPECT_EQ(childClone->GetTranslation(), glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST(C_ChildTransform, SavesItsNameParentAndOffsetAndFailsWithoutItsParent)
{
    C_ChildTransform child;
    child.SetName("Arm");
    DataNode node;
    child.Save(node);
    EXPECT_EQ(node.GetName(), "C_ChildTransform");
    // A name other than "Default" is written out, in contrast to the plain transform above, which
    // saved no attribute.
    ASSERT_NE(node.FindAttribute("ComponentName"), nullptr);
    EXPECT_EQ(*node.FindAttribute("ComponentName"), "Arm");
    ASSERT_EQ(node.GetLeaves().size(), 1u);
    // The parent's name is "Default" when none was loaded, and it is saved all the same.
    EXPECT_EQ(node.GetLeaves()[0].GetValue(), "Default");
    ASSERT_EQ(node.GetChildren().size(), 1u);
    EXPECT_EQ(node.GetChildren()[0].GetName(), "TransformComponent");

    GameObject orphan("Orphan", 1);
    orphan.AddComponent(new C_ChildTransform(), "Arm");
    // The object has no transform called "Default", so the parent lookup fails with the same
    // exception as any other missing component.
    EXPECT_THROW(orphan.Initialize(), std::out_of_range);
}

TEST(C_PreviousTransform, CopiesTheDefaultTransformAtEachUpdate)
{
    GameObject object("Mover", 2, Transformation(glm::vec2(1.0f, 2.0f), 0.0f, glm::vec2(3.0f, 4.0f)));
    auto* previous = object.AddComponent(new C_PreviousTransform());
    object.Initialize();
    float dt = 0.016f;
    object.Update(&dt);
    object.GetComponent<TransformComponent>()->SetTranslation(5.0f, 6.0f);
    // The transform moved after the update, so the copy still holds the earlier position; it
    // catches up only with the next Update.
    EXPECT_EQ(previous->GetPrevious().GetTranslation(), glm::vec3(1.0f, 2.0f, 0.0f));
    object.Update(&dt);
    EXPECT_EQ(previous->GetPrevious().GetTranslation(), glm::vec3(5.0f, 6.0f, 0.0f));

    GameObject bare("Bare", 1);
    bare.AddComponent(new C_PreviousTransform());
    // Here Update itself throws, because the object has no default transform to copy from.
    EXPECT_THROW(bare.Update(&dt), std::out_of_range);
}

// The frame history's packed form of a transform restores exactly what CopyStateFrom would,
// the unusual z values and -0 included, and equal bytes only ever come from equal transforms.
TEST(TransformComponent, PackedStateRestoresExactlyWhatCopyStateFromWould)
{
    struct Case
    {
        glm::vec3 translation;
        float rotation;
        glm::vec3 scale;
    };
    // The second to fourth cases each differ from the first in a single z value, the fourth only
    // by the sign of a zero, so a short form chosen too freely would lose that difference.
    const Case cases[] = {
        {{10.0f, -20.0f, 0.0f}, 0.5f, {64.0f, 32.0f, 1.0f}},  // the usual z values: the short form
        {{10.0f, -20.0f, 2.0f}, 0.5f, {64.0f, 32.0f, 1.0f}},
        {{10.0f, -20.0f, 0.0f}, 0.5f, {64.0f, 32.0f, 3.0f}},
        {{10.0f, -20.0f, -0.0f}, 0.5f, {64.0f, 32.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f}, -0.0f, {1.0f, 1.0f, 1.0f}},
    };
    auto make = [](const Case& c) {
        auto transform = std::make_unique<TransformComponent>();
        // The setters ending in 3 also store z, which the two-component ones used elsewhere do not
        // take.
        transform->SetTranslation3(c.translation);
        transform->SetRotation(c.rotation);
        transform->SetScale3(c.scale);
        return transform;
    };
    for (const Case& c : cases)
    {
        const auto recorded = make(c);
        unsigned char bytes[BaseComponent::kPackedStateBytes];
        const std::size_t size = recorded->PackRestoredState(bytes);
        // A size of 0 would mean that nothing was packed, and the unpacking below would have no
        // data to work on.
        ASSERT_GT(size, 0u);
        TransformComponent unpacked;
        unpacked.UnpackRestoredState(bytes, size);
        TransformComponent copied;
        copied.CopyStateFrom(recorded.get());
        for (const TransformComponent* t : {&unpacked, &copied})
        {
            // The bytes are compared because == on floats treats -0 and 0 as equal and would hide
            // a lost sign.
            EXPECT_EQ(std::memcmp(&t->GetTranslation(), &c.translation, sizeof(glm::vec3)), 0);
            EXPECT_EQ(std::memcmp(&t->GetScale(), &c.scale, sizeof(glm::vec3)), 0);
            const float rotation = t->GetRotation();
            EXPECT_EQ(std::memcmp(&rotation, &c.rotation, sizeof(float)), 0);
            EXPECT_TRUE(t->HasSameRestoredState(*recorded));
        }
        for (const Case& other : cases)
        {
            if (&other == &c)
                continue;
            unsigned char otherBytes[BaseComponent::kPackedStateBytes];
            const std::size_t otherSize = make(other)->PackRestoredState(otherBytes);
            // Different sizes already tell two states apart. The bytes are compared only when the
            // sizes match, so the unused tail of either buffer is never read.
            EXPECT_TRUE(otherSize != size || std::memcmp(bytes, otherBytes, size) != 0);
        }
    }
}

// The editor descriptions: the transform classes describe their stored transformation, each
// field writing through to the component; the previous-transform component has one empty group.
TEST(TransformComponent, EditorDescriptionsPointAtTheStoredValues)
{
    TransformComponent transform;
    C_ChildTransform child;
    struct Case
    {
        BaseComponent* component;
        Transformation* values;
        const char* group;
    };
    for (const Case& c : {Case{&transform, &transform.GetTransformation(), "Transform Data"},
                          Case{&child, &child.GetTransformation(), "Child Transform Data"}})
    {
        SCOPED_TRACE(c.group);
        const PropertyGroup group = c.component->BuildPropertyGroup();
        EXPECT_EQ(group.name, c.group);
        // The order is fixed as translation group, rotation field, scale group; the references
        // below pick the entries by position.
        ASSERT_EQ(group.entries.size(), 3u);
        ASSERT_TRUE(group.entries[0].isGroup);
        ASSERT_FALSE(group.entries[1].isGroup);
        ASSERT_TRUE(group.entries[2].isGroup);
        const PropertyGroup& translation = group.entries[0].group;
        const PropertyField& rotation = group.entries[1].field;
        const PropertyGroup& scale = group.entries[2].group;
        EXPECT_EQ(translation.name, "Translation");
        EXPECT_EQ(scale.name, "Scale");
        EXPECT_EQ(rotation.label, "Rotation");
        EXPECT_EQ(rotation.kind, kPropertyFloat);
        EXPECT_FLOAT_EQ(rotation.range.lower.asFloat, -6.2831855f);
        EXPECT_FLOAT_EQ(rotation.range.upper.asFloat, 6.2831855f);
        EXPECT_EQ(rotation.number, "0.017453292");

        // Writing through the fields is writing the component.
        const float written[5] = {12.0f, -7.0f, 0.5f, 3.0f, 4.0f};
        const PropertyField* fields[5] = {&translation.entries[0].field, &translation.entries[1].field, &rotation,
                                          &scale.entries[0].field, &scale.entries[1].field};
        const char* labels[5] = {"X", "Y", "Rotation", "X", "Y"};
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(fields[i]->label, labels[i]);
            *static_cast<float*>(fields[i]->value) = written[i];
        }
        // Only x and y have fields here, so z is left out of the comparison.
        EXPECT_EQ(glm::vec2(c.values->GetTranslation()), glm::vec2(12.0f, -7.0f));
        EXPECT_EQ(c.values->GetRotation(), 0.5f);
        EXPECT_EQ(glm::vec2(c.values->GetScale()), glm::vec2(3.0f, 4.0f));
    }
    C_PreviousTransform previous;
    const PropertyGroup empty = previous.BuildPropertyGroup();
    // Even without fields the group has a name, taken from the component's type name.
    EXPECT_EQ(empty.name, C_PreviousTransform::TypeName());
    EXPECT_TRUE(empty.entries.empty());
}
