#version 120
// The distortion offsets of the frame: ripples inside fluids and heat shimmer
// above torches, stored in red and green around 128 of 255 (half an 8-bit
// level above 0.5: stored as 0.5, no offset read back as a shift of the
// whole scene, half a pixel and more at a close zoom, every block drawn a
// blend of two texels at Highest); blue marks where the foreground hides
// them. The offsets are already weighted by the fluid and
// the heat, so every pixel is written opaque: blended over the texture's
// opaque black, a clear pixel would read as the largest offset down and left
// and shift the whole scene.
uniform vec2 invWindowSize;
uniform sampler2D fluidTexture;
uniform sampler2D torchTexture;
uniform sampler2D fgTexture;
uniform float time;
uniform float zoom;

void main()
{
    vec2 uv = gl_FragCoord.xy * invWindowSize;
    float fluid = texture2D(fluidTexture, uv).a;
    float heat = dot(texture2D(torchTexture, uv).rgb, vec3(0.299, 0.587, 0.114));
    float fg = texture2D(fgTexture, uv).a;
    vec2 p = gl_FragCoord.xy / max(zoom, 0.001);
    vec2 ripple = vec2(sin(p.y * 0.35 + time * 2.0), cos(p.x * 0.3 + time * 1.7)) * 0.5 * fluid;
    vec2 shimmer = vec2(sin(p.y * 0.9 + time * 7.0), 0.0) * 0.25 * heat;
    vec2 offset = (ripple + shimmer) * (1.0 - fg);
    gl_FragColor = vec4((128.0 + 127.0 * clamp(offset, -1.0, 1.0)) / 255.0, fg, 1.0);
}
