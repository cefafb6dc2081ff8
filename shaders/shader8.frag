#version 120
// 8. Parallax occlusion mapping with soft self-shadowing and ambient occlusion.
//
// Effect 7 finds the point of the relief that the eye sees. Two things then
// darken it where the relief hides its light:
//
// - Shadow: a ray is followed from the point up towards light 0 until it leaves
//   the top of the relief. The light is a round lamp, not a point, so each
//   sample of the ray compares the elevation of the relief's top there, seen
//   from the point, with the elevation of the lamp: where the relief covers
//   part of the lamp's disk the point is in penumbra, where it covers all of it
//   in full shadow. The penumbra grows with the occluder's distance, as under a
//   real lamp, and reaches just outside the hard shadow too, which is where the
//   eye sees it when the light is near the viewer.
// - Ambient occlusion: the ambient light comes from the whole sky above the
//   surface; the relief around the point hides part of it. The horizon is
//   searched in eight directions, and each keeps the sky above its highest
//   elevation, weighted by the cosine to the surface's normal.
//
// Shadows show most with the light low and to the side: turn the surface
// (trackball) or let the light orbit to see them grow.

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha (1 highest)
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5
uniform float heightScale;     // depth of the relief, in texture units
uniform float perspectiveBias; // shifts the reference plane: offset = h * scale + bias

varying vec3 toLight; // surface to light, texture space
varying vec3 toEye;   // surface to eye, texture space

const float shininess = 40.0;
const float gloss = 0.3; // of the highest parts; the low mortar and sand are matte

// The lamp: radius in eye-space units (the surface is 10 across); its disk seen
// from the surface is lampRadius / distance radians across, each way. A
// directional light (w = 0) is as far as the sun, whose disk is this small:
const float lampRadius = 2.0;
const float sunHalfAngle = 0.005;
const int shadowSamples = 16;
// The shadow ray rises at least this steeply (the tangent of about 11 degrees):
// flatter, its samples would stride across whole bricks and stones. For a lower
// light the relief is searched as far as for this one, and occluders farther
// away cast no shadow.
const float lowestLight = 0.2;
// Relief units: bumps of the height map's fine grain no higher than this cast
// no shadow (they would speckle the lit faces with single dark pixels).
const float shadowBias = 0.03;

const int horizonDirections = 8;
const int horizonSteps = 4;
// How far the horizon is searched, in units of the relief's depth.
const float horizonReach = 0.75;

// As in effects 3 to 7, but the ambient part is scaled by sky, the share of the
// sky the point sees, and the diffuse and specular parts by lit, 1 in full
// light and 0 in full shadow.
vec3 shade(vec2 st, vec3 l, vec3 v, float sky, float lit) {
    vec4 colourAndHeight = texture2D(colourMap, st);
    vec3 colour = colourAndHeight.rgb;
    vec3 n = normalize(texture2D(normalMap, st).rgb * 2.0 - 1.0);
    float diffuse = max(dot(n, l), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0) {
        float h = colourAndHeight.a;
        specular = gloss * h * h * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
    }
    return colour * (gl_LightSource[0].ambient.rgb * sky +
                     gl_LightSource[0].diffuse.rgb * diffuse * lit) +
           gl_LightSource[0].specular.rgb * specular * lit;
}

// How much of the lamp the relief point at texture coordinate st and height r
// sees, the lamp's centre in direction l (normalised) and its disk halfAngle
// radians across each way. Heights are relief units (0 deepest, 1 highest).
// The relief is sampled towards the lamp along the ray that rises from the
// point to the top of the relief, at st + rise * heightScale * shift; seen from
// the point, the relief at a sample stands at elevation
// atan(h - r, rise * |shift|). The lamp's elevation less the highest of them
// is the margin: the disk is wholly above the relief at halfAngle or more, and
// wholly below it at -halfAngle or less.
float lampSeen(vec2 st, float r, vec3 l, float halfAngle) {
    vec2 shift = l.xy / max(l.z, lowestLight);
    float across = max(length(shift), 1e-4);
    float lampElevation = atan(l.z, length(l.xy));
    float margin = halfAngle;
    for (int i = 1; i <= shadowSamples; i++) {
        float rise = (1.0 - r) * float(i) / float(shadowSamples);
        float h = texture2D(colourMap, st + shift * (heightScale * rise)).a;
        margin = min(margin, lampElevation - atan(h - r - shadowBias, rise * across));
    }
    return smoothstep(-halfAngle, halfAngle, margin);
}

// The share of the sky above the surface that the relief point at st and
// height r sees. In each direction the highest elevation of the relief within
// reach bounds the sky; a sky above elevation e, weighted by the cosine to the
// surface's normal, is cos(e) squared of the open sky.
float skySeen(vec2 st, float r) {
    float seen = 0.0;
    for (int k = 0; k < horizonDirections; k++) {
        float angle = 6.2831853 * (float(k) + 0.5) / float(horizonDirections);
        vec2 direction = vec2(cos(angle), sin(angle));
        float steepest = 0.0; // tangent of the horizon's elevation
        for (int j = 1; j <= horizonSteps; j++) {
            float distance = horizonReach * float(j) / float(horizonSteps); // relief depths
            float h = texture2D(colourMap, st + direction * (distance * heightScale)).a;
            steepest = max(steepest, (h - r) / distance);
        }
        seen += 1.0 / (1.0 + steepest * steepest);
    }
    return seen / float(horizonDirections);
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
    // The length of toLight is w times the distance to the light.
    float halfAngle = lampRadius * gl_LightSource[0].position.w / max(length(toLight), 1e-4);
    float lit = lampSeen(hit, rHit, l, max(halfAngle, sunHalfAngle));
    gl_FragColor = vec4(shade(hit, l, v, skySeen(hit, rHit), lit), 1.0);
}
