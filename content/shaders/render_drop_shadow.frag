#version 120
// A soft shadow of the source layer cast down and to the right onto the
// target layer, darkening only where the target has pixels of its own.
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
    float target = texture2D(targetTex, uv).a;
    gl_FragColor = vec4(0.0, 0.0, 0.0, clamp(shadow * multiply * target * (1.0 - own), 0.0, 1.0)) * gl_Color;
}
