#version 330 core
// A full-screen pass: the unit quad (-0.5 to 0.5) is stretched over the whole target, and the
// texture coordinates come from the position, so framebuffer images keep their orientation.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

out vec2 TexCoord;

void main()
{
    gl_Position = vec4(aPos.xy * 2.0, 0.0, 1.0);
    TexCoord = aPos.xy + 0.5;
}
