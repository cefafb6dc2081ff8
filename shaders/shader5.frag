#version 120
// 5. Parallax mapping with offset limiting.
//
// As effect 4, but the shift is not divided by the eye direction's upward part:
//
//     st' = st + (h * heightScale + perspectiveBias) * eye.st
//
// with the eye direction normalised, so no shift exceeds the depth of the
// relief. Seen head on this is nearly the same as effect 4; at grazing angles,
// where effect 4 swims and tears, this one stays calm, at the price of too
// little parallax there.

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha (1 highest)
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5
uniform float heightScale;     // depth of the relief, in texture units
uniform float perspectiveBias; // shifts the reference plane: offset = h * scale + bias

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
    vec3 v = normalize(toEye);
    vec2 st = gl_TexCoord[0].st;
    float h = texture2D(colourMap, st).a;
    st += (h * heightScale + perspectiveBias) * v.xy;
    gl_FragColor = vec4(shade(st, normalize(toLight), v), 1.0);
}
