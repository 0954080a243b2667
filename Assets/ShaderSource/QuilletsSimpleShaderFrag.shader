#version 330 core
// Copies a texture over the whole target: layer composite, final present and bloom combine.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D ourTexture;

void main()
{
    FragColor = texture(ourTexture, TexCoord);
}
