#version 330 core
// Bloom bright pass: keeps what is brighter than the threshold, scaled by how far above it is.
// Three blurred copies are added back onto the scene, so each carries a third of the glow.
// The target is half the scene's size: each pixel averages the bright parts of the four scene
// texels it covers, so no thin highlight is lost.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;

const float kThreshold = 0.7;
const float kGlowShare = 0.3;

vec4 Bright(vec4 scene)
{
    float brightness = max(scene.r, max(scene.g, scene.b));
    float keep = smoothstep(kThreshold, 1.0, brightness);
    vec4 glow = vec4(scene.rgb * keep * kGlowShare, scene.a * keep);
    // Weighted by its own alpha, as blending it over a cleared buffer did.
    return glow * glow.a;
}

void main()
{
    vec2 halfTexel = 0.5 / vec2(textureSize(image, 0));
    FragColor = 0.25 * (Bright(texture(image, TexCoord + vec2(-halfTexel.x, -halfTexel.y))) +
                        Bright(texture(image, TexCoord + vec2(halfTexel.x, -halfTexel.y))) +
                        Bright(texture(image, TexCoord + vec2(-halfTexel.x, halfTexel.y))) +
                        Bright(texture(image, TexCoord + vec2(halfTexel.x, halfTexel.y))));
}
