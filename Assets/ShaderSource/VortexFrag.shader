#version 330 core
// Swirls the image round swirl_center (window pixels, origin bottom left) within swirl_radius:
// the turn is swirl_amount radians at the centre and fades to none at the radius, so pixels
// outside the radius are left exactly as they are.
in vec2 TexCoord;
out vec4 FragColor;

uniform sampler2D image;
uniform vec2 screenSize;
uniform float swirl_amount;
uniform float swirl_radius;
uniform vec2 swirl_center;

void main()
{
    vec2 pixel = TexCoord * screenSize - swirl_center;
    float distanceFromCentre = length(pixel);
    if (distanceFromCentre < swirl_radius)
    {
        float share = (swirl_radius - distanceFromCentre) / swirl_radius;
        float angle = share * share * swirl_amount;
        float s = sin(angle);
        float c = cos(angle);
        pixel = vec2(pixel.x * c - pixel.y * s, pixel.x * s + pixel.y * c);
    }
    FragColor = texture(image, (pixel + swirl_center) / screenSize);
}
