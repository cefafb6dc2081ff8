#version 120
// 3. Normal mapping: per-pixel diffuse and specular light from the normal map.
//
// The flat square is lit as if it had the relief of the height map: each
// fragment takes its normal from the normal map instead of the one vertex
// normal, and lights it with light 0 (ambient, diffuse and a Blinn-Phong
// highlight). Light and eye directions arrive in texture space, the frame in
// which the normal map stores its normals, so a bump whose side faces the light
// is bright on that side. The picture does not move with the relief, though:
// the bricks stay flat in outline, as seen from any angle.

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha (1 highest)
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5

varying vec3 toLight; // surface to light, texture space
varying vec3 toEye;   // surface to eye, texture space

const float shininess = 40.0;
const float gloss = 0.3; // of the highest parts; the low mortar and sand are matte

// Light 0 on the surface at texture coordinate st, with the normal map's normal:
// the light's ambient, its diffuse by the angle of incidence, and a Blinn-Phong
// highlight that grows with the height, all in texture space.
vec3 shade(vec2 st, vec3 l, vec3 v) {
    vec4 colourAndHeight = texture2D(colourMap, st);
    vec3 colour = colourAndHeight.rgb;
    vec3 n = normalize(texture2D(normalMap, st).rgb * 2.0 - 1.0);
    float diffuse = max(dot(n, l), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0) {
        float h = colourAndHeight.a;
        specular = gloss * h * h * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
    }
    return colour * (gl_LightSource[0].ambient.rgb + gl_LightSource[0].diffuse.rgb * diffuse) +
           gl_LightSource[0].specular.rgb * specular;
}

void main() {
    gl_FragColor = vec4(shade(gl_TexCoord[0].st, normalize(toLight), normalize(toEye)), 1.0);
}
