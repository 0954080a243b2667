/*
 * Gives graphics tests an engine to run on, with or without a GL window, and reads back what the
 * renderer drew. A GLScene opens its hidden window first, then registers an engine through
 * SetEngine, initialises the graphics system on the window's context and starts a state; a
 * StateScene starts a state with neither window nor graphics initialisation. DrawFrame renders the
 * running state's objects into the back buffer, and the pixel readers fetch from there, so a read
 * has to follow a draw.
 */
#include "GraphicsTestSupport.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"

namespace
{
// A screen with nothing but the default camera: at the origin with a viewport of the window
// size, one world unit per pixel.
class SceneState : public GameState
{
public:
    SceneState() : GameState(kStateLevel, new GameStateBaseData(false)) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new SceneState(); }
};
}  // namespace

GraphicsTestEngine::GraphicsTestEngine() : m_engine(std::make_unique<Engine>())
{
    SetEngine(m_engine.get());
}

GraphicsTestEngine::~GraphicsTestEngine()
{
    // The engine is destroyed while still registered, so whatever its destructor runs can still
    // reach it; clearing the pointer first would leave that code with null.
    m_engine.reset();
    SetEngine(nullptr);
}

void StartTestState(Engine& engine, GameState* state)
{
    LoadArchetypeTable(engine.GetArchetypeTable());
    engine.StartGameStates(state != nullptr ? state : new SceneState());
}

StateScene::StateScene()
{
    StartTestState(GetEngine());
}

GameObjectManager& StateScene::Objects()
{
    return GetEngine().GetGameStateManager()->GetGameState()->GetData()->GetObjectManager();
}

GraphicsSystem& GraphicsTestEngine::Graphics()
{
    return m_engine->GetGraphicsSystem();
}

GLScene::Window::Window()
{
    // The window library stays initialised for the whole test program: terminating and
    // initialising it again in one process does not reliably reach the display again.
    static const bool ready = glfwInit() == GLFW_TRUE;
    if (!ready)
        throw std::runtime_error("no display for the GL tests (set DISPLAY)");
    // Hints apply to windows created after them. The alpha bits give the window an alpha channel
    // to read back.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    handle = glfwCreateWindow(kTestWindowWidth, kTestWindowHeight, "graphics test", nullptr, nullptr);
    if (handle == nullptr)
        throw std::runtime_error("no GL 3.3 core context for the GL tests");
    glfwMakeContextCurrent(handle);
    // GLEW needs the context made current above, and the flag helps it load entry points under a
    // core profile. Its start-up can leave a GL error behind, which glGetError takes away.
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError();
}

GLScene::Window::~Window()
{
    if (handle != nullptr)
        glfwDestroyWindow(handle);
}

GLScene::GLScene(GameState* firstState)
{
    // Frees the given state if Initialize throws; release() then hands it on.
    std::unique_ptr<GameState> first(firstState);
    Graphics().Initialize();
    StartTestState(GetEngine(), first.release());
}

GLScene::~GLScene() = default;

GameObject* GLScene::AddSprite(const std::string& texture, int layer, glm::vec2 centre, glm::vec2 size,
                               glm::vec4 color)
{
    GameObject* object = CreateObject("Sprite", 2, Transformation(centre, 0.0f, size));
    if (texture.empty())
        object->AddComponent(new SpriteComponent(layer, color, "Default"));
    else
        object->AddComponent(new SpriteComponent(texture, layer, color, "Default"));
    return object;
}

GameObject* GLScene::AddRectangle(int layer, glm::vec2 centre, glm::vec2 size, glm::vec4 color)
{
    return AddSprite("", layer, centre, size, color);
}

void GLScene::DrawFrame()
{
    Graphics().Update();
    Graphics().Render();
    // Waits until the GL has carried out the frame. No swap follows, because a swap leaves the
    // back buffer's contents undefined.
    glFinish();
}

Rgba GLScene::Pixel(int x, int y) const
{
    unsigned char p[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

Rgba GLScene::PixelAt(glm::vec2 world) const
{
    // The origin maps to (640, 360), and fractions are cut toward zero: (-100.5, 20) reads (540,
    // 380). The camera's position is not consulted, so this holds for a camera at the origin.
    return Pixel(kTestWindowWidth / 2 + static_cast<int>(world.x), kTestWindowHeight / 2 + static_cast<int>(world.y));
}

std::vector<uint8_t> GLScene::ReadWindow() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kTestWindowWidth) * kTestWindowHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows arrive bottom first while WriteImage takes them top first, so a picture written
    // straight from this buffer is upside down.
    glReadPixels(0, 0, kTestWindowWidth, kTestWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void WriteImage(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    const int ok = jpeg ? stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), 100)
                        : stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
    if (!ok)
        throw std::runtime_error("could not write " + path);
}

bool Near(const Rgba& pixel, int r, int g, int b, int tolerance)
{
    // Alpha is ignored. The limit is inclusive: at tolerance 8, 247 matches 255 and 246 does not.
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance && std::abs(pixel.b - b) <= tolerance;
}

ScopedArtFolder::ScopedArtFolder(const std::string& name) : m_name(name)
{
    // Clears what an interrupted run left behind. The name must not be empty, or this removes the
    // whole of "Assets/Art/".
    std::filesystem::remove_all("Assets/Art/" + m_name);
    std::filesystem::create_directories("Assets/Art/" + m_name);
}

ScopedArtFolder::~ScopedArtFolder()
{
    std::filesystem::remove_all("Assets/Art/" + m_name);
}

std::string ScopedArtFolder::Path(const std::string& file) const
{
    return "Assets/Art/" + m_name + "/" + file;
}
