#version 330 core
// Darkens towards the corners; a higher intensity pulls the dark edge further in.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D screenTexture;
uniform float intensity;

void main()
{
    vec4 colour = texture(screenTexture, TexCoord);
    float distanceFromCentre = length(TexCoord - 0.5) * 1.41421;
    float shade = 1.0 - smoothstep(0.35, 1.0, distanceFromCentre) * clamp(intensity, 0.0, 2.0) * 0.85;
    FragColor = vec4(colour.rgb * max(shade, 0.0), colour.a);
}
