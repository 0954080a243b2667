// The renderer: sixteen numbered render layers, the post-process chain of each, and the GUI.
//
// Layers 0 to 13 are world layers, drawn through the current state's camera and composited one
// over the other; a layer with effects is drawn into an off-screen buffer and run through them
// first, one without is drawn straight onto the composite. The optional bloom then runs over the
// whole composite, which is shown in the window. Layers 14 and 15 are
// screen-space layers drawn straight to the window afterwards (a sprite's matrix maps the unit
// quad to normalised device coordinates, -1 to 1 across the window), and the GUI comes last.
//
// Other code files drawables through CreateSprite / CreateRectangle (sprites and rectangles,
// owned here until RemoveSprite), AddSpineObject (skeletons, owned by their creators) and the
// per-layer particle pools, and
// switches screen effects only through the effect-control operations. The constructor makes no
// GL call: everything on the GPU is built by Initialize once a context exists.
#pragma once

#include <deque>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Core/System.h"
#include "Engine/Core/Tracer.h"
#include "Graphics/OcclusionCulling.h"
#include "Graphics/Skeleton/SkeletonDraw.h"

class CameraComponent;
class FramebufferSet;
class ParticleLayerSet;
class PostProcessStack;
class QuadMesh;
class RenderSprite;
class ShaderArray;
class SpineObject;
class TextureLoader;
class TransformComponent;
class VertexBatch;
class PointBatch;
class StripBatch;

class GraphicsSystem : public System
{
public:
    class NoCameraObjectFound : public Tracer::Exception
    {
    public:
        NoCameraObjectFound() : Tracer::Exception("No camera object found") {}
    };
    class NoCameraComponentFound : public Tracer::Exception
    {
    public:
        NoCameraComponentFound() : Tracer::Exception("No camera component found") {}
    };

    static constexpr int kLayerCount = 16;
    static constexpr int kFirstScreenLayer = 14;
    // The layer argument of the effect controls that means "every layer".
    static constexpr int kAllLayers = 17;

    // Effects of every layer's chain, in the order they are applied.
    enum EffectId : int
    {
        kEffectBlackAndWhite = 0,
        kEffectVignette = 1,
        kEffectTapeRewind = 2,
        kEffectVortex = 3,
    };

    GraphicsSystem();
    ~GraphicsSystem() override;

    // Textures, shaders, buffers and layers; needs a current GL 3.3 context.
    void Initialize() override;
    bool IsInitialized() const { return m_initialized; }
    // Per frame: camera follow, the end-of-level vortex, sprite matrices, skeletons.
    void Update();
    // Draws one frame, the GUI included.
    void Render();
    // Rebuilds the off-screen buffers at the engine's window size.
    void OnWindowResize();
    // After the window was replaced by one whose context shares objects with the old one (made
    // current now): textures, buffers and shaders carry over, but the vertex arrays and
    // framebuffer objects are rebuilt here, and the context's own state is set again.
    void RecreateContextObjects();

    // A textured sprite following the transform, filed under its texture in the layer.
    RenderSprite* CreateSprite(TransformComponent& transform, const std::string& textureName, int layer,
                               const glm::vec4& color);
    // An untextured rectangle following the transform.
    RenderSprite* CreateRectangle(TransformComponent& transform, int layer, const glm::vec4& color);
    // Unfiles and deletes the sprite, found by its own layer and texture; null does nothing.
    void RemoveSprite(RenderSprite* sprite);
    // Refiles a textured sprite under another texture of its layer.
    void SetSpriteTexture(RenderSprite* sprite, const std::string& textureName);
    // Refiles a sprite (textured or not) into another layer.
    void SetSpriteLayer(RenderSprite* sprite, int layer);
    // Number of sprites and rectangles filed in all layers (leak checks).
    std::size_t GetSpriteCount() const;

