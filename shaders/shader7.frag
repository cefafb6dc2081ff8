#version 120
// 7. Parallax occlusion mapping: linear search, then interpolation.
//
// The linear search of effect 6 ends between two sample points of the eye ray,
// the last above the height map and the first not above it. Treating the height
// map as straight between them, the crossing is found where the ray's height
// and the map's height meet, and colour and normal are read there. This removes
// the stair steps of effect 6 for the price of a few arithmetic operations, so
// fewer layers give a smooth relief; very thin features can still be missed
// between two samples.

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

// The eye ray, parametrised by relief height r (0 deepest, 1 highest): effect
// 4's shift, but for any height r rather than the one height found at st,
//
//     ray(r) = st + (r * heightScale + perspectiveBias) * eye.st / eye.up.
//
// The search walks it down from r = 1 in equal height steps, more of them the
// flatter the view, until the ray is no longer above the height map.
const float fewestLayers = 8.0;  // looking straight down
const float mostLayers = 48.0;   // looking along the surface
const int layerLimit = 48;
// Keeps the shift finite at grazing angles and seen from behind.
const float flattest = 0.05;

void main() {
    vec3 v = normalize(toEye);
    vec2 eyeShift = v.xy / max(v.z, flattest);
    vec2 perHeight = heightScale * eyeShift; // shift of the ray per unit of height
    vec2 st = gl_TexCoord[0].st + perspectiveBias * eyeShift + perHeight; // ray(1)
    float layer = 1.0 / mix(mostLayers, fewestLayers, v.z);

    float r = 1.0;
    float h = texture2D(colourMap, st).a;
    float rAbove = r, hAbove = h; // the last point of the ray still above the map
    for (int i = 0; i < layerLimit && h < r; i++) {
        rAbove = r;
        hAbove = h;
        r -= layer;
        st -= perHeight * layer;
        h = texture2D(colourMap, st).a;
    }

    // Where the ray crosses the straight line between the last two samples.
    float above = rAbove - hAbove, below = h - r;
    float rHit = r + layer * below / max(above + below, 1e-5);
    vec2 hit = st + perHeight * (rHit - r);
    gl_FragColor = vec4(shade(hit, normalize(toLight), v), 1.0);
}
