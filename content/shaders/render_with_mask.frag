#version 120
// Draws a texture through the alpha of a screen-space mask. Both are the
// target's size and both are read at the pixel under the fragment: the
// full-screen rectangle this is drawn with has no texture coordinates of its
// own (they would all be 0, and every pixel would take the texture's corner).
uniform vec2 invWindowSize;
uniform sampler2D tex;
uniform sampler2D mask;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec4 c = texture2D(tex, uv);
    float m = texture2D(mask, uv).a;
    gl_FragColor = vec4(c.rgb, c.a * m) * gl_Color;
}
