// The enemies as the player sees them: each kind's skeleton is drawn where the enemy is, and
// follows it when it moves. The camera shows one world unit per pixel, centred on the origin.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AI/FlyPather.h"
#include "AITestSupport.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "PathGraphTestSupport.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A hidden window with a GL 3.3 core context, made before the level's engine and closed after it.
struct HiddenWindow
{
    HiddenWindow()
    {
        static const bool ready = glfwInit() == GLFW_TRUE;
        if (!ready)
            throw std::runtime_error("no display for the GL tests (set DISPLAY)");
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        handle = glfwCreateWindow(kWidth, kHeight, "enemy test", nullptr, nullptr);
        if (handle == nullptr)
            throw std::runtime_error("no GL 3.3 core context for the GL tests");
        glfwMakeContextCurrent(handle);
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
    }
    ~HiddenWindow() { glfwDestroyWindow(handle); }
    GLFWwindow* handle = nullptr;
};

struct DrawnLevel : ::testing::Test
{
    DrawnLevel() : level(AITest::Level::Options{0.0f, true, true}) {}

    std::vector<unsigned char> ReadWindow() const
    {
        glFinish();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Pixels that are not the black clear colour within the square of the given half side around a
    // world point.
    static int CountDrawn(const std::vector<unsigned char>& pixels, glm::vec2 world, int half)
    {
        int count = 0;
        const int cx = kWidth / 2 + static_cast<int>(world.x);
        const int cy = kHeight / 2 + static_cast<int>(world.y);
        for (int y = std::max(cy - half, 0); y < std::min(cy + half, kHeight); ++y)
        {
            for (int x = std::max(cx - half, 0); x < std::min(cx + half, kWidth); ++x)
            {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                if (p[0] > 12 || p[1] > 12 || p[2] > 12)
                    ++count;
            }
        }
        return count;
    }

    HiddenWindow window;
    AITest::Level level;
};
} // namespace

TEST_F(DrawnLevel, EveryKindIsDrawnWhereItStands)
{
    // Static or held in place: turret and Moros stand, the triangle holds its formation, the
    // crawler and the jumper stand on an unseen floor, the fly-pather waits at its start.
    level.AddTile({0.0f, -200.0f}, {1200.0f, 64.0f});
    const std::vector<std::pair<std::string, glm::vec2>> enemies = {
        {"Turret", {-480.0f, -140.0f}}, {"Crawler", {-300.0f, -140.0f}}, {"Moros", {-80.0f, -90.0f}},
        {"TriangleBoiz", {150.0f, 100.0f}}, {"FlyPather", {350.0f, 100.0f}}, {"Jumper", {500.0f, -140.0f}},
    };
    for (const auto& enemy : enemies)
        level.Spawn(enemy.first, enemy.second);
    level.RunFrames(3);
    const std::vector<unsigned char> pixels = ReadWindow();
    for (const auto& enemy : enemies)
    {
        SCOPED_TRACE(enemy.first);
        const glm::vec2 at = AITest::PositionOf(*level.Objects().FindObject(enemy.first));
        EXPECT_GT(CountDrawn(pixels, at, 40), 200);
    }
    // Between them, above the small ones and below the floor: nothing.
    for (const glm::vec2 empty : {glm::vec2(-390.0f, 250.0f), glm::vec2(560.0f, 250.0f), glm::vec2(0.0f, -300.0f),
                                  glm::vec2(-560.0f, 300.0f)})
        EXPECT_EQ(CountDrawn(pixels, empty, 30), 0) << empty.x << "," << empty.y;
}

TEST_F(DrawnLevel, ADrawnEnemyFollowsItsObject)
{
    GameObject* flyer = level.Spawn("FlyPather", {-300.0f, 0.0f});
    DataNode node("FlyPather");
    DataNode data("AIData");
    data.AddLeaf(DataNode("HP", "1"));
    data.AddLeaf(DataNode("MovementSpeed", "400"));
    node.AddChild(data);
    node.AddChild(PathData::BodyData(PathData::FollowPlayerBrain(0),
                                     PathData::Graph({PathData::PlainRecord(-300, 0, {{0, 300, 0}}),
                                                      PathData::PlainRecord(300, 0, {})})));
    flyer->GetComponent<FlyPather>()->Load(node);
    level.RunFrames(2);
    const std::vector<unsigned char> before = ReadWindow();
    const glm::vec2 start = AITest::PositionOf(*flyer);
    EXPECT_GT(CountDrawn(before, start, 40), 200);

    // Across to the other node.
    ASSERT_TRUE(level.RunUntil([&] { return AITest::PositionOf(*flyer).x >= 299.0f; }, 200));
    level.RunFrame();
    const std::vector<unsigned char> after = ReadWindow();
    EXPECT_EQ(CountDrawn(after, start, 40), 0);
    EXPECT_GT(CountDrawn(after, AITest::PositionOf(*flyer), 40), 200);
}
