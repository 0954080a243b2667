// Design note. The world layers are composited into the accumulation buffer (pair 0's first).
// A layer with effects is drawn into chain buffer 0, run through its effects (each reads one chain
// buffer and writes the next) and composited from the chain buffer that holds the finished image.
// A layer without effects is drawn straight into the accumulation buffer: on a software
// rasteriser a full-screen pass costs as much as a whole layer of sprites, and the off-screen
// buffer, its clear and its composite would change no pixel. To keep the picture, each pixel
// drawn straight is weighted as the layer's own blend function would have weighted it on the
// cleared off-screen buffer (the shaders' "sourceWeight": 1 for the premultiplied layers, its
// alpha for the others) and blended with the composite's function; a pixel covered once per layer
// (or last by an opaque one) comes out exactly as before, and only a pixel where translucent
// drawings of one layer overlap differs, by a few steps. Layers with nothing filed are skipped.
// The accumulation buffer and chain buffer 0 are cleared before use; effect passes and the bloom
// replace their targets outright, so they need no clear. The bloom, or else one pass, then
// draws the accumulation buffer into the window, replacing what was there.
// Before the layers are drawn, the large pictures of the layers drawn straight are planned as
// strips, nearest layer first, leaving out the rows that nearer opaque pictures cover (see
// OcclusionCulling.h); sprites wholly outside the window are not drawn at all.
#include "Graphics/GraphicsSystem.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <iostream>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/Gpu/Framebuffer.h"
#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/GlContext.h"
#include "Graphics/Hud/GuiFrame.h"
#include "Graphics/Particles/ParticleLayerSet.h"
#include "Graphics/PostEffects/PostProcessStack.h"
#include "Graphics/Gpu/QuadMesh.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/Gpu/ShaderArray.h"
#include "Graphics/Skeleton/SkeletonDraw.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/Gpu/PointBatch.h"
#include "Graphics/Gpu/StripBatch.h"
#include "Graphics/Gpu/VertexBatch.h"
#include "Graphics/WinVortexController.h"

namespace
{
// The menu art is needed before any state can show itself.
const char* const kMenuFolder = "Menu";
// The ghost's layer shows its replay in black and white with the tape-rewind look.
constexpr int kGhostLayer = 10;
constexpr float kGhostRewindIntensity = 2.0f;
// World layers below this one blend premultiplied (their art is drawn additively lit).
constexpr int kFirstStraightAlphaLayer = 8;
// The top world layer multiplies what lies below it (shadows, tints).
constexpr int kMultiplyLayer = 13;
// The debug message log is drained this many messages at a time, into a buffer of this size.
constexpr GLuint kDebugMessagesPerFrame = 10;
constexpr GLsizei kDebugLogSize = 2000;

void GLAPIENTRY DebugCallback(GLenum /*source*/, GLenum /*type*/, GLuint /*id*/, GLenum severity,
                              GLsizei /*length*/, const GLchar* message, const void* /*user*/)
{
    if (severity == GL_DEBUG_SEVERITY_HIGH)
        std::cout << "GRAPHICS ERROR: REPORT TO BRANNOC FASTER" << std::endl << message << std::endl;
    else if (severity == GL_DEBUG_SEVERITY_MEDIUM)
        std::cout << "Graphics Warning: Report to Brannoc" << std::endl << message << std::endl;
}

// Nothing is depth or stencil tested, so only colour needs clearing.
void ClearColour()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

// The blend modes of the layer draw (see SetBlendMode).
constexpr int kPremultipliedBlend = 2;
constexpr int kStraightAlphaBlend = 1;

int LayerBlendMode(int layer)
{
    return layer < kFirstStraightAlphaLayer ? kPremultipliedBlend : kStraightAlphaBlend;
}

// What a blend mode makes of a pixel drawn onto a cleared buffer, as a weight (x + y * alpha)
// of the whole pixel: the share drawn straight onto the composite.
glm::vec2 SourceWeight(int blendMode)
{
    switch (blendMode)
    {
    case 2:
    case 5:
        return {1.0f, 0.0f};
    case 4:
        // Multiplies what lies below it in its own layer: nothing, on a cleared buffer.
        return {0.0f, 0.0f};
    default:
        return {0.0f, 1.0f};
    }
}

// The composite's blend of a finished layer: over what lies below, or times it for the
// multiplying layer.
void SetCompositeBlend(int layer)
{
    if (layer == kMultiplyLayer)
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Each effect pass replaces its target with what the layer's blend would leave on a cleared buffer.
void SetEffectPassBlend(int layer)
{
    glBlendFunc(LayerBlendMode(layer) == kPremultipliedBlend ? GL_ONE : GL_SRC_ALPHA, GL_ZERO);
}

// The inverse of a world sprite's mapping from texture coordinates (u, v) to window pixels: the
// unit quad's point (u - 0.5, 0.5 - v) through the camera and model to normalised device
// coordinates, then to the window's pixels.
glm::mat3 PixelToTexture(const glm::mat3& cameraAndModel)
{
    const auto [width, height] = GetEngine()->GetWindowSize();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const glm::mat3 toQuad(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, -0.5f, 0.5f, 1.0f);
    const glm::mat3 toPixels(0.5f * w, 0.0f, 0.0f, 0.0f, 0.5f * h, 0.0f, 0.5f * w, 0.5f * h, 1.0f);
    return glm::inverse(toPixels * cameraAndModel * toQuad);
}

// Whether any of the unit quad, through the camera and model, lies inside the window: quads
// wholly outside it give no pixel, and a level files hundreds of tiles of which a few dozen show.
bool IsOnScreen(const glm::mat3& cameraAndModel)
{
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f)})
    {
        const glm::vec3 p = cameraAndModel * glm::vec3(corner, 1.0f);
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    return high.x >= -1.0f && low.x <= 1.0f && high.y >= -1.0f && low.y <= 1.0f;
}

