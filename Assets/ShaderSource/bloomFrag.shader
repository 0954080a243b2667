#version 330 core
// Adds a blurred bright image onto a scene with a soft tone curve.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D scene;
uniform sampler2D bloomBlur;

void main()
{
    vec3 colour = texture(scene, TexCoord).rgb + texture(bloomBlur, TexCoord).rgb;
    FragColor = vec4(vec3(1.0) - exp(-colour), 1.0);
}
