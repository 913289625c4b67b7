#version 120
// The sky: a gradient from the sky colour overhead to a paler horizon, faint
// twinkling stars from the random texture, an optional slow hue shift; a flat
// sky is one colour.
uniform vec4 skyMaxColour;
uniform vec2 windowSize;
uniform float horizon;
uniform float horizontalShift;
uniform float zoom;
uniform float time;
uniform bool hueShift;
uniform sampler2D randomTexture;
uniform bool skyFlat;

void main()
{
    vec3 top = skyMaxColour.rgb;
    if (skyFlat) {
        gl_FragColor = vec4(top, 1.0) * gl_Color;
        return;
    }
    // horizon is in pixels from the top: pale there, the full colour overhead.
    float fromTop = windowSize.y - gl_FragCoord.y;
    float t = clamp((horizon - fromTop) / max(horizon, 1.0), 0.0, 1.0);
    vec3 c = mix(mix(top, vec3(1.0), 0.45), top, t);
    if (hueShift)
        c = mix(c, c.gbr, 0.1 + 0.1 * sin(time * 0.1));
    // A star is a point one to three pixels across as the view is zoomed,
    // not a texel of the noise to a block, which showed as pale block-sized
    // squares over the sky.
    vec2 starUv = (gl_FragCoord.xy + vec2(horizontalShift, 0.0)) / (256.0 * clamp(zoom / 12.0, 1.0, 3.0));
    float star = texture2D(randomTexture, starUv).r;
    float twinkle = 0.5 + 0.5 * sin(time * 3.0 + star * 40.0);
    c += vec3(step(0.998, star) * twinkle * t * (1.0 - dot(top, vec3(0.333))));
    gl_FragColor = vec4(c, 1.0) * gl_Color;
}
