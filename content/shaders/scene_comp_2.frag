#version 120
// Last composition pass: colour levels, desaturation, colour cycling, the
// screen fade, and the blind and spyglass vision effects.
uniform sampler2D incomingTexture;
uniform vec2 invWindowSize;
uniform vec4 screenFade;
uniform bool colourCycle;
uniform vec3 colourLevels[5];   // inMin, inGamma, inMax, outMin, outMax
uniform float colourLevelStrength;
uniform float desaturation;
uniform float time;
uniform bool applyBlindEffect;
uniform bool applySpyglassEffect;
uniform float blindRadius;
uniform vec2 blindCenter;

vec3 levels(vec3 c)
{
    vec3 range = max(colourLevels[2] - colourLevels[0], vec3(0.0001));
    vec3 v = clamp((c - colourLevels[0]) / range, 0.0, 1.0);
    v = pow(v, 1.0 / max(colourLevels[1], vec3(0.0001)));
    return mix(colourLevels[3], colourLevels[4], v);
}

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec3 c = texture2D(incomingTexture, uv).rgb;
    c = mix(c, levels(c), colourLevelStrength);
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(grey), desaturation);
    if (colourCycle)
        c = mix(c, c.brg, 0.5 + 0.5 * sin(time * 2.0));
    if (applyBlindEffect) {
        float d = distance(gl_FragCoord.xy, blindCenter);
        float edge = applySpyglassEffect ? 4.0 : max(blindRadius * 0.5, 1.0);
        c *= 1.0 - smoothstep(blindRadius - edge, blindRadius, d);
    }
    c = mix(c, screenFade.rgb, screenFade.a);
    gl_FragColor = vec4(c, 1.0);
}
