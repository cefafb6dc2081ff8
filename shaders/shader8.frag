#version 120
// 8. Parallax occlusion mapping with self-shadowing towards the light.
//
// Effect 7 finds the point of the relief that the eye sees. From that point a
// second ray is followed up towards light 0 until it leaves the top of the
// relief; wherever the height map rises above it, the relief casts a shadow on
// the point. The shadow is soft: each sample blocks by how far the map rises
// above the ray, weighted less the farther along the ray it is, and the worst
// sample decides. Shadowed points keep the ambient light only. Head on the
// shadows are thin, as the light is near the viewer; turn the surface
// (trackball) or let the light orbit to see them grow.

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha (1 highest)
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5
uniform float heightScale;     // depth of the relief, in texture units
uniform float perspectiveBias; // shifts the reference plane: offset = h * scale + bias

varying vec3 toLight; // surface to light, texture space
varying vec3 toEye;   // surface to eye, texture space

const float shininess = 40.0;
const float gloss = 0.3; // of the highest parts; the low mortar and sand are matte
const int shadowSamples = 16;
const float shadowHardness = 8.0;

// As in effects 3 to 7, but the diffuse and specular parts are scaled by lit,
// 1 in full light and 0 in full shadow.
vec3 shade(vec2 st, vec3 l, vec3 v, float lit) {
    vec4 colourAndHeight = texture2D(colourMap, st);
    vec3 colour = colourAndHeight.rgb;
    vec3 n = normalize(texture2D(normalMap, st).rgb * 2.0 - 1.0);
    float diffuse = max(dot(n, l), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0) {
        float h = colourAndHeight.a;
        specular = gloss * h * h * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
    }
    return colour * (gl_LightSource[0].ambient.rgb +
                     gl_LightSource[0].diffuse.rgb * diffuse * lit) +
           gl_LightSource[0].specular.rgb * specular * lit;
}

// How much light reaches the relief point at texture coordinate st and height
// r, along the light ray r' -> st + (r' - r) * heightScale * l.st / l.up.
float lightReaching(vec2 st, float r, vec3 l) {
    if (l.z <= 0.0)
        return 0.0;
    vec2 perHeight = heightScale * l.xy / l.z;
    float shadow = 0.0;
    for (int i = 1; i <= shadowSamples; i++) {
        float along = float(i) / float(shadowSamples);
        float rRay = r + (1.0 - r) * along;
        float h = texture2D(colourMap, st + perHeight * (rRay - r)).a;
        shadow = max(shadow, (h - rRay) * (1.0 - along));
    }
    return 1.0 - clamp(shadow * shadowHardness, 0.0, 1.0);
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
    vec3 l = normalize(toLight);
    gl_FragColor = vec4(shade(hit, l, v, lightReaching(hit, rHit, l)), 1.0);
}
