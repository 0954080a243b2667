#version 330 core
// Bloom bright pass: keeps what is brighter than the threshold, scaled by how far above it is.
// Three blurred copies are added back onto the scene, so each carries a third of the glow.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;

const float kThreshold = 0.7;
const float kGlowShare = 0.3;

void main()
{
    vec4 scene = texture(image, TexCoord);
    float brightness = max(scene.r, max(scene.g, scene.b));
    float keep = smoothstep(kThreshold, 1.0, brightness);
    FragColor = vec4(scene.rgb * keep * kGlowShare, scene.a * keep);
}
