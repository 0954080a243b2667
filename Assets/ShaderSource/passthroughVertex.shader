#version 330 core
// Screen-space sprites: the model matrix maps the unit quad straight to normalised device
// coordinates, with no camera.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

uniform mat3 transform;

out vec2 TexCoord;

void main()
{
    vec3 position = transform * vec3(aPos.xy, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
    TexCoord = aTexCoord;
}
