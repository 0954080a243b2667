#version 330 core
// Separable Gaussian blur. Passes into smaller buffers keep the window's viewport, so only part
// of the quad lands in the target: UVsMultiplier scales the coordinates back to the whole source.
// The result is opaque: the glow is added onto the scene and then shown with its own alpha, so a
// blurred (thinned) alpha would all but hide it.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;
uniform float UVsMultiplier;
uniform bool horizontal;

const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
// Taps two texels apart: a wider glow for the same number of samples (the linear filter blends
// the texels in between).
const float kTapSpacing = 2.0;

void main()
{
    vec2 uv = TexCoord * UVsMultiplier;
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 step = (horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y)) * kTapSpacing;
    vec4 sum = texture(image, uv) * kWeights[0];
    for (int i = 1; i < 5; ++i)
    {
        sum += texture(image, uv + step * float(i)) * kWeights[i];
        sum += texture(image, uv - step * float(i)) * kWeights[i];
    }
    FragColor = vec4(sum.rgb, 1.0);
}
