// What a skeleton hands the renderer to draw one slot: the page texture, the slot's blend mode
// and a triangle list of vertices in skeleton space (already scaled and offset to world units;
// the skeleton's model matrix is applied on the GPU).
#pragma once

#include <vector>

struct TextureData;

struct SkeletonVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// Blend modes of GraphicsSystem::SetBlendMode that slots use.
enum SkeletonBlendMode : int
{
    kBlendNormal = 2,
    kBlendAdditive = 3,
    kBlendMultiply = 4,
    kBlendScreen = 5,
};

struct SkeletonSlotDraw
{
    const TextureData* texture = nullptr;
    int blendMode = kBlendNormal;
    std::vector<SkeletonVertex> vertices;  // three per triangle
};
