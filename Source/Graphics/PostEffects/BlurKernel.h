// The taps of one bloom blur pass along one axis: a centre tap and four mirrored pairs, so every
// pass samples nine times.
//
// A round of the blur is the 9-tap Gaussian kernel with taps one texel apart. Two rounds one after
// the other along the same axis, both one texel apart, fold into one kernel of 17 taps; where the
// pass reads its source at texel centres, neighbouring taps of that kernel become one linear
// filtered fetch between them (at the weighted mean of their offsets, with their summed weight),
// which leaves the nine fetches of one round and changes no result. The outermost of those
// fetches carries 0.4 % of the folded kernel's weight (a glow's faintest rim, under one step of
// 255); it is left out and the rest scaled to sum to 1, so a folded pass samples seven times
// (the "foldedBlur" program).
#pragma once

#include <array>

struct BlurKernel
{
    static constexpr int kTaps = 5;

    // Offsets in source texels and weights: the centre first, then the pairs, each applied at
    // plus and minus its offset.
    std::array<float, kTaps> offsets{};
    std::array<float, kTaps> weights{};
    // Entries in use: the centre and count - 1 pairs.
    int count = kTaps;

    // One round.
    static BlurKernel Single();
    // Two rounds folded and merged into linear fetches (the source is read at texel centres).
    static BlurKernel Folded();
};
