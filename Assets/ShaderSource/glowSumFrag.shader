#version 330 core
// Bloom glow sum, at half the window's size: the fine glow (blurred at this size, so each pixel
// reads its own texel) plus the medium and wide glows (a quarter and an eighth of the window),
// stretched by the linear filter. Each glow's coordinates are held inside its region's outer
// texel centres (the bounds: low x, y, high x, y), so its edge texels repeat past its edge as a
// buffer of its own would. The combine then stretches this one sum over the window.
in vec2 FineCoord;
in vec2 MediumCoord;
in vec2 WideCoord;
out vec4 FragColor;

uniform sampler2D fineGlow;
uniform sampler2D mediumGlow;
uniform sampler2D wideGlow;
uniform vec4 fineBounds;
uniform vec4 mediumBounds;
uniform vec4 wideBounds;

void main()
{
    vec3 glow = texture(fineGlow, clamp(FineCoord, fineBounds.xy, fineBounds.zw)).rgb +
                texture(mediumGlow, clamp(MediumCoord, mediumBounds.xy, mediumBounds.zw)).rgb +
                texture(wideGlow, clamp(WideCoord, wideBounds.xy, wideBounds.zw)).rgb;
    FragColor = vec4(glow, 1.0);
}
