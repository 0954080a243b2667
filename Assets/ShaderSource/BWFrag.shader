#version 330 core
// Fades the layer to its luminance; intensity 1 gives pure grey (red = green = blue).
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D screenTexture;
uniform float intensity;

void main()
{
    vec4 colour = texture(screenTexture, TexCoord);
    float grey = dot(colour.rgb, vec3(0.2126, 0.7152, 0.0722));
    FragColor = vec4(mix(colour.rgb, vec3(grey), clamp(intensity, 0.0, 1.0)), colour.a);
}
