#version 120
// Paints shapes in one flat mask colour: blend 1 replaces the colour, 0 keeps
// the texture's.
uniform vec4 maskcol;
uniform float blend;
uniform sampler2D tex;

void main()
{
    vec4 c = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    gl_FragColor = vec4(mix(c.rgb, maskcol.rgb, blend), c.a * mix(1.0, maskcol.a, blend));
}
