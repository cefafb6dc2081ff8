#version 120
// 2. Height and normals made visible: height as grey on the left half, the
// eye-space normal as colour on the right half (see shader2.vert).

uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5

varying vec3 sAxis;
varying vec3 tAxis;
varying vec3 upAxis;

void main() {
    vec2 st = gl_TexCoord[0].st;
    if (st.s < 0.5) {
        gl_FragColor = vec4(vec3(texture2D(colourMap, st).a), 1.0);
    } else {
        vec3 n = texture2D(normalMap, st).rgb * 2.0 - 1.0;
        vec3 eyeNormal = normalize(n.x * sAxis + n.y * tAxis + n.z * upAxis);
        gl_FragColor = vec4(eyeNormal * 0.5 + 0.5, 1.0);
    }
}
