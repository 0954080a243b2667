#version 330 core
in vec2 Local;
out vec4 FragColor;

uniform vec4 color;

void main()
{
    float edge = 1.0 - smoothstep(0.35, 0.5, length(Local));
    FragColor = vec4(color.rgb, color.a * edge);
}
