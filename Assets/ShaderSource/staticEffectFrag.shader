#version 330 core
// Television static over the layer.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D screenTexture;
uniform float time;

float Noise(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233)) + time) * 43758.5453);
}

void main()
{
    vec4 colour = texture(screenTexture, TexCoord);
    FragColor = vec4(mix(colour.rgb, vec3(Noise(gl_FragCoord.xy)), 0.35), colour.a);
}
