#version 120
// 1. Colour map: the colour of the texture set, unlit.
//
// The surface's colour lives in the RGB of the texture on unit 0 (the height is
// in its alpha). This pass only hands the texture coordinate on; nothing is lit,
// so the picture shows exactly what the other effects start from.

void main() {
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_Position = ftransform();
}
