#version 120
// Fluids over the composed scene: the fluid colour over the scene behind it
// (refracted, sharp: a creature in the water shows through as it does on the
// simple path), reflects the blurred scene above its surface, takes the
// decoration layer and the lighting, and stays behind the foreground.
//
// The fluid layer does not hold visible colours: its green channel codes the
// kind (0 water, 63 swamp, 191 mud, 255 lava) and its blue channel how much
// fluid stands over the pixel. The kind's own colour and opacity come from
// the table below.
//
// The light is apply_lighting's factor of at most 1 (block, object and
// ambient light up to full, the torch halos lifting the rest of the way with
// a hint of their colour), so that water by a torch shows its own colour;
// the unbounded sum, clamped at 1.5, turned it white.
uniform float zoom;
uniform float time;
uniform vec2 camera;
uniform vec2 invWindowSize;
uniform sampler2D compositeTexture;
uniform sampler2D sceneBlurredTexture;
uniform sampler2D fluidTexture;
uniform sampler2D fluidDecorationTexture;
uniform sampler2D lightingTexture;
uniform sampler2D torchTexture;
uniform sampler2D fgTexture;
uniform bool enableReflection;
uniform bool enableLighting;
uniform float ambientLight;
uniform float naturalLight;

// The colour of the coded kind (rgb) and how much of the scene behind it
// hides (a).
vec4 fluidColour(float code)
{
    if (code < 0.125) return vec4(119.0, 159.0, 238.0, 143.0) / 255.0;  // water
    if (code < 0.5) return vec4(73.0, 168.0, 110.0, 143.0) / 255.0;     // swamp
    if (code < 0.875) return vec4(147.0, 128.0, 86.0, 159.0) / 255.0;   // mud
    return vec4(255.0, 219.0, 123.0, 255.0) / 255.0;                   // lava
}

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec4 scene = texture2D(compositeTexture, uv);
    vec4 fluid = texture2D(fluidTexture, uv);
    if (fluid.a <= 0.0) {
        gl_FragColor = scene;
        return;
    }
    vec2 world = gl_FragCoord.xy / max(zoom, 0.001) + camera * 8.0;
    vec2 wobble = vec2(sin(world.y * 0.2 + time * 1.5), cos(world.x * 0.15 + time)) * invWindowSize * 2.0;
    // The blurred scene would smear a body in the water into the fluid's
    // colour; it softens only the reflection.
    vec3 behind = texture2D(compositeTexture, uv + wobble).rgb;
    vec4 kind = fluidColour(fluid.g);
    vec3 colour = mix(behind, kind.rgb, fluid.a * kind.a);
    if (enableReflection) {
        float above = texture2D(fluidTexture, uv + vec2(0.0, invWindowSize.y * 3.0)).a;
        vec3 reflected = texture2D(sceneBlurredTexture, vec2(uv.x, uv.y + invWindowSize.y * 6.0) + wobble).rgb;
        colour = mix(colour, reflected, 0.25 * (1.0 - above));
    }
    vec4 decoration = texture2D(fluidDecorationTexture, uv);
    colour = mix(colour, decoration.rgb, decoration.a);
    if (enableLighting) {
        // Block light in red (scaled by the time of day), object light in
        // blue; the same factor of at most 1 as apply_lighting's, so that
        // water lit by a torch shows its colour, not white.
        vec4 cell = texture2D(lightingTexture, uv);
        vec3 torch = texture2D(torchTexture, uv).rgb;
        float base = clamp(cell.r * naturalLight + cell.b + ambientLight, 0.0, 1.0);
        float torchLevel = clamp(max(torch.r, max(torch.g, torch.b)), 0.0, 1.0);
        vec3 warmth = torchLevel > 0.0 ? torch / torchLevel : vec3(1.0);
        float level = base + (1.0 - base) * torchLevel;
        colour *= level * mix(vec3(1.0), clamp(warmth, 0.0, 1.0), 0.15 * torchLevel);
    }
    float fg = texture2D(fgTexture, uv).a;
    gl_FragColor = vec4(mix(colour, scene.rgb, fg), max(scene.a, fluid.a));
}
