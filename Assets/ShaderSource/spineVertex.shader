#version 330 core
// Skeleton slots: vertices in skeleton space, placed by the owner's model matrix.
layout (location = 0) in vec2 aPos;
layout (location = 1) in vec4 aColor;
layout (location = 2) in vec2 aTexCoord;

uniform mat3 cameraTransform;
uniform mat3 transform;

out vec4 VertexColor;
out vec2 TexCoord;

void main()
{
    vec3 position = cameraTransform * transform * vec3(aPos, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
    VertexColor = aColor;
    TexCoord = aTexCoord;
}
