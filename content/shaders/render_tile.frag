#version 120
// Paints a block sprite tile into a sub-chunk's cached image.
//
// The tile mask (144 x 144, the sub-chunk's 128 x 128 pixels with an 8-pixel
// pad) holds each cell's silhouette in that cell's mask colour: red and green
// its position in the sub-chunk, blue the id of an edged block (0 otherwise).
// The fragment finds its mask texel from its pixel in the bound target
// (top-down, hence "height") relative to the sub-chunk image's origin.
//
// useMask: the tile may paint over empty mask, its own cell and cells of the
// same edged block, so edges and decorations spill onto air but stay off
// other blocks. slopeHack: the tile is cut to its own cell's silhouette,
// which the mask pass drew in the slope's shape.
//
// colourShift = (hue in turns, saturation change, mix, unused); hueShift is
// the cell's noise pair (hue offset, its weight), which varies the hue from
// cell to cell as far as the mix lets the shift through.
uniform sampler2D tex;
uniform sampler2D mask;
uniform float height;
uniform vec2 subTexOffset;
uniform vec4 maskcol;
uniform bool useMask;
uniform bool slopeHack;
uniform vec4 colourShift;
uniform vec2 hueShift;

const float MASK_SIZE = 144.0;
const float MASK_PAD = 8.0;
const float EPS = 0.5 / 255.0;

vec3 rgbToHsv(vec3 c)
{
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsvToRgb(vec3 c)
{
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

bool sameCell(vec4 m)
{
    return m.a > EPS && all(lessThan(abs(m.rg - maskcol.rg), vec2(EPS)));
}

bool sameEdgedBlock(vec4 m)
{
    return m.a > EPS && maskcol.b > EPS && abs(m.b - maskcol.b) < EPS;
}

void main()
{
    vec4 c = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;

    vec2 pixel = vec2(gl_FragCoord.x, height - gl_FragCoord.y) - subTexOffset + MASK_PAD;
    vec4 m = texture2D(mask, vec2(pixel.x, MASK_SIZE - pixel.y) / MASK_SIZE);
    // Outside the mask there is nothing to keep clear of.
    if (any(lessThan(pixel, vec2(0.0))) || any(greaterThanEqual(pixel, vec2(MASK_SIZE))))
        m = vec4(0.0);

    if (slopeHack && !sameCell(m))
        discard;
    if (useMask && m.a > EPS && !sameCell(m) && !sameEdgedBlock(m))
        discard;

    vec3 hsv = rgbToHsv(c.rgb);
    hsv.x = fract(hsv.x + colourShift.x + hueShift.x * hueShift.y);
    hsv.y = clamp(hsv.y * (1.0 + colourShift.y), 0.0, 1.0);
    c.rgb = mix(c.rgb, hsvToRgb(hsv), clamp(colourShift.z, 0.0, 1.0));

    gl_FragColor = c;
}
