// The effect chain of one render layer: black-and-white, vignette, tape rewind and vortex, applied
// in that order when switched on, and the bloom (used only on layer 0's stack, once per frame,
// over the composite of all world layers).
#pragma once

#include <memory>
#include <vector>

class BloomProcessEffect;
class FramebufferSet;
class PostProcessEffect;
class ShaderArray;

class PostProcessStack
{
public:
    static constexpr int kEffectCount = 4;

    // The four effects off at intensity 1, the bloom on.
    PostProcessStack(FramebufferSet* buffers, ShaderArray* shaders);
    PostProcessStack(const PostProcessStack&) = delete;
    PostProcessStack& operator=(const PostProcessStack&) = delete;
    ~PostProcessStack();

    // Runs the enabled effects from chain buffer 0; returns the chain index of the result. The
    // last effect's target stays bound.
    int Apply();
    // Runs the bloom when it is on: the composite (pair buffer 0) and its glow are drawn into the
    // window's framebuffer, which stays bound. chain is the last layer's result index.
    void ApplyBloom(int chain);

    // Indices outside 0..3 are ignored (reads give off / 0).
    void SetEnabled(int effect, bool on);
    void Toggle(int effect);
    bool IsEnabled(int effect) const;
    // Only an enabled effect takes the value.
    void SetIntensity(int effect, float value);
    float GetIntensity(int effect) const;
    // Every effect and the bloom off, intensity 1.
    void ResetAll();
    // Chain buffers the effects use past buffer 0: 4 x 1 + 4.
    int FramebufferCount() const;
    int GetEnabledCount() const;
    void SetBloomEnabled(bool on);
    bool IsBloomEnabled() const;

private:
    PostProcessEffect* Effect(int effect) const;

    FramebufferSet* m_buffers;
    std::vector<std::unique_ptr<PostProcessEffect>> m_effects;
    std::unique_ptr<BloomProcessEffect> m_bloom;
};
