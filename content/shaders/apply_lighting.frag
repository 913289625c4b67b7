#version 120
// Multiplies the scene by the block light and the torch light. Dark areas can
// take the sky colour, emissive pixels stay lit, and artificial light can lift
// pure black.
//
// The lighting texture holds two levels, not a colour: red the cell's block
// (sky) light, which the time of day scales, blue the light of world objects.
// The emit texture is black where nothing glows: how bright it is, not its
// alpha, says how much of a pixel glows on its own.
//
// The light is a factor of at most 1 on each channel, so that a lit pixel
// shows its own colour and an unlit one a darker shade of it, never a colour
// washed towards white: the block and object light and the ambient light
// add up to at most full light, and the torch halos (their brightness is how
// far they reach, their colour a hint of warmth) lift what is left of the
// way to full light. Adding them all unbounded flooded a lamp-lit room.
uniform vec2 invWindowSize;
uniform sampler2D texture;
uniform sampler2D lightingTexture;
uniform sampler2D torchTexture;
uniform bool mixSkyColour;
uniform vec4 skyColour;
uniform sampler2D emitTexture;
uniform bool useEmitTexture;
uniform bool applyArtificalLightToBlackness;
uniform float ambientLight;
uniform float naturalLight;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec4 scene = texture2D(texture, uv);
    vec4 light = texture2D(lightingTexture, uv);
    vec3 torch = texture2D(torchTexture, uv).rgb;
    float base = clamp(light.r * naturalLight + light.b + ambientLight, 0.0, 1.0);
    float torchLevel = clamp(max(torch.r, max(torch.g, torch.b)), 0.0, 1.0);
    vec3 warmth = torchLevel > 0.0 ? torch / torchLevel : vec3(1.0);
    float level = base + (1.0 - base) * torchLevel;
    vec3 total = level * mix(vec3(1.0), clamp(warmth, 0.0, 1.0), 0.15 * torchLevel);
    vec3 lit = scene.rgb * total;
    if (applyArtificalLightToBlackness)
        lit += torch * 0.15 * (1.0 - step(0.02, dot(scene.rgb, vec3(0.333))));
    if (mixSkyColour)
        lit = mix(skyColour.rgb * naturalLight, lit, clamp(light.a + dot(torch, vec3(0.333)), 0.0, 1.0));
    if (useEmitTexture) {
        vec3 emit = texture2D(emitTexture, uv).rgb;
        lit = mix(lit, scene.rgb, clamp(max(emit.r, max(emit.g, emit.b)), 0.0, 1.0));
    }
    gl_FragColor = vec4(lit, scene.a) * gl_Color;
}
