#version 330 core
// Bloom combine, straight into the window: the composited scene plus its three glows (a fine, a
// medium and a wide blur of the bright pass), each a region of a glow buffer at a fraction of the
// window's size, stretched back by the linear filter. The sum is opaque, as the glows are.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D scene;
uniform sampler2D fineGlow;
uniform sampler2D mediumGlow;
uniform sampler2D wideGlow;
// Origin and size of each glow in its buffer's texture coordinates.
uniform vec4 fineRegion;
uniform vec4 mediumRegion;
uniform vec4 wideRegion;

// The glow under this pixel, its edge texels repeated past its edge as a buffer of its own would.
vec3 Glow(sampler2D glows, vec4 region)
{
    vec2 halfTexel = 0.5 / vec2(textureSize(glows, 0));
    vec2 uv = clamp(region.xy + TexCoord * region.zw, region.xy + halfTexel, region.xy + region.zw - halfTexel);
    return texture(glows, uv).rgb;
}

void main()
{
    vec3 colour = texture(scene, TexCoord).rgb + Glow(fineGlow, fineRegion) + Glow(mediumGlow, mediumRegion) +
                  Glow(wideGlow, wideRegion);
    FragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
