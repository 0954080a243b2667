#version 330 core
// Particles: the unit quad through the model and camera matrices, faded to a round dot.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

uniform mat3 cameraTransform;
uniform mat3 transform;

out vec2 Local;

void main()
{
    vec3 position = cameraTransform * transform * vec3(aPos.xy, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
    Local = aPos.xy;
}
