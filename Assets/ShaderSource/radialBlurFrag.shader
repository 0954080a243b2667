#version 330 core
// Blurs along lines from a centre, for speed and impact moments.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;
uniform vec2 center;
uniform float strength;

void main()
{
    vec2 direction = TexCoord - center;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 10; ++i)
        sum += texture(image, TexCoord - direction * strength * float(i) / 10.0);
    FragColor = sum / 10.0;
}
