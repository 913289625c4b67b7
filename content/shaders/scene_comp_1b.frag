#version 120
// Second composition pass: particles (fire adds, ice and normal particles
// blend) and the foreground glow over the first pass.
//
// The particle layers were drawn into clear textures, so their colour is
// already weighted by their alpha: they go over the scene as that colour
// plus what of the scene their alpha leaves. The sprites drawn into the same
// layers as occluders (so that particles behind a sprite stay hidden) are
// opaque black there; they cover nothing, since the scene already shows the
// sprite. Mixed in as a colour, they laid a dark, half-transparent ghost
// over every sprite.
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

// How much of the scene a particle texel hides: none where only an
// occluder is (black).
float cover(vec4 p)
{
    return p.a * step(0.5 / 255.0, max(p.r, max(p.g, p.b)));
}

// Half the offset the distortion texture stores around 128 of 255: none
// there, exactly.
vec2 Offset(vec4 d)
{
    return (d.rg * 255.0 - 128.0) / 254.0;
}

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec2 puv = uv;
    if (enableDistortion) {
        vec4 d = texture2D(distortTexture, uv);
        puv += Offset(d) * invWindowSize * 4.0 * max(zoom, 0.001) * d.a;
    }
    vec3 c = texture2D(incomingTexture, uv).rgb;
    float fg = texture2D(fgTexture, uv).a;
    if (enableNormalParticles) {
        vec4 p = texture2D(particleTextureNormal, puv);
        c = c * (1.0 - cover(p)) + p.rgb;
    }
    if (enableIceParticles) {
        vec4 p = texture2D(particleTextureIce, puv);
        c = c * (1.0 - 0.8 * cover(p)) + 0.8 * p.rgb;
    }
    c += texture2D(particleTextureFire, puv).rgb;
    if (enableGlow)
        c += texture2D(fgGlowTexture, uv).rgb * (0.5 + 0.5 * fg);
    gl_FragColor = vec4(c, 1.0);
}
