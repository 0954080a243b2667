#version 330 core
// Copies a window-sized texture over the window-sized target, pixel for pixel: the layer
// composite and the final present. Each pixel reads its own texel, which the linear filter gave
// at texel centres too, without the filter's cost.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D ourTexture;

void main()
{
    FragColor = texelFetch(ourTexture, ivec2(gl_FragCoord.xy), 0);
}
