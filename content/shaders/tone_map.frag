#version 120
// Compresses bright emission into displayable colours; posterising keeps a
// few levels per channel.
uniform vec2 invWindowSize;
uniform sampler2D texture;
uniform bool posteriseColour;

void main()
{
    vec4 c = texture2D(texture, gl_FragCoord.xy * invWindowSize);
    vec3 mapped = c.rgb / (vec3(1.0) + c.rgb) * 1.6;
    if (posteriseColour)
        mapped = floor(mapped * 6.0 + 0.5) / 6.0;
    gl_FragColor = vec4(mapped, c.a) * gl_Color;
}
