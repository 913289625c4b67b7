#version 120
// Sprites of entities. Normal mode: the colour map swaps key colours for the
// renderable's palette, then tint, the optional shimmer and the flash apply.
// Emit mode (settings.z): only the emissive key colours and the glow remain.
uniform vec4 glowSettings;      // x glow A, y glow B or C, z glow value
uniform vec4 settings;          // x flash, y shader option, z emit mode, w use world position
uniform float time;
uniform vec2 worldPosition;
uniform vec4 tint;
uniform bool hasColourMap;
uniform int enableColourMap[16];
uniform vec4 keyColour[16];
uniform vec4 targetColour[16];
uniform vec4 emitKeyColour[16];
uniform sampler2D tex;

const float kMatch = 0.004;

void main()
{
    vec4 texel = texture2D(tex, gl_TexCoord[0].xy);
    vec4 c = texel;
    if (hasColourMap) {
        for (int i = 0; i < 16; ++i) {
            if (enableColourMap[i] == 1 && distance(texel, keyColour[i]) < kMatch) {
                c = vec4(targetColour[i].rgb, texel.a * targetColour[i].a);
                break;
            }
        }
    }
    float emissive = 0.0;
    for (int i = 0; i < 16; ++i) {
        if (emitKeyColour[i].a > 0.0 && distance(texel, emitKeyColour[i]) < kMatch)
            emissive = 1.0;
    }
    float phase = time + settings.w * (worldPosition.x * 0.37 + worldPosition.y * 0.11);
    if (settings.z > 0.5) {
        float pulse = mix(1.0, 0.75 + 0.25 * sin(phase * 4.0), glowSettings.x);
        // Emissive key colours glow, raised by the glow value; a glowing
        // sprite (glow B or C) glows as a whole by its glow value alone, so
        // that one with none leaves the emit layer black.
        float glow = max(emissive * (glowSettings.z + 1.0), glowSettings.y * c.a * glowSettings.z) * pulse;
        gl_FragColor = vec4(c.rgb * glow, c.a * min(glow, 1.0)) * gl_Color;
        return;
    }
    c *= tint;
    float shimmer = settings.y * 0.15 * (0.5 + 0.5 * sin(phase * 6.0 + gl_TexCoord[0].y * 40.0));
    c.rgb += vec3(shimmer) * c.a;
    if (settings.x > 0.5) {
        // Flash (a hit, or the pointer's highlight): the picture itself
        // brightens and pulses, its own colours and lines kept, and its rim
        // lights up; never a flat fill that hides what it shows.
        float lift = 0.6 + 0.4 * sin(time * 30.0);
        c.rgb = min(c.rgb * (1.0 + 0.15 * lift) + vec3(0.04 * lift) * c.a, vec3(1.0));
        // The rim: opaque pixels next to a clear one, a screen pixel away.
        vec2 dx = dFdx(gl_TexCoord[0].xy);
        vec2 dy = dFdy(gl_TexCoord[0].xy);
        float around = min(min(texture2D(tex, gl_TexCoord[0].xy + dx).a, texture2D(tex, gl_TexCoord[0].xy - dx).a),
                           min(texture2D(tex, gl_TexCoord[0].xy + dy).a, texture2D(tex, gl_TexCoord[0].xy - dy).a));
        if (texel.a > 0.5 && around < 0.5) c.rgb = mix(c.rgb, vec3(1.0), 0.75 * lift);
    }
    gl_FragColor = c * gl_Color;
}
