#version 120
// Multiplies the scene by the block light and the torch light. Dark areas can
// take the sky colour, emissive pixels stay lit, and artificial light can lift
// pure black.
//
// The lighting texture holds two levels, not a colour: red the cell's block
// (sky) light, which the time of day scales, blue the light of world objects.
// The emit texture is black where nothing glows: how bright it is, not its
// alpha, says how much of a pixel glows on its own.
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
    float level = light.r * naturalLight + light.b;
    vec3 total = clamp(vec3(level + ambientLight) + torch, 0.0, 1.5);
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
