#version 330 core
out vec4 FragColor;

uniform sampler2D ourTexture;
uniform vec4 color;
// sourceWeight: a layer drawn straight onto the composite weighs its pixels as its own blend
// function would have on the layer's empty off-screen buffer, (x + y * alpha); (1, 0) leaves them
// as they are.
uniform vec2 sourceWeight;
// Window pixel (x, y, 1) to texture coordinates (u, v, 1): each pixel reads the texture where the
// sprite's mapping puts it, whatever triangles cover it, so a sprite drawn in pieces shows the
// pixels of the sprite drawn whole.
uniform mat3 pixelToTexture;

void main()
{
    vec2 uv = (pixelToTexture * vec3(gl_FragCoord.xy, 1.0)).xy;
    vec4 colour = texture(ourTexture, uv) * color;
    FragColor = colour * (sourceWeight.x + sourceWeight.y * colour.a);
}
