#version 120
// The target layer with a soft shadow of the source layer cast down and to the
// right onto it: only the target's own pixels darken, and the result replaces
// the target.
uniform vec2 invWindowSize;
uniform sampler2D sourceTex;
uniform sampler2D targetTex;
uniform float multiply;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec2 offset = vec2(-2.0, 2.0) * invWindowSize;
    float shadow = 0.0;
    shadow += texture2D(sourceTex, uv + offset).a * 0.5;
    shadow += texture2D(sourceTex, uv + offset * 2.0).a * 0.3;
    shadow += texture2D(sourceTex, uv + offset * 3.0).a * 0.2;
    float own = texture2D(sourceTex, uv).a;
    vec4 target = texture2D(targetTex, uv);
    float dark = clamp(shadow * multiply * (1.0 - own), 0.0, 1.0);
    gl_FragColor = vec4(target.rgb * (1.0 - dark), target.a) * gl_Color;
}
