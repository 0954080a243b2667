// Helpers for the graphics tests: an engine made current for one test, and for the GL tests a
// hidden 1280 x 720 window with a GL 3.3 core context, the engine's graphics system initialised
// on it, a state whose camera shows one world unit per pixel centred on the origin, objects
// with sprites, and pixels read back from the frame the renderer drew.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Engine.h"

class GameObject;
class GameState;
class GraphicsSystem;
struct GLFWwindow;

// The window the GL tests draw into; the engine's default window size, so the renderer's
// buffers and the window agree.
constexpr int kTestWindowWidth = 1280;
constexpr int kTestWindowHeight = 720;

// An engine without a window, current for the test's length.
class GraphicsTestEngine
{
public:
    GraphicsTestEngine();
    ~GraphicsTestEngine();
    GraphicsTestEngine(const GraphicsTestEngine&) = delete;
    GraphicsTestEngine& operator=(const GraphicsTestEngine&) = delete;

    Engine& Get() { return *m_engine; }
    GraphicsSystem& Graphics();

private:
    std::unique_ptr<Engine> m_engine;
};

class GameObjectManager;

// An engine with its archetypes and a current state (a level with the default camera), without
// a window.
class StateScene
{
public:
    StateScene();
    Engine& GetEngine() { return m_engine.Get(); }
    GraphicsSystem& Graphics() { return m_engine.Graphics(); }
    GameObjectManager& Objects();

private:
    GraphicsTestEngine m_engine;
};

// Starts the test state (a level with nothing but the default camera) on an engine, or the
// given state instead.
void StartTestState(Engine& engine, GameState* state = nullptr);

struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// A scene for the GL tests: the engine's archetypes loaded and a current state with the default
// camera; objects it makes belong to that state.
class GLScene
{
public:
    // The test state with its default camera, or the given first state (owned by the engine).
    explicit GLScene(GameState* firstState = nullptr);
    ~GLScene();
    GLScene(const GLScene&) = delete;
    GLScene& operator=(const GLScene&) = delete;

    Engine& GetEngine() { return m_engine.Get(); }
    GraphicsSystem& Graphics() { return m_engine.Graphics(); }

    // An initialised object at (x, y) in world units (pixels from the window centre, y up) of
    // the given width and height, with a textured sprite (or a rectangle when texture is empty).
    GameObject* AddSprite(const std::string& texture, int layer, glm::vec2 centre, glm::vec2 size,
                          glm::vec4 color = {1.0f, 1.0f, 1.0f, 1.0f});
    GameObject* AddRectangle(int layer, glm::vec2 centre, glm::vec2 size, glm::vec4 color);

    // Graphics update and render; the frame stays in the back buffer for reading.
    void DrawFrame();
    // Window pixel, x from the left and y from the bottom.
    Rgba Pixel(int x, int y) const;
    // The pixel under a world position.
    Rgba PixelAt(glm::vec2 world) const;
    // The whole window, rows bottom first, RGBA.
    std::vector<uint8_t> ReadWindow() const;

private:
    // Opened before the engine and closed after it, so the renderer frees its GPU objects while
    // the context is still there.
    struct Window
    {
        Window();
        ~Window();
        GLFWwindow* handle = nullptr;
    };

    Window m_window;
    GraphicsTestEngine m_engine;
};

// A folder of test pictures under the run folder's "Assets/Art/", removed at the end.
class ScopedArtFolder
{
public:
    explicit ScopedArtFolder(const std::string& name);
    ~ScopedArtFolder();
    ScopedArtFolder(const ScopedArtFolder&) = delete;
    ScopedArtFolder& operator=(const ScopedArtFolder&) = delete;

    const std::string& Name() const { return m_name; }
    // The path of a file in the folder.
    std::string Path(const std::string& file) const;

private:
    std::string m_name;
};

// Writes a PNG (4 channels) or, for a ".jpg" name, a JPEG; pixels are rows top first.
void WriteImage(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels);
// Whether two colour values agree within tolerance.
bool Near(const Rgba& pixel, int r, int g, int b, int tolerance = 8);
