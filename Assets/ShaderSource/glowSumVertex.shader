#version 330 core
// The bloom glow sum over the half-size target: its texture coordinates come from the
// position, and each glow's from them through its region of the glow buffer (origin and size in
// that buffer's texture coordinates), once per corner instead of once per pixel.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;

uniform vec4 fineRegion;
uniform vec4 mediumRegion;
uniform vec4 wideRegion;

out vec2 TexCoord;
out vec2 FineCoord;
out vec2 MediumCoord;
out vec2 WideCoord;

void main()
{
    gl_Position = vec4(aPos.xy * 2.0, 0.0, 1.0);
    TexCoord = aPos.xy + 0.5;
    FineCoord = fineRegion.xy + TexCoord * fineRegion.zw;
    MediumCoord = mediumRegion.xy + TexCoord * mediumRegion.zw;
    WideCoord = wideRegion.xy + TexCoord * wideRegion.zw;
}
