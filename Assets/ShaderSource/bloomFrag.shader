#version 330 core
// Bloom combine, straight into the window: the composited scene plus its three glows (a fine, a
// medium and a wide blur of the bright pass), each a region of a glow buffer at a fraction of the
// window's size, stretched back by the linear filter. Each glow's coordinates are held inside its
// region's outer texel centres (the bounds: low x, y, high x, y), so its edge texels repeat past
// its edge as a buffer of its own would. The sum is opaque, as the glows are.
in vec2 TexCoord;
in vec2 FineCoord;
in vec2 MediumCoord;
in vec2 WideCoord;
out vec4 FragColor;

uniform sampler2D scene;
uniform sampler2D fineGlow;
uniform sampler2D mediumGlow;
uniform sampler2D wideGlow;
uniform vec4 fineBounds;
uniform vec4 mediumBounds;
uniform vec4 wideBounds;

void main()
{
    vec3 colour = texture(scene, TexCoord).rgb + texture(fineGlow, clamp(FineCoord, fineBounds.xy, fineBounds.zw)).rgb +
                  texture(mediumGlow, clamp(MediumCoord, mediumBounds.xy, mediumBounds.zw)).rgb +
                  texture(wideGlow, clamp(WideCoord, wideBounds.xy, wideBounds.zw)).rgb;
    FragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
