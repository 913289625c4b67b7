#version 120
// Character portraits on the choice screen. The selected one is a little
// brighter and a soft sheen drifts across it; a locked one would show as a
// dark, grey silhouette.
uniform sampler2D tex;
uniform bool locked;
uniform bool selected;
uniform float time;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 c = texture2D(tex, uv);
    vec3 rgb = c.rgb;
    if (locked) {
        float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
        rgb = vec3(grey * 0.35);
    } else if (selected) {
        // A slow breathing brightness and a diagonal band that sweeps by every few seconds.
        float breathe = 1.08 + 0.04 * sin(time * 2.0);
        float band = fract(time * 0.25) * 3.0 - 1.0;
        float sheen = 1.0 - smoothstep(0.0, 0.12, abs(uv.x + uv.y * 0.5 - band));
        rgb = min(rgb * breathe + vec3(0.12 * sheen), vec3(1.0));
    }
    gl_FragColor = vec4(rgb, c.a) * gl_Color;
}
