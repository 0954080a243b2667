#version 330 core
// Textured sprites of the world layers. v = 0 on the quad's top edge shows the image's first row
// at the top.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

uniform mat3 cameraTransform;
uniform mat3 transform;

out vec2 TexCoord;

void main()
{
    vec3 position = cameraTransform * transform * vec3(aPos.xy, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
    TexCoord = aTexCoord;
}
