#version 330 core
// Textured sprites of the world layers. v = 0 on the quad's top edge shows the image's first row
// at the top.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

uniform mat3 cameraTransform;
uniform mat3 transform;
// The texture's visible box (u0, v0, u1, v1): the quad shrinks to the part of the picture that is
// not fully transparent, so no pixel is shaded for nothing.
uniform vec4 textureBox;

void main()
{
    vec2 uv = mix(textureBox.xy, textureBox.zw, aTexCoord);
    vec3 position = cameraTransform * transform * vec3(uv.x - 0.5, 0.5 - uv.y, 1.0);
    gl_Position = vec4(position.xy, 0.0, 1.0);
}