bool HasDebugOutput()
{
    return (GLEW_KHR_debug || GLEW_ARB_debug_output) && glDebugMessageCallback != nullptr &&
           glGetDebugMessageLog != nullptr;
}
}  // namespace

GraphicsSystem::GraphicsSystem()
    : m_quad(std::make_unique<QuadMesh>(1)),
      m_vertexBatch(std::make_unique<VertexBatch>()),
      m_pointBatch(std::make_unique<PointBatch>()),
      m_shaders(std::make_unique<ShaderArray>()),
      m_framebuffers(std::make_unique<FramebufferSet>()),
      m_particles(std::make_unique<ParticleLayerSet>()),
      m_strips(std::make_unique<StripBatch>())
{
    // The layers and their effect switches exist from the start (no GL is needed for them), so
    // sprites can be filed before the window opens; Initialize builds their GPU side.
    m_layers.resize(kLayerCount);
    for (RenderLayer& layer : m_layers)
        layer.stack = std::make_unique<PostProcessStack>(m_framebuffers.get(), m_shaders.get());
}

GraphicsSystem::~GraphicsSystem()
{
    for (RenderLayer& layer : m_layers)
    {
        for (auto& group : layer.textureGroups)
            for (RenderSprite* sprite : group.second)
                delete sprite;
        for (RenderSprite* sprite : layer.rectangles)
            delete sprite;
    }
    for (RenderSprite* sprite : m_clearedSprites)
        delete sprite;
    if (m_magnifiedSampler != 0 && HasCurrentGLContext())
        glDeleteSamplers(1, &m_magnifiedSampler);
}

