#version 120
// 2. Height and normals made visible.
//
// The left half of the square shows the height (alpha of unit 0) as grey, from
// black at the deepest point to white at the highest; the right half shows the
// normal map's normals turned into eye space and coloured as
// (x, y, z) * 0.5 + 0.5: a surface facing the viewer is light blue, one facing
// right reddish, one facing up greenish, whatever way the scene is turned.
//
// The surface's frame: texture s grows along the "Binormal" attribute and t
// along "Tangent" (here (1, 0, 0) and (0, 1, 0)), and the surface normal is the
// vertex normal. The normal map stores each normal as (along s, along t, up),
// so it is taken to eye space as s * Binormal + t * Tangent + up * Normal.

attribute vec3 Tangent;  // direction in which t grows
attribute vec3 Binormal; // direction in which s grows

varying vec3 sAxis; // eye space
varying vec3 tAxis;
varying vec3 upAxis;

void main() {
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    sAxis = gl_NormalMatrix * Binormal;
    tAxis = gl_NormalMatrix * Tangent;
    upAxis = gl_NormalMatrix * gl_Normal;
    gl_Position = ftransform();
}
