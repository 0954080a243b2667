#version 330 core
// The bloom combine over the whole window: texture coordinates from the position.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

out vec2 TexCoord;

void main()
{
    gl_Position = vec4(aPos.xy * 2.0, 0.0, 1.0);
    TexCoord = aPos.xy + 0.5;
}
