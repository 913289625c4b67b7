#version 120
// One horizontal step of the alpha blur: nine Gaussian taps, blurSize apart in
// texture coordinates around the pixel under the fragment (invWindowSize is
// one pixel of the input, which has the target's size). With maskAlpha the
// colour is weighted by alpha, so that transparent pixels do not darken the
// result.
uniform vec2 invWindowSize;
uniform vec2 blurSize;
uniform bool maskAlpha;
uniform sampler2D tex;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec2 stepUv = vec2(blurSize.x, 0.0);
    float weights[5];
    weights[0] = 0.2270270270;
    weights[1] = 0.1945945946;
    weights[2] = 0.1216216216;
    weights[3] = 0.0540540541;
    weights[4] = 0.0162162162;
    vec4 sum = vec4(0.0);
    float alphaWeight = 0.0;
    for (int i = -4; i <= 4; ++i) {
        vec4 s = texture2D(tex, uv + stepUv * float(i));
        float w = weights[i < 0 ? -i : i];
        if (maskAlpha) {
            sum.rgb += s.rgb * s.a * w;
            alphaWeight += s.a * w;
        } else {
            sum.rgb += s.rgb * w;
        }
        sum.a += s.a * w;
    }
    if (maskAlpha)
        sum.rgb = alphaWeight > 0.0 ? sum.rgb / alphaWeight : vec3(0.0);
    gl_FragColor = sum * gl_Color;
}
