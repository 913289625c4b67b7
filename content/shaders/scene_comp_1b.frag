#version 120
// Second composition pass: particles (fire adds, ice and normal particles
// blend) and the foreground glow over the first pass.
uniform vec2 invWindowSize;
uniform sampler2D incomingTexture;
uniform sampler2D fgTexture;
uniform sampler2D distortTexture;
uniform sampler2D particleTextureFire;
uniform sampler2D particleTextureIce;
uniform sampler2D particleTextureNormal;
uniform sampler2D fgGlowTexture;
uniform bool enableGlow;
uniform bool enableDistortion;
uniform bool enableIceParticles;
uniform bool enableNormalParticles;
uniform float zoom;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec2 puv = uv;
    if (enableDistortion) {
        vec4 d = texture2D(distortTexture, uv);
        puv += (d.rg - 0.5) * invWindowSize * 4.0 * max(zoom, 0.001) * d.a;
    }
    vec3 c = texture2D(incomingTexture, uv).rgb;
    float fg = texture2D(fgTexture, uv).a;
    if (enableNormalParticles) {
        vec4 p = texture2D(particleTextureNormal, puv);
        c = mix(c, p.rgb, p.a);
    }
    if (enableIceParticles) {
        vec4 p = texture2D(particleTextureIce, puv);
        c = mix(c, p.rgb, p.a * 0.8);
    }
    c += texture2D(particleTextureFire, puv).rgb;
    if (enableGlow)
        c += texture2D(fgGlowTexture, uv).rgb * (0.5 + 0.5 * fg);
    gl_FragColor = vec4(c, 1.0);
}
