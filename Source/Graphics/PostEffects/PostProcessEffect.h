// One full-screen effect of a layer's chain. An effect reads chain buffer `current`, writes the
// buffers after it and advances `current` by its pass count. The caller has bound the quad mesh,
// set the layer's blend function and activated texture unit 0.
#pragma once

class FramebufferSet;
class Shader;

class PostProcessEffect
{
public:
    // Off, intensity 1.
    explicit PostProcessEffect(Shader* shader) : m_shader(shader) {}
    PostProcessEffect(const PostProcessEffect&) = delete;
    PostProcessEffect& operator=(const PostProcessEffect&) = delete;
    virtual ~PostProcessEffect() = default;

    virtual void Apply(FramebufferSet& buffers, int& current) = 0;
    // How many chain buffers past the current one the effect writes.
    virtual int PassCount() const = 0;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    float GetIntensity() const { return m_intensity; }
    void SetIntensity(float value) { m_intensity = value; }

protected:
    // On, with no single shader (the bloom holds several).
    PostProcessEffect() : m_enabled(true) {}
    // The common pass: bind chain current + 1, use the shader (after SetUniforms), sample chain
    // current, draw the quad, advance current by one.
    void RunSinglePass(FramebufferSet& buffers, int& current);
    virtual void SetUniforms(const Shader& /*shader*/) {}
    static void DrawQuad();

    bool m_enabled = false;
    float m_intensity = 1.0f;
    Shader* m_shader = nullptr;
};
