#version 330 core
// Bloom bright pass: keeps what is brighter than the threshold, scaled by how far above it is.
// Three blurred copies are added back onto the scene, so each carries a third of the glow.
// The target is half the scene's size: each pixel averages the bright parts of the four scene
// texels it covers, so no thin highlight is lost.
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
    // The four scene texels under this pixel, read as they are (an odd last row or column of
    // the scene repeats its neighbour's edge, as the clamped filter did).
    ivec2 size = textureSize(image, 0) - 1;
    ivec2 corner = 2 * ivec2(gl_FragCoord.xy);
    ivec2 far = min(corner + 1, size);
    corner = min(corner, size);
    FragColor = 0.25 * (Bright(texelFetch(image, corner, 0)) + Bright(texelFetch(image, ivec2(far.x, corner.y), 0)) +
                        Bright(texelFetch(image, ivec2(corner.x, far.y), 0)) + Bright(texelFetch(image, far, 0)));
}
