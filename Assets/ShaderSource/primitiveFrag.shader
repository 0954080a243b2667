#version 330 core
out vec4 FragColor;

uniform vec4 color;
// sourceWeight: a layer drawn straight onto the composite weighs its pixels as its own blend
// function would have on the layer's empty off-screen buffer, (x + y * alpha); (1, 0) leaves them
// as they are.
uniform vec2 sourceWeight;

void main()
{
    FragColor = color * (sourceWeight.x + sourceWeight.y * color.a);
}
