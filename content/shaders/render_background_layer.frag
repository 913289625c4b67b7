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

vec3 rotateHue(vec3 c, float angle)
{
    const vec3 k = vec3(0.57735);
    float cosA = cos(angle);
    return c * cosA + cross(k, c) * sin(angle) + k * dot(k, c) * (1.0 - cosA);
}

// The picture at p, wrapped as the layer repeats; clear past the edges that
// do not repeat.
vec4 picture(vec2 p)
{
    if ((!repeat && (p.x < 0.0 || p.x > 1.0)) || (!repeatVertically && (p.y < 0.0 || p.y > 1.0)))
        return vec4(0.0);
    if (repeat)
        p.x = fract(p.x);
    if (repeatVertically)
        p.y = fract(p.y);
    return texture2D(texture, p);
}

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    // The texture window moves by these per pixel (taken before any branch:
    // they are the same over the whole quad).
    vec2 acrossPixel = dFdx(uv);
    vec2 downPixel = dFdy(uv);
    // A picture shown once has nothing beside it, and one not repeated up
    // the view nothing above or below it: a layer's body ends where its
    // picture does, instead of its edge rows running on over the view.
    if ((!repeat && (uv.x < 0.0 || uv.x > 1.0)) || (!repeatVertically && (uv.y < 0.0 || uv.y > 1.0))) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec4 c;
    if (starPictureSize.x > 0.0 && starPictureSize.y > 0.0) {
        vec2 texels = starPictureSize;
        vec2 t = uv * texels;
        vec2 cell = floor(t);
        c = picture((cell + 0.5) / texels);
        // Pixels from the texel's centre. A half-open span of a whole number
        // of pixels holds that many pixel centres wherever it lies, so every
        // star is the same size; it is set a quarter pixel off the centre,
        // which often falls on a pixel's edge (a texel spans whole pixels).
        vec2 fromCentre = (t - cell - 0.5) * max(zoom, 1.0);
        float across = max(floor(zoom / 8.0 + 0.5), 1.0);
        vec2 from = vec2(-0.5 * across - 0.25);
        vec2 inside = step(from, fromCentre) * (1.0 - step(from + across, fromCentre));
        c.a *= inside.x * inside.y;
    } else {
        c = picture(uv);
    }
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
    if (sinkIntoSky) {
        float texel = max(zoom, 1.0);
        vec2 across = acrossPixel * texel;
        vec2 down = downPixel * texel;
        float change = abs(picture(uv + across).a - picture(uv - across).a)
                       + abs(picture(uv + down).a - picture(uv - down).a);
        float perPixel = change / (2.0 * texel);
        float crisp = clamp((c.a - 0.5) / max(perPixel * 1.5, 0.0001) + 0.5, 0.0, 1.0);
        c.a = mix(c.a, crisp, smoothstep(0.3, 0.6, change));
    }
    // Haze grows towards the horizon line (pixels from the top) and fades a
    // quarter of the view away from it.
    float fromTop = windowSize.y - gl_FragCoord.y;
    float nearHorizon = 1.0 - clamp(abs(fromTop - horizon) / max(windowSize.y * 0.25, 1.0), 0.0, 1.0);
    float depth = clamp(layerDepth, 0.0, 1.0);
    float haze;
    if (sinkIntoSky)
        haze = depth + depth * (1.0 - depth) * nearHorizon * 0.5;
    else
        haze = nearHorizon * (1.0 - depth) * 0.5;
    c.rgb = mix(c.rgb, skyMaxColour.rgb, haze);
    if (hueShift)
        c.rgb = rotateHue(c.rgb, sin(time * 0.05) * 0.3);
    // A fine grain, a texel of the noise to a pixel, that moves with the
    // sky: at a texel a block it showed as a mosaic of block-sized squares
    // over every flat colour.
    vec2 grainUv = (gl_FragCoord.xy + vec2(floor(horizontalShift), 0.0)) / 256.0;
    float noise = texture2D(randomTexture, grainUv).r - 0.5;
    c.rgb += noise * 0.02;
    gl_FragColor = c * gl_Color;
}
