#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Graphics/PostEffects/BlurKernel.h"

namespace
{
// A row of texels, read as the GPU reads a texture with the linear filter, clamped to the edge.
double Read(const std::vector<double>& row, double position)
{
    const double x = position - 0.5;  // texel centres sit at i + 0.5
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    const auto at = [&row](int k) { return row[std::min<int>(std::max(k, 0), static_cast<int>(row.size()) - 1)]; };
    return at(i) * (1.0 - f) + at(i + 1) * f;
}

// One pass of a kernel over the row, each texel read at its centre.
std::vector<double> Pass(const std::vector<double>& row, const BlurKernel& kernel)
{
    std::vector<double> out(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
    {
        const double centre = i + 0.5;
        double sum = kernel.weights[0] * Read(row, centre);
        for (int t = 1; t < kernel.count; ++t)
            sum += kernel.weights[t] * (Read(row, centre + kernel.offsets[t]) + Read(row, centre - kernel.offsets[t]));
        out[i] = sum;
    }
    return out;
}

double Sum(const BlurKernel& kernel)
{
    double sum = kernel.weights[0];
    for (int t = 1; t < kernel.count; ++t)
        sum += 2.0 * kernel.weights[t];
    return sum;
}
}  // namespace

// The folded kernel's seven linear fetches give what two rounds of the single kernel give, away
// from the row's ends (where clamping each round differs from clamping once), but for the
// faintest pair it leaves out: within 0.4 % of the row's range (a step of 255 is 0.39 %).
TEST(BlurKernel, FoldedKernelEqualsTwoRoundsOfTheSingleOneBarItsFaintestPair)
{
    std::vector<double> row;
    unsigned seed = 12345;
    for (int i = 0; i < 64; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        row.push_back(((seed >> 16) & 0xff) / 255.0);
    }
    const std::vector<double> twice = Pass(Pass(row, BlurKernel::Single()), BlurKernel::Single());
    const std::vector<double> folded = Pass(row, BlurKernel::Folded());
    for (std::size_t i = 8; i + 8 < row.size(); ++i)
        EXPECT_NEAR(folded[i], twice[i], 0.004) << "texel " << i;

    EXPECT_NEAR(Sum(BlurKernel::Single()), 1.0, 1e-5);
    EXPECT_NEAR(Sum(BlurKernel::Folded()), 1.0, 1e-5);
    // The merged fetches lie between the two taps they replace.
    EXPECT_EQ(BlurKernel::Folded().count, BlurKernel::kTaps - 1);
    for (int t = 1; t < BlurKernel::Folded().count; ++t)
    {
        EXPECT_GT(BlurKernel::Folded().offsets[t], 2.0 * t - 1.0);
        EXPECT_LT(BlurKernel::Folded().offsets[t], 2.0 * t);
    }
}
