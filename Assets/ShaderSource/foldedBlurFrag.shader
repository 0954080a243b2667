#version 330 core
// One pass of a bloom glow's folded blur along one axis: a centre tap and three mirrored pairs,
// whose offsets (in source texels) and weights are two rounds of the kernel folded into linear
// fetches, without the faintest pair (see BlurKernel.h). The glows share their buffers, so each pass reads its source region only,
// repeating the region's edge texels past its edge. The result is opaque: the glow is added onto
// the scene.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;
uniform bool horizontal;
// Origin and size of the region read, in the source's texture coordinates.
uniform vec4 sourceRegion;
uniform float tapOffsets[4];
uniform float tapWeights[4];

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 axis = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec2 uv = sourceRegion.xy + TexCoord * sourceRegion.zw;
    vec2 low = sourceRegion.xy + 0.5 * texel;
    vec2 high = sourceRegion.xy + sourceRegion.zw - 0.5 * texel;
    vec3 sum = tapWeights[0] * texture(image, uv).rgb;
    for (int i = 1; i < 4; ++i)
    {
        vec2 offset = axis * tapOffsets[i];
        sum += tapWeights[i] * (texture(image, clamp(uv + offset, low, high)).rgb +
                                texture(image, clamp(uv - offset, low, high)).rgb);
    }
    FragColor = vec4(sum, 1.0);
}
