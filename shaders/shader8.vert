#version 120
// 8. Parallax occlusion mapping with soft self-shadowing and ambient occlusion.
//
// The frame: texture s grows along the "Binormal" attribute and t along
// "Tangent" (on the test surface (1, 0, 0) and (0, 1, 0)); the vertex normal
// points up out of the surface. The light (light 0, whose position the GL
// keeps in eye space) and the eye are expressed in that frame, (along s,
// along t, up), which is also how the normal map stores its normals; so the
// fragment stage lights and shifts in texture space without any matrix.

attribute vec3 Tangent;  // direction in which t grows
attribute vec3 Binormal; // direction in which s grows

varying vec3 toLight; // surface to light, texture space, not normalised
varying vec3 toEye;   // surface to eye, texture space, not normalised

void main() {
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    vec3 position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 sAxis = normalize(gl_NormalMatrix * Binormal);
    vec3 tAxis = normalize(gl_NormalMatrix * Tangent);
    vec3 upAxis = normalize(gl_NormalMatrix * gl_Normal);

    // Serves a positional light (w = 1) and a directional one (w = 0) alike.
    vec4 light = gl_LightSource[0].position;
    vec3 l = light.xyz - position * light.w;
    vec3 e = -position;
    toLight = vec3(dot(l, sAxis), dot(l, tAxis), dot(l, upAxis));
    toEye = vec3(dot(e, sAxis), dot(e, tAxis), dot(e, upAxis));
    gl_Position = ftransform();
}
