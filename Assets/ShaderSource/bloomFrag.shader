#version 330 core
// Bloom combine, straight into the window: the composited scene (the window's own size, so each
// pixel reads its own texel) plus the sum of its glows, a half-size buffer stretched back by the
// linear filter. The sum is opaque, as the glows are, and held at white.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D scene;
uniform sampler2D glow;

void main()
{
    vec3 colour = texelFetch(scene, ivec2(gl_FragCoord.xy), 0).rgb + texture(glow, TexCoord).rgb;
    FragColor = vec4(min(colour, vec3(1.0)), 1.0);
}
