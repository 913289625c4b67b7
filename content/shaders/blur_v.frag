#version 120
// One vertical step of the plain blur: nine Gaussian taps, blurSize apart in
// texture coordinates, around the pixel under the fragment (the input has the
// target's size, invWindowSize is one pixel). Taps stay half a pixel inside
// the texture, so that its far edge does not wrap in.
uniform vec2 invWindowSize;
uniform vec2 blurSize;
uniform sampler2D tex;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    vec2 stepUv = vec2(0.0, blurSize.y);
    vec2 lo = 0.5 * invWindowSize;
    vec2 hi = vec2(1.0) - lo;
    float weights[5];
    weights[0] = 0.2270270270;
    weights[1] = 0.1945945946;
    weights[2] = 0.1216216216;
    weights[3] = 0.0540540541;
    weights[4] = 0.0162162162;
    vec4 sum = vec4(0.0);
    for (int i = -4; i <= 4; ++i)
        sum += texture2D(tex, clamp(uv + stepUv * float(i), lo, hi)) * weights[i < 0 ? -i : i];
    gl_FragColor = sum * gl_Color;
}
