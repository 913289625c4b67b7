#version 120
// One picture of the backdrop: a background layer, repeated across (and
// optionally up) the view or shown once, or a body in the sky (the moon, the
// asteroid shards, the static stars), with an optional slow hue shift and a
// little noise. The quad's texture window already places the picture for the
// camera; horizon is in pixels from the top of the target.
//
// sinkIntoSky says how layerDepth is read, because its callers mean different
// things by it:
// - on (the scenery layers): layerDepth is how far the layer is sunk into the
//   sky colour, 0 the picture as it is (the glow pass), 1 the sky colour
//   alone, a little more towards the horizon. The renderer raises it towards
//   1 as the natural light falls and the sky colour darkens at night, so the
//   layers go dark with the sky. Read the other way round (1 as the picture
//   unshaded), a night forest kept its day colours over the whole sky.
// - off (the moon, the shards, the stars): the body keeps its own colours at
//   any hour; only near the horizon does the sky's haze creep in, by
//   1 - layerDepth. Sunk by their depth (the moon's alpha, the shards' near 1
//   at night) they vanished into the sky.
//
// starPictureSize (the stars layer; zero for every other picture): the
// picture's size in texels. Each texel of it is a star, drawn as a point an
// eighth of a texel across (a pixel of the blocks' art) at the texel's
// centre, and the rest of the texel is clear. The picture is seen at a texel
// a block like the scenery, so a star filled its whole texel: pale squares a
// block wide drifting over the menu's sky. (The size is told, not worked out
// from the screen derivatives: their rounding, times the texel's distance
// from the picture's origin, moved the points by a pixel or two.)
uniform vec4 skyMaxColour;
uniform vec2 windowSize;
uniform float horizon;
uniform float horizontalShift;
uniform float zoom;
uniform float time;
uniform bool hueShift;
uniform sampler2D randomTexture;
uniform sampler2D texture;
uniform float layerDepth;
uniform bool repeat;
uniform bool repeatVertically;
uniform bool sinkIntoSky;
uniform vec2 starPictureSize;
uniform sampler2D slopeTexture;
uniform vec2 hueTurn;

// The hue turned about the grey axis by the angle whose cosine and sine are
// given (none for 1, 0).
vec3 rotateHue(vec3 c, vec2 turn)
{
    const vec3 k = vec3(0.57735);
    return c * turn.x + cross(k, c) * turn.y + k * dot(k, c) * (1.0 - turn.x);
}

// The software rasterizer runs both sides of every branch, so the program
// has none around its texture reads: each read is made once, for every
// pixel, and the choices are made with arithmetic.

// Where p lies on the picture: 1 inside, 0 past an edge that does not
// repeat; and p wrapped as the layer repeats.
float onPicture(vec2 p)
{
    float x = repeat ? 1.0 : step(0.0, p.x) * step(p.x, 1.0);
    float y = repeatVertically ? 1.0 : step(0.0, p.y) * step(p.y, 1.0);
    return x * y;
}
vec2 wrapped(vec2 p)
{
    return vec2(repeat ? fract(p.x) : p.x, repeatVertically ? fract(p.y) : p.y);
}

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    // A picture shown once has nothing beside it, and one not repeated up
    // the view nothing above or below it: a layer's body ends where its
    // picture does, instead of its edge rows running on over the view.
    float shown = onPicture(uv);
    float stars = float(starPictureSize.x > 0.0 && starPictureSize.y > 0.0);
    vec2 texels = max(starPictureSize, vec2(1.0));
    vec2 t = uv * texels;
    vec2 cell = floor(t);
    vec4 c = texture2D(texture, wrapped(mix(uv, (cell + 0.5) / texels, stars)));
    // Pixels from the texel's centre. A half-open span of a whole number
    // of pixels holds that many pixel centres wherever it lies, so every
    // star is the same size; it is set a quarter pixel off the centre,
    // which often falls on a pixel's edge (a texel spans whole pixels).
    vec2 fromCentre = (t - cell - 0.5) * max(zoom, 1.0);
    float starAcross = max(floor(zoom / 8.0 + 0.5), 1.0);
    vec2 from = vec2(-0.5 * starAcross - 0.25);
    vec2 inside = step(from, fromCentre) * (1.0 - step(from + starAcross, fromCentre));
    c.a *= shown * mix(1.0, inside.x * inside.y, stars);
    // A scenery picture is seen at a texel a block and filtered smoothly, so
    // an outline that turns from clear to solid within a texel or two (a
    // ridge, a crown, a roof) would be a blur a block wide: it is drawn as a
    // crisp line instead, about a pixel and a half wide. Gentle changes of
    // cover (a body fading out below its base line, clouds) stay as they are.
    // How sharp the cover changes is read from the picture a texel either
    // side of the pixel, not from the screen derivatives of the filtered
    // cover: those come from 8-bit filtering over a pixel or two, shared by
    // four pixels, and at a ridge whose slope lay near the threshold they
    // turned the outline on and off in two-pixel flecks, noisy pale patches
    // along the top of the hills, with a misty fringe a texel high above it.
    // The slope picture gives that change (the cover a texel on less the
    // cover a texel back, along and up) in one read.
    float texel = max(zoom, 1.0);
    vec2 slope = (texture2D(slopeTexture, wrapped(uv)).rg * 255.0 - 128.0) / 127.0;
    float change = abs(slope.x) + abs(slope.y);
    float perPixel = change / (2.0 * texel);
    float crisp = clamp((c.a - 0.5) / max(perPixel * 1.5, 0.0001) + 0.5, 0.0, 1.0);
    c.a = mix(c.a, crisp, smoothstep(0.3, 0.6, change) * float(sinkIntoSky));
    // Haze grows towards the horizon line (pixels from the top) and fades a
    // quarter of the view away from it.
    float fromTop = windowSize.y - gl_FragCoord.y;
    float nearHorizon = 1.0 - clamp(abs(fromTop - horizon) / max(windowSize.y * 0.25, 1.0), 0.0, 1.0);
    float depth = clamp(layerDepth, 0.0, 1.0);
    float haze = sinkIntoSky ? depth + depth * (1.0 - depth) * nearHorizon * 0.5 : nearHorizon * (1.0 - depth) * 0.5;
    c.rgb = mix(c.rgb, skyMaxColour.rgb, haze);
    c.rgb = rotateHue(c.rgb, hueShift ? hueTurn : vec2(1.0, 0.0));
    // A fine grain, a texel of the noise to a pixel, that moves with the
    // sky: at a texel a block it showed as a mosaic of block-sized squares
    // over every flat colour.
    vec2 grainUv = (gl_FragCoord.xy + vec2(floor(horizontalShift), 0.0)) / 256.0;
    float noise = texture2D(randomTexture, grainUv).r - 0.5;
    c.rgb += noise * 0.02;
    gl_FragColor = c * gl_Color;
}
