#include "Graphics/PostEffects/BlurKernel.h"

#include <cstdlib>

namespace
{
// One round of the blur: the centre tap and four on each side, summing to 1.
constexpr std::array<float, BlurKernel::kTaps> kRoundWeights{0.227027f, 0.1945946f, 0.1216216f, 0.054054f,
                                                             0.016216f};
constexpr int kRoundReach = BlurKernel::kTaps - 1;

// The weight of one round's tap at an offset of a texels (0 past the kernel's reach).
float RoundWeight(int a)
{
    return std::abs(a) <= kRoundReach ? kRoundWeights[std::abs(a)] : 0.0f;
}
}  // namespace

BlurKernel BlurKernel::Single()
{
    BlurKernel kernel;
    for (int i = 0; i < kTaps; ++i)
    {
        kernel.offsets[i] = static_cast<float>(i);
        kernel.weights[i] = kRoundWeights[i];
    }
    return kernel;
}

BlurKernel BlurKernel::Folded()
{
    constexpr int kReach = 2 * kRoundReach;
    std::array<float, kReach + 1> folded{};
    for (int n = 0; n <= kReach; ++n)
        for (int b = -kRoundReach; b <= kRoundReach; ++b)
            folded[n] += RoundWeight(n - b) * RoundWeight(b);

    BlurKernel kernel;
    kernel.weights[0] = folded[0];
    for (int i = 1; i < kTaps; ++i)
    {
        const int near = 2 * i - 1;
        const float weight = folded[near] + folded[near + 1];
        kernel.weights[i] = weight;
        kernel.offsets[i] = (near * folded[near] + (near + 1) * folded[near + 1]) / weight;
    }
    // Without the faintest pair, scaled back to a sum of 1.
    kernel.count = kTaps - 1;
    const float kept = 1.0f - 2.0f * kernel.weights[kTaps - 1];
    kernel.weights[kTaps - 1] = 0.0f;
    kernel.offsets[kTaps - 1] = 0.0f;
    for (float& weight : kernel.weights)
        weight /= kept;
    return kernel;
}
