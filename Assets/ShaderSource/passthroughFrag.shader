#version 330 core
out vec4 FragColor;

uniform sampler2D ourTexture;
uniform vec4 color;
// Window pixel (x, y, 1) to texture coordinates (u, v, 1): each pixel reads the texture where the
// sprite's mapping puts it, so the visible box shows the pixels of the whole quad.
uniform mat3 pixelToTexture;

void main()
{
    FragColor = texture(ourTexture, (pixelToTexture * vec3(gl_FragCoord.xy, 1.0)).xy) * color;
}
