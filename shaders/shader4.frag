#version 120
// 4. Parallax mapping: the texture coordinate shifted by the height.
//
// The eye ray meets the flat square at st, but over a relief it would meet the
// raised surface earlier, nearer the eye. Taking the height h found at st as
// the height there, the surface point seen lies h * heightScale above the
// reference plane, which is reached from st by walking towards the eye:
//
//     st' = st + (h * heightScale + perspectiveBias) * eye.st / eye.up
//
// with the eye direction in texture space. The bias moves the reference plane
// (-heightScale / 2 puts it halfway down the relief, -heightScale at its top),
// so that the shifts run both ways and stay small. The near sides of bumps
// move towards the viewer and hide what lies behind them; colour and normal are
// then read at st'. One extra texture read, but the approximation breaks down
// at grazing angles, where eye.up is small and the shift large.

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

// Keeps the shift finite at grazing angles and seen from behind.
const float flattest = 0.05;

void main() {
    vec3 v = normalize(toEye);
    vec2 st = gl_TexCoord[0].st;
    float h = texture2D(colourMap, st).a;
    st += (h * heightScale + perspectiveBias) * v.xy / max(v.z, flattest);
    gl_FragColor = vec4(shade(st, normalize(toLight), v), 1.0);
}
