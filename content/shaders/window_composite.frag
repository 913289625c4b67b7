#version 120
// Presents the main and UI layers in the window with the window glow (the
// blurred copies of the layers, when the glow is on), then gamma, contrast,
// saturation, the vignette and a little film grain.
uniform vec2 invWindowSize;
uniform sampler2D mainLayerTex;
uniform sampler2D mainLayerTexBlurred;
uniform sampler2D uiLayerTex;
uniform sampler2D uiLayerTexBlurred;
uniform sampler2D randomTexture;
uniform bool hasBlurredUILayer;
uniform bool hasBlurredMainLayer;
uniform float gamma;
uniform float contrast;
uniform float colourise;
uniform float vignetteStrength;
uniform float vignettePower;
uniform vec4 vignetteColour;
uniform float time;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec3 c = texture2D(mainLayerTex, uv).rgb;
    // The scene glows where its blurred copy is brighter than the scene
    // itself: around lights and bright things, not over flat areas. Half of
    // the difference, so that dark figures before a bright wall keep their
    // outline.
    if (hasBlurredMainLayer) {
        vec3 blurred = texture2D(mainLayerTexBlurred, uv).rgb;
        c += 0.5 * max(blurred - c, vec3(0.0));
    }
    // The blurred UI adds its light around the UI's bright parts.
    if (hasBlurredUILayer) c += texture2D(uiLayerTexBlurred, uv).rgb;
    vec4 ui = texture2D(uiLayerTex, uv);
    c = mix(c, ui.rgb, ui.a);
    c = pow(max(c, vec3(0.0)), vec3(1.0 / max(gamma, 0.01)));
    c = (c - 0.5) * contrast + 0.5;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    // The colour setting is a saturation: 1 leaves the colours as they are.
    c = mix(vec3(grey), c, colourise);
    // 0 at the centre, 1 in the corners; a small power keeps the darkening
    // to the edges (0.1: a tenth of the strength at 80 % of the way out).
    float d = length(uv - 0.5) * 1.4142;
    float v = vignetteStrength * pow(clamp(d, 0.0, 1.0), 1.0 / max(vignettePower, 0.01));
    c = mix(c, vignetteColour.rgb, clamp(v * vignetteColour.a, 0.0, 1.0));
    float grain = texture2D(randomTexture, uv * 4.0 + vec2(time * 0.37, time * 0.71)).r - 0.5;
    c += grain * 0.015;
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
