#version 120
// First composition pass: the backdrop, then the background tiles and the
// foreground, displaced by the distortion texture, with the background glow
// added and an optional shadow of the foreground on the background.
uniform sampler2D backdropTexture;
uniform sampler2D bgTexture;
uniform sampler2D fgTexture;
uniform sampler2D distortTexture;
uniform sampler2D bgGlowTexture;
uniform bool enableGlow;
uniform bool enableDistortion;
uniform bool enableDropShadow;
uniform bool colourCycle;
uniform vec2 invWindowSize;
uniform float time;
uniform float zoom;

// Half the offset the distortion texture stores around 128 of 255: none
// there, exactly.
vec2 Offset(vec4 d)
{
    return (d.rg * 255.0 - 128.0) / 254.0;
}

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    if (enableDistortion) {
        vec4 d = texture2D(distortTexture, uv);
        uv += Offset(d) * invWindowSize * 6.0 * max(zoom, 0.001) * d.a;
    }
    vec4 backdrop = texture2D(backdropTexture, uv);
    vec4 bg = texture2D(bgTexture, uv);
    vec4 fg = texture2D(fgTexture, uv);
    vec3 c = mix(backdrop.rgb, bg.rgb, bg.a);
    if (enableDropShadow) {
        float shadow = texture2D(fgTexture, uv + vec2(-2.0, 2.0) * invWindowSize).a;
        c *= 1.0 - 0.35 * shadow * bg.a * (1.0 - fg.a);
    }
    if (enableGlow)
        c += texture2D(bgGlowTexture, uv).rgb * (1.0 - fg.a);
    c = mix(c, fg.rgb, fg.a);
    if (colourCycle)
        c = mix(c, c.gbr, 0.5 + 0.5 * sin(time * 3.0));
    gl_FragColor = vec4(c, 1.0);
}
