#version 120
// 6. Steep parallax mapping: a linear search through height layers.
//
// Instead of guessing the height from one sample as effects 4 and 5 do, follow
// the eye ray into the relief and stop at the first sample point that is not
// above the height map: the ray is cut into layers of equal height and each
// layer costs one texture read. The relief is now right at every angle, with
// the near sides of bumps hiding what lies behind them, but the result is
// quantised to the layers: seen at a slant, the slopes show as stair steps.
// (There are no mipmaps, so reading textures inside the loop needs no
// derivatives.)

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
    gl_FragColor = vec4(shade(st, normalize(toLight), v), 1.0);
}