    // Empties every layer: nothing filed is drawn any more. Skeletons are only unfiled (their
    // components own and delete them). Sprites stay owned here, set aside until their holder
    // removes them (RemoveSprite deletes them then) or the system goes; a holder that moves or
    // re-textures one files it again. So no holder is left pointing at a freed sprite.
    void ClearLayers();

    // Files a skeleton on a layer; its owner keeps it and removes it before deleting it.
    void AddSpineObject(SpineObject* spine, int layer);
    // Unfiles a skeleton (nothing when null or absent); does not delete it.
    void RemoveSpineObject(SpineObject* spine);
    // Moves a skeleton to another layer's list and stores the layer in it.
    void MoveSpineObject(SpineObject* spine, int layer);

    // A window point in pixels, origin at the top-left corner (as the cursor reports it), to the
    // world position under it through the current camera. Raises NoCameraObjectFound or
    // NoCameraComponentFound when the current state has no usable camera.
    glm::vec2 ScreenToWorld(const glm::vec2& screen) const;

    // Debug drawing: lines queued in world coordinates (multiplied by the camera of the last
    // drawn frame) and drawn over the frame, under the GUI, as line strips. Off unless switched
    // on; while off nothing is queued.
    struct DebugLine
    {
        std::vector<glm::vec3> points;
        glm::vec4 color;
    };
    void SetDebugDrawEnabled(bool on);
    bool IsDebugDrawEnabled() const { return m_debugDraw; }
    void DebugDrawPolyline(const std::vector<glm::vec3>& points, const glm::vec4& color);
    void DebugDrawPoints(const std::vector<glm::vec2>& points, const glm::vec4& color);
    // width sets the GL line width for the following draws.
    void DebugDrawLine(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, float width = 1.0f);
    void DebugDrawLine3D(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    // A horizontal and a vertical line of the half length through the point.
    void DebugDrawCross2D(const glm::vec2& at, float halfLength, const glm::vec4& color);
    void DebugDrawCross(const glm::vec3& at, float halfLength, const glm::vec4& color);
    // A strip of 100 points around the centre.
    void DebugDrawCircle(const glm::vec2& centre, float radius, const glm::vec4& color);
    // Draws and empties the queue (the frame calls it while debug drawing is on).
    void DrawDebug();
    const std::deque<DebugLine>& GetDebugLines() const { return m_debugLines; }

    TextureLoader* GetTextureLoader() { return m_textures.get(); }
    // One particle pool per layer; the layer draw shows each pool's live particles.
    ParticleLayerSet* GetParticleLayers() { return m_particles.get(); }

    // layer kAllLayers applies to all sixteen layers.
    void SetEffectEnabled(int effect, bool on, int layer);
    bool IsEffectEnabled(int effect, int layer) const;
    // Switches the effect the other way on the layer, or on each of the sixteen for kAllLayers.
    void ToggleEffect(int effect, int layer);
    // A non-zero value switches the effect on and sets its intensity; 0 switches it off and keeps
    // the intensity. layer kAllLayers means layers 0 to 14 (the top layer is never touched).
    void SetEffectIntensity(int effect, float value, int layer);
    float GetEffectIntensity(int effect, int layer) const;
    // The bloom of the whole composite (stored in layer 0's chain).
    void SetBloomEnabled(bool on);
    bool IsBloomEnabled() const;
    // Stores a world position as the vortex centre in window pixels (origin bottom left), with
    // the radius; nothing without a camera.
    void SetVortexCenter(float x, float y, float radius);
    // Centre x, y in window pixels and the radius.
    glm::vec3 GetVortexCenter() const { return m_vortexCenter; }

    // On (the default), layers without effects are drawn straight onto the composite; off, every
    // layer takes the off-screen path, as all did before the straight one existed. The pictures
    // agree within a few steps (the comparison test draws both).
    void SetDirectLayers(bool on) { m_directLayers = on; }
    // On (the default), large pictures of layers drawn straight are drawn in strips over their
    // visible rows, leaving out what nearer opaque pictures cover (see OcclusionCulling.h); off,
    // each is one quad over its visible box. The pictures are the same.
    void SetStripDrawing(bool on) { m_stripDrawing = on; }
    // The last frame's plan: what each band of window columns had covered by the end.
    const OcclusionCulling& GetOcclusionCulling() const { return m_culling; }

    // Blend functions of skeleton slots and of the layer passes (see the .cpp for the table).
    static void SetBlendMode(int mode);
    // Prints the name of one pending GL error, if any, to standard output.
    static void PrintGLError();

private:
    struct RenderLayer
    {
        std::unique_ptr<PostProcessStack> stack;
        // Textured sprites by texture name, so each texture is bound once per layer per frame;
        // sorted by name, which fixes the stacking of different textures in one layer.
        std::map<std::string, std::vector<RenderSprite*>> textureGroups;
        std::vector<RenderSprite*> rectangles;
        std::vector<SpineObject*> skeletons;
    };

    CameraComponent* FindCamera() const;
    void UpdateLayerContents(float dt);
    void DrawWorldLayers();
    void DrawLayerStraight(int layer);
    void DrawLayerThroughEffects(int layer);
    // The straight-drawing weight of the rectangle, sprite and skeleton programs.
    void SetSourceWeight(const glm::vec2& weight);
    void DrawLayer(int layer);
    void DrawRectangles(const RenderLayer& layer);
    void DrawTexturedSprites(const RenderLayer& layer, int shaderId, bool withCamera);
    // Plans this frame's strips for the layers drawn straight, nearest first, and uploads them.
    void PlanStrips();
    bool IsDrawnStraight(int layer) const;
    void DrawStrips(const OcclusionCulling::Plan& plan, const glm::vec4& box);
    void DrawSpineObjects(const RenderLayer& layer);
    void DrawSkeletonSlot(const SkeletonSlotDraw& slot, const glm::mat3& model);
    void CompositeLayer(int layer, int resultIndex);
    void PresentComposite();
    void DrawScreenLayers();
    void DrawGui();
    void DrainDebugMessages();
    std::vector<RenderSprite*>& ListOf(RenderSprite* sprite);
    // Takes the sprite out of its list; false when it was not filed there.
    bool Unfile(RenderSprite* sprite);
    static bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    glm::vec4 m_clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_vortexCenter{0.0f, 0.0f, 0.0f};
    std::unique_ptr<QuadMesh> m_quad;
    std::unique_ptr<VertexBatch> m_vertexBatch;
    std::unique_ptr<PointBatch> m_pointBatch;
    std::deque<DebugLine> m_debugLines;
    // Sprites taken out of the layers by ClearLayers, still owned here.
    std::vector<RenderSprite*> m_clearedSprites;
    bool m_debugDraw = false;
    std::unique_ptr<TextureLoader> m_textures;
    std::unique_ptr<ShaderArray> m_shaders;
    std::unique_ptr<FramebufferSet> m_framebuffers;
    std::unique_ptr<ParticleLayerSet> m_particles;
    glm::mat3 m_cameraMatrix{1.0f};
    std::vector<RenderLayer> m_layers;
    // Reused every frame for the slots of one skeleton.
    std::vector<SkeletonSlotDraw> m_slotDraws;
    bool m_directLayers = true;
    bool m_stripDrawing = true;
    std::unique_ptr<StripBatch> m_strips;
    OcclusionCulling m_culling;
    // This frame's strip plans of the sprites drawn in strips, and their vertices.
    std::unordered_map<const RenderSprite*, OcclusionCulling::Plan> m_stripPlans;
    std::vector<OcclusionCulling::Sprite> m_cullSprites;
    std::vector<OcclusionCulling::Plan> m_layerPlans;
    std::vector<float> m_stripVertices;
    // Samples without mipmaps: for pictures drawn magnified, where the filter reads level 0 only.
    uint32_t m_magnifiedSampler = 0;
    // Whether the layer being drawn goes straight onto the composite.
    bool m_drawingStraight = false;
    bool m_initialized = false;
    bool m_hasDebugOutput = false;
};