void GraphicsSystem::Initialize()
{
    m_textures = std::make_unique<TextureLoader>();
    m_textures->LoadFolder(kMenuFolder);
    m_shaders->LoadShaders();

    PrintGLError();
    GetEngine()->GetTracer() << "GL INVALID ENUM on startup is expected. Any GL error past this point report to Brannoc"
                             << std::endl;

    m_quad->Upload();
    m_vertexBatch->Setup();
    m_pointBatch->Setup();
    m_strips->Setup();
    glGenSamplers(1, &m_magnifiedSampler);
    glSamplerParameteri(m_magnifiedSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_magnifiedSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(m_magnifiedSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_magnifiedSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    for (RenderLayer& layer : m_layers)
        layer.stack->ResetAll();
    PostProcessStack& ghost = *m_layers[kGhostLayer].stack;
    ghost.SetEnabled(kEffectBlackAndWhite, true);
    ghost.SetEnabled(kEffectTapeRewind, true);
    ghost.SetIntensity(kEffectBlackAndWhite, 1.0f);
    ghost.SetIntensity(kEffectTapeRewind, kGhostRewindIntensity);

    const auto [width, height] = GetEngine()->GetWindowSize();
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    m_framebuffers->Build(m_layers[0].stack->FramebufferCount());
    m_vortexCenter = {0.0f, 0.0f, 0.0f};

    // Debug output is an extension on a 3.3 context; without it the calls are skipped.
    m_hasDebugOutput = HasDebugOutput();
    if (m_hasDebugOutput)
    {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(DebugCallback, nullptr);
    }
    m_layers[0].stack->SetBloomEnabled(false);
    m_initialized = true;
}

CameraComponent* GraphicsSystem::FindCamera() const
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    GameObject* camera = states != nullptr ? states->GetCamera() : nullptr;
    if (camera == nullptr || !camera->HasComponent<CameraComponent>("Default"))
        return nullptr;
    return camera->GetComponent<CameraComponent>("Default");
}

void GraphicsSystem::Update()
{
    if (!m_initialized)
        return;
    const float dt = GetEngine()->GetFrameTime();
    CameraComponent* camera = FindCamera();
    if (camera == nullptr)
        return;
    camera->FollowUpdate();
    WinVortexController::Instance().Update(dt);
    UpdateLayerContents(dt);
}

void GraphicsSystem::UpdateLayerContents(float dt)
{
    // Skeletons play backwards while an overlay (pause, time stop) is up.
    GameStateManager* states = GetEngine()->GetGameStateManager();
    const float direction = states != nullptr && states->IsPaused() ? -1.0f : 1.0f;
    for (RenderLayer& layer : m_layers)
    {
        for (auto& group : layer.textureGroups)
            for (RenderSprite* sprite : group.second)
                if (sprite->IsVisible())
                    sprite->UpdateMatrix();
        for (RenderSprite* sprite : layer.rectangles)
            if (sprite->IsVisible())
                sprite->UpdateMatrix();
        for (SpineObject* spine : layer.skeletons)
            if (spine->IsActive())
                spine->Update(dt * spine->GetTimeScale() * direction);
    }
}

void GraphicsSystem::Render()
{
    if (!m_initialized)
        return;
    glEnable(GL_BLEND);
    if (m_hasDebugOutput)
        glEnable(GL_DEBUG_OUTPUT);
    m_quad->Bind();
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);

    const CameraComponent* camera = FindCamera();
    if (camera == nullptr)
    {
        Framebuffer::BindDefaultFramebuffer();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The engine began a GUI frame; it must be closed even when nothing is drawn.
        if (IsGuiFrameOpen())
            ImGui::EndFrame();
        return;
    }
    m_cameraMatrix = camera->GetProjection() * camera->GetView();

    DrawWorldLayers();
    PresentComposite();
    DrainDebugMessages();
    PrintGLError();
    DrawScreenLayers();
    if (m_debugDraw)
        DrawDebug();
    DrawGui();
}

void GraphicsSystem::DrawWorldLayers()
{
    // Every layer leaves the accumulation buffer bound for the next.
    PlanStrips();
    m_framebuffers->GetPair(0).Bind();
    ClearColour();
    for (int b = 0; b < kFirstScreenLayer; ++b)
    {
        const RenderLayer& layer = m_layers[b];
        if (layer.textureGroups.empty() && layer.rectangles.empty() && layer.skeletons.empty() &&
            m_particles->GetUsedList(b).empty())
            continue;
        if (IsDrawnStraight(b))
            DrawLayerStraight(b);
        else
            DrawLayerThroughEffects(b);
    }
}

bool GraphicsSystem::IsDrawnStraight(int b) const
{
    return m_directLayers && m_layers[b].stack->GetEnabledCount() == 0;
}

void GraphicsSystem::PlanStrips()
{
    m_stripPlans.clear();
    m_stripVertices.clear();
    if (!m_stripDrawing)
        return;
    const auto [width, height] = GetEngine()->GetWindowSize();
    m_culling.Begin(static_cast<int>(width), static_cast<int>(height));
    std::vector<const RenderSprite*> order;
    for (int b = kFirstScreenLayer - 1; b >= 0; --b)
    {
        const RenderLayer& layer = m_layers[b];
        if (layer.textureGroups.empty() || !IsDrawnStraight(b))
            continue;
        m_cullSprites.clear();
        order.clear();
        for (const auto& group : layer.textureGroups)
        {
            const TextureData& texture = m_textures->GetTexture(group.first);
            if (texture.profile.IsEmpty())
                continue;
            for (const RenderSprite* sprite : group.second)
            {
                if (!sprite->IsVisible())
                    continue;
                OcclusionCulling::Sprite cull;
                cull.profile = &texture.profile;
                cull.transform = m_cameraMatrix * sprite->GetMatrix();
                // The multiplying layer darkens what lies beneath rather than replacing it.
                cull.replaces = sprite->GetColor().a == 1.0f && b != kMultiplyLayer;
                m_cullSprites.push_back(cull);
                order.push_back(sprite);
            }
        }
        m_culling.PlanLayer(m_cullSprites, m_layerPlans, m_stripVertices);
        for (std::size_t i = 0; i < order.size(); ++i)
            if (m_layerPlans[i].strips)
                m_stripPlans[order[i]] = m_layerPlans[i];
    }
    if (!m_stripPlans.empty())
        m_strips->Upload(m_stripVertices);
}

