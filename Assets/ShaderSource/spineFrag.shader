#version 330 core
in vec4 VertexColor;
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D ourTexture;
// sourceWeight: a layer drawn straight onto the composite weighs its pixels as its own blend
// function would have on the layer's empty off-screen buffer, (x + y * alpha); (1, 0) leaves them
// as they are.
uniform vec2 sourceWeight;

void main()
{
    vec4 colour = texture(ourTexture, TexCoord) * VertexColor;
    FragColor = colour * (sourceWeight.x + sourceWeight.y * colour.a);
}
