#version 120
// Draws a texture through the alpha of a screen-space mask.
uniform vec2 invWindowSize;
uniform sampler2D tex;
uniform sampler2D mask;

void main()
{
    vec4 c = texture2D(tex, gl_TexCoord[0].xy);
    float m = texture2D(mask, gl_FragCoord.xy * invWindowSize).a;
    gl_FragColor = vec4(c.rgb, c.a * m) * gl_Color;
}
