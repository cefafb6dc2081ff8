#version 120
// 1. Colour map: the RGB of the colour-and-height texture, unlit and unshifted.

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha

void main() {
    gl_FragColor = vec4(texture2D(colourMap, gl_TexCoord[0].st).rgb, 1.0);
}
