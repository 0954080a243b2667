#version 330 core
// A tape played backwards: a rolling band of tracking noise, jittered lines, split colour
// channels and scan lines, all moving with time; intensity scales the distortion.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;
uniform float intensity;
uniform float time;

float Hash(float n)
{
    return fract(sin(n) * 43758.5453);
}

void main()
{
    float strength = clamp(intensity, 0.0, 4.0);
    float line = floor(TexCoord.y * 240.0);
    // 1 in the middle of the rolling band (8 % of the rows), easing to 0 over 4 % of the rows on
    // each side: only the band carries the strong jitter and the noise.
    float band = smoothstep(0.0, 0.04, abs(fract(TexCoord.y - time * 0.35) - 0.5) - 0.42);
    float jitter = (Hash(line + floor(time * 30.0)) - 0.5) * 0.004 * strength;
    jitter += band * 0.02 * strength * (Hash(line * 1.7 + time) - 0.5);
    vec2 uv = vec2(TexCoord.x + jitter, TexCoord.y);
    float split = 0.0025 * strength;
    vec4 centre = texture(image, uv);
    float red = texture(image, uv + vec2(split, 0.0)).r;
    float blue = texture(image, uv - vec2(split, 0.0)).b;
    float scan = 0.92 + 0.08 * sin(TexCoord.y * 720.0);
    vec3 colour = vec3(red, centre.g, blue) * scan;
    colour = mix(colour, vec3(Hash(line + time)), band * 0.25);
    FragColor = vec4(colour, centre.a);
}