void GraphicsSystem::DrawStrips(const OcclusionCulling::Plan& plan, const glm::vec4& box)
{
    const Shader& shader = m_shaders->Get(ShaderArray::kTexture);
    // The strips carry their own texture coordinates.
    shader.SetVec4("textureBox", {0.0f, 0.0f, 1.0f, 1.0f});
    if (plan.magnified)
        glBindSampler(0, m_magnifiedSampler);
    m_strips->Bind();
    glDisable(GL_BLEND);
    StripBatch::Draw(plan.first, plan.opaqueCount);
    glEnable(GL_BLEND);
    StripBatch::Draw(plan.first + plan.opaqueCount, plan.blendedCount);
    if (plan.magnified)
        glBindSampler(0, 0);
    m_quad->Bind();
    shader.SetVec4("textureBox", box);
}

void GraphicsSystem::DrawLayerStraight(int b)
{
    SetCompositeBlend(b);
    SetSourceWeight(SourceWeight(LayerBlendMode(b)));
    m_drawingStraight = true;
    DrawLayer(b);
    m_drawingStraight = false;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GraphicsSystem::DrawLayerThroughEffects(int b)
{
    m_framebuffers->GetChain(0).Bind();
    ClearColour();
    SetBlendMode(LayerBlendMode(b));
    SetSourceWeight(SourceWeight(kPremultipliedBlend));
    DrawLayer(b);
    m_quad->Bind();
    glActiveTexture(GL_TEXTURE0);
    SetEffectPassBlend(b);
    const int result = m_layers[b].stack->Apply();
    CompositeLayer(b, result);
}

void GraphicsSystem::SetSourceWeight(const glm::vec2& weight)
{
    for (int id : {ShaderArray::kPrimitive, ShaderArray::kTexture, ShaderArray::kSpine})
    {
        const Shader& shader = m_shaders->Get(id);
        shader.Use();
        shader.SetVec2("sourceWeight", weight);
    }
}

void GraphicsSystem::DrawLayer(int b)
{
    const RenderLayer& layer = m_layers[b];
    DrawRectangles(layer);
    DrawTexturedSprites(layer, ShaderArray::kTexture, true);
    m_particles->DrawLayer(b, m_shaders->Get(ShaderArray::kPrimitive), m_cameraMatrix, *m_quad);
    DrawSpineObjects(layer);
}

void GraphicsSystem::DrawRectangles(const RenderLayer& layer)
{
    if (layer.rectangles.empty())
        return;
    const Shader& shader = m_shaders->Get(ShaderArray::kPrimitive);
    shader.Use();
    shader.SetMat3("cameraTransform", m_cameraMatrix);
    for (const RenderSprite* sprite : layer.rectangles)
    {
        if (!sprite->IsVisible() || !IsOnScreen(m_cameraMatrix * sprite->GetMatrix()))
            continue;
        shader.SetMat3("transform", sprite->GetMatrix());
        shader.SetVec4("color", sprite->GetColor());
        m_quad->Draw();
    }
}

void GraphicsSystem::DrawTexturedSprites(const RenderLayer& layer, int shaderId, bool withCamera)
{
    if (layer.textureGroups.empty())
        return;
    const Shader& shader = m_shaders->Get(shaderId);
    shader.Use();
    if (withCamera)
        shader.SetMat3("cameraTransform", m_cameraMatrix);
    shader.SetInt("ourTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& group : layer.textureGroups)
    {
        const TextureData& texture = m_textures->GetTexture(group.first);
        glBindTexture(GL_TEXTURE_2D, texture.GetId());
        const glm::vec4 box(texture.visibleBox[0], texture.visibleBox[1], texture.visibleBox[2], texture.visibleBox[3]);
        shader.SetVec4("textureBox", box);
        for (const RenderSprite* sprite : group.second)
        {
            if (!sprite->IsVisible())
                continue;
            const glm::mat3 cameraAndModel = withCamera ? m_cameraMatrix * sprite->GetMatrix() : sprite->GetMatrix();
            if (!IsOnScreen(cameraAndModel))
                continue;
            shader.SetMat3("pixelToTexture", PixelToTexture(cameraAndModel));
            shader.SetMat3("transform", sprite->GetMatrix());
            shader.SetVec4("color", sprite->GetColor());
            const auto planned = withCamera && m_drawingStraight ? m_stripPlans.find(sprite) : m_stripPlans.end();
            if (planned != m_stripPlans.end())
                DrawStrips(planned->second, box);
            else
                m_quad->Draw();
        }
    }
}

void GraphicsSystem::DrawSpineObjects(const RenderLayer& layer)
{
    for (SpineObject* spine : layer.skeletons)
    {
        spine->CollectSlotDraws(m_slotDraws);
        const glm::mat3 model = spine->GetModelMatrix();
        for (const SkeletonSlotDraw& slot : m_slotDraws)
            DrawSkeletonSlot(slot, model);
    }
}

void GraphicsSystem::DrawSkeletonSlot(const SkeletonSlotDraw& slot, const glm::mat3& model)
{
    const int count = static_cast<int>(slot.vertices.size());
    // The batch holds one slot at a time; a larger slot would be cut off mid-triangle.
    if (count == 0 || count > VertexBatch::kCapacity)
        return;
    const Shader& shader = m_shaders->Get(ShaderArray::kSpine);
    shader.Use();
    // Drawn straight, the slot keeps the composite's blend and takes its own as a weight.
    if (m_drawingStraight)
        shader.SetVec2("sourceWeight", SourceWeight(slot.blendMode));
    else
        SetBlendMode(slot.blendMode);
    const TextureData& texture = slot.texture != nullptr ? *slot.texture : m_textures->GetTexture(std::string());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.GetId());
    int written = 0;
    for (const SkeletonVertex& v : slot.vertices)
        m_vertexBatch->AddVertex(v.x, v.y, v.u, v.v, v.r, v.g, v.b, v.a, written);
    m_vertexBatch->Upload(0, written);
    shader.SetMat3("cameraTransform", m_cameraMatrix);
    shader.SetMat3("transform", model);
    shader.SetInt("ourTexture", 0);
    glDrawArrays(GL_TRIANGLES, 0, written);
    // Sprites and rectangles of the next layers use the quad again.
    m_quad->Bind();
}

void GraphicsSystem::CompositeLayer(int b, int resultIndex)
{
    m_framebuffers->GetPair(0).Bind();
    SetCompositeBlend(b);
    const Shader& composite = m_shaders->Get(ShaderArray::kComposite);
    composite.Use();
    composite.SetInt("ourTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_framebuffers->GetChain(resultIndex).GetTexture());
    m_quad->Draw();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GraphicsSystem::PresentComposite()
{
    m_quad->Bind();
    PostProcessStack& stack = *m_layers[0].stack;
    if (stack.IsBloomEnabled())
    {
        stack.ApplyBloom(0);
    }
    else
    {
        // The composite blended over the window cleared to transparent black: (rgb x alpha,
        // alpha x alpha), drawn as a replacement so the window needs no clear.
        Framebuffer::BindDefaultFramebuffer();
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
        const Shader& composite = m_shaders->Get(ShaderArray::kComposite);
        composite.Use();
        composite.SetInt("ourTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_framebuffers->GetPair(0).GetTexture());
        m_quad->Draw();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GraphicsSystem::DrainDebugMessages()
{
    if (!m_hasDebugOutput)
        return;
    GLchar log[kDebugLogSize];
    glGetDebugMessageLog(kDebugMessagesPerFrame, kDebugLogSize, nullptr, nullptr, nullptr, nullptr, nullptr, log);
}

void GraphicsSystem::DrawScreenLayers()
{
    m_quad->Bind();
    glActiveTexture(GL_TEXTURE0);
    for (int b = kFirstScreenLayer; b < kLayerCount; ++b)
        DrawTexturedSprites(m_layers[b], ShaderArray::kPassthrough, false);
}

void GraphicsSystem::DrawGui()
{
    if (!IsGuiFrameOpen())
        return;
    GameStateManager* states = GetEngine()->GetGameStateManager();
    ImGui::GetIO().MouseDrawCursor = states != nullptr && states->GetShowCursor();
    ImGui::Render();
    if (ImGui::GetIO().BackendRendererUserData != nullptr)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GraphicsSystem::RecreateContextObjects()
{
    if (!m_initialized)
        return;
    m_quad->RebuildVertexArray();
    m_vertexBatch->RebuildVertexArray();
    m_strips->RebuildVertexArray();
    m_framebuffers->RebuildFramebufferObjects();
    const auto [width, height] = GetEngine()->GetWindowSize();
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    if (m_hasDebugOutput)
    {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(DebugCallback, nullptr);
    }
}

void GraphicsSystem::OnWindowResize()
{
    if (!m_initialized)
        return;
    m_framebuffers->Resize();
}

RenderSprite* GraphicsSystem::CreateSprite(TransformComponent& transform, const std::string& textureName, int layer,
                                           const glm::vec4& color)
{
    auto* sprite = new RenderSprite(layer, true, transform, textureName, color);
    m_layers.at(layer).textureGroups[textureName].push_back(sprite);
    return sprite;
}

RenderSprite* GraphicsSystem::CreateRectangle(TransformComponent& transform, int layer, const glm::vec4& color)
{
    auto* sprite = new RenderSprite(layer, false, transform, std::string(), color);
    m_layers.at(layer).rectangles.push_back(sprite);
    return sprite;
}

std::vector<RenderSprite*>& GraphicsSystem::ListOf(RenderSprite* sprite)
{
    RenderLayer& layer = m_layers.at(sprite->GetLayer());
    return sprite->IsTextured() ? layer.textureGroups[sprite->GetTextureName()] : layer.rectangles;
}

bool GraphicsSystem::Unfile(RenderSprite* sprite)
{
    std::vector<RenderSprite*>& list = ListOf(sprite);
    const auto found = std::find(list.begin(), list.end(), sprite);
    if (found != list.end())
    {
        list.erase(found);
        return true;
    }
    const auto cleared = std::find(m_clearedSprites.begin(), m_clearedSprites.end(), sprite);
    if (cleared == m_clearedSprites.end())
        return false;
    m_clearedSprites.erase(cleared);
    return true;
}

void GraphicsSystem::RemoveSprite(RenderSprite* sprite)
{
    if (sprite == nullptr)
        return;
    // The sprite's own layer and texture say where it is filed; a name kept elsewhere (a restored
    // component's) may no longer match it.
    if (Unfile(sprite))
        delete sprite;
}

void GraphicsSystem::SetSpriteTexture(RenderSprite* sprite, const std::string& textureName)
{
    if (sprite == nullptr || !sprite->IsTextured() || sprite->GetTextureName() == textureName)
        return;
    Unfile(sprite);
    sprite->SetTextureName(textureName);
    ListOf(sprite).push_back(sprite);
}

void GraphicsSystem::SetSpriteLayer(RenderSprite* sprite, int layer)
{
    if (sprite == nullptr || !IsLayer(layer) || sprite->GetLayer() == layer)
        return;
    Unfile(sprite);
    sprite->SetLayer(layer);
    ListOf(sprite).push_back(sprite);
}

std::size_t GraphicsSystem::GetSpriteCount() const
{
    std::size_t count = 0;
    for (const RenderLayer& layer : m_layers)
    {
        for (const auto& group : layer.textureGroups)
            count += group.second.size();
        count += layer.rectangles.size();
    }
    return count + m_clearedSprites.size();
}

void GraphicsSystem::AddSpineObject(SpineObject* spine, int layer)
{
    if (spine != nullptr)
        m_layers.at(layer).skeletons.push_back(spine);
}

void GraphicsSystem::RemoveSpineObject(SpineObject* spine)
{
    if (spine == nullptr)
        return;
    for (RenderLayer& layer : m_layers)
    {
        const auto found = std::find(layer.skeletons.begin(), layer.skeletons.end(), spine);
        if (found != layer.skeletons.end())
        {
            layer.skeletons.erase(found);
            return;
        }
    }
}

void GraphicsSystem::MoveSpineObject(SpineObject* spine, int layer)
{
    if (spine == nullptr || !IsLayer(layer))
        return;
    std::vector<SpineObject*>& target = m_layers[layer].skeletons;
    if (std::find(target.begin(), target.end(), spine) != target.end())
        return;
    RemoveSpineObject(spine);
    target.push_back(spine);
    spine->SetLayer(layer);
}

void GraphicsSystem::SetEffectEnabled(int effect, bool on, int layer)
{
    if (layer == kAllLayers)
    {
        for (RenderLayer& each : m_layers)
            each.stack->SetEnabled(effect, on);
    }
    else if (IsLayer(layer))
    {
        m_layers[layer].stack->SetEnabled(effect, on);
    }
}

glm::vec2 GraphicsSystem::ScreenToWorld(const glm::vec2& screen) const
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    GameObject* cameraObject = states != nullptr ? states->GetCamera() : nullptr;
    if (cameraObject == nullptr)
        throw NoCameraObjectFound();
    if (!cameraObject->HasComponent<CameraComponent>("Default"))
        throw NoCameraComponentFound();
    CameraComponent* camera = cameraObject->GetComponent<CameraComponent>("Default");
    // The matrices follow the camera's position now, not the one of the last drawn frame.
    camera->ComputeMatrices();
    const float windowHeight = static_cast<float>(GetEngine()->GetWindowSize().second);
    const glm::vec3 window(screen.x, windowHeight - screen.y, 1.0f);
    const glm::vec3 world = camera->GetPlacement() * (camera->GetWindowToViewport() * window);
    return {world.x, world.y};
}

void GraphicsSystem::ToggleEffect(int effect, int layer)
{
    if (layer == kAllLayers)
    {
        for (RenderLayer& each : m_layers)
            each.stack->Toggle(effect);
    }
    else if (IsLayer(layer))
    {
        m_layers[layer].stack->Toggle(effect);
    }
}

bool GraphicsSystem::IsEffectEnabled(int effect, int layer) const
{
    return IsLayer(layer) && m_layers[layer].stack->IsEnabled(effect);
}

void GraphicsSystem::SetEffectIntensity(int effect, float value, int layer)
{
    const int first = layer == kAllLayers ? 0 : layer;
    const int last = layer == kAllLayers ? kLayerCount - 2 : layer;
    if (!IsLayer(first) || !IsLayer(last))
        return;
    for (int b = first; b <= last; ++b)
    {
        PostProcessStack& stack = *m_layers[b].stack;
        stack.SetEnabled(effect, value != 0.0f);
        stack.SetIntensity(effect, value);
    }
}

float GraphicsSystem::GetEffectIntensity(int effect, int layer) const
{
    return IsLayer(layer) ? m_layers[layer].stack->GetIntensity(effect) : 0.0f;
}

void GraphicsSystem::SetBloomEnabled(bool on)
{
    m_layers[0].stack->SetBloomEnabled(on);
}

bool GraphicsSystem::IsBloomEnabled() const
{
    return m_layers[0].stack->IsBloomEnabled();
}

void GraphicsSystem::SetVortexCenter(float x, float y, float radius)
{
    const CameraComponent* camera = FindCamera();
    if (camera == nullptr)
        return;
    const glm::vec3 view = camera->GetView() * glm::vec3(x, y, 1.0f);
    const glm::vec3 window = camera->GetViewportToWindow() * view;
    m_vortexCenter = {window.x, window.y, radius};
}

void GraphicsSystem::SetBlendMode(int mode)
{
    switch (mode)
    {
    case 0:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 1:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 3:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 4:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 5:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    default:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        std::cout << "Invalid Enum Set Blend Mode Function" << std::endl;
        break;
    }
}

void GraphicsSystem::PrintGLError()
{
    switch (glGetError())
    {
    case GL_INVALID_ENUM:
        std::cout << "GL_INVALID_ENUM" << std::endl;
        break;
    case GL_INVALID_VALUE:
        std::cout << "GL_INVALID_VALUE" << std::endl;
        break;
    case GL_INVALID_OPERATION:
        std::cout << "GL_INVALID_OPERATION" << std::endl;
        break;
    case GL_OUT_OF_MEMORY:
        std::cout << "GL_OUT_OF_MEMORY" << std::endl;
        break;
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        std::cout << "GL_INVALID_FRAMEBUFFER_OPERATION" << std::endl;
        break;
    default:
        break;
    }
}
