/*
 * Draws the relief that the effects are measured against by walking the height map patch by patch
 * for each fragment. The lit relief takes one draw of reliefProgram straight into the caller's
 * framebuffer. The shadowed one is split into passes that blending adds up in the float picture of
 * sum, and compositeProgram then puts the total on the surface. Both programs share the vertex
 * stage of one effect and are built on first use. The caller sets up matrices, depth test and
 * clear beforehand, and the uniforms are written anew for each draw because the selected set may
 * have changed.
 */
#include "accuracy/Reference.h"

#include "platform/GLSupport.h"
#include "shaderdev.h"

#include <GL/glew.h>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The shipped effects that are measured against the shadowed reference.
const int shadowedEffect = 8;

// The relief of effects 4 to 8 (shaders/shader7.frag and shader8.frag say how
// they model it), with nothing of theirs approximated. Heights are relief
// units, r, from 0 (deepest) to 1 (highest); a point at relief height r lies
// r * heightScale + perspectiveBias above the test surface, in texture units.
const char* const fragmentSource = R"(#version 120
#extension GL_ARB_shader_texture_lod : require
#extension GL_EXT_gpu_shader4 : require
uniform sampler2D colourMap; // unit 0: colour in RGB, height in alpha (1 highest)
uniform sampler2D normalMap; // unit 1: normal (along s, along t, up) * 0.5 + 0.5
uniform float heightScale;
uniform float perspectiveBias;
uniform vec2 texels;   // the height map's size
uniform bool shadowed; // with the lamp's shadow and the share of the sky seen
// The shadowed relief is summed over passes, each with its share of the
// directions of the sky's horizon and of the vertical slices of the lamp,
// numbered one after the other: pass k takes those numbered k, k + passes,
// and so on.
uniform float skyDirections;
uniform float lampSlices;
uniform float pass;
uniform float passes;

varying vec3 toLight; // surface to light, texture space
varying vec3 toEye;   // surface to eye, texture space

// The effects' own constants.
const float shininess = 40.0;
const float gloss = 0.3;
const float flattest = 0.05;
const float lampRadius = 2.0;
const float sunHalfAngle = 0.005;

const float pi = 3.14159265;
const float halfPi = 1.57079633;

// A line over the map crosses the bilinear patches between texel centres one
// by one; along it, the height within a patch is a quadratic. The loops'
// bound: more patches than a ray of the flattest eye crosses over a relief a
// whole texture deep, and than a horizon a whole texture deep is searched.
const int mostPatches = 65536;
// A horizon is searched until nothing farther can stand higher than what was
// found, or than an elevation whose tangent is horizonTolerance: the sky
// below it is 0.04 % of the sky, and no lamp shines that low.
const float horizonTolerance = 0.02;

// The height of texel ij (whole numbers; the map repeats), unfiltered.
float texel(vec2 ij) {
    return texelFetch2D(colourMap, ivec2(ij - texels * floor(ij / texels)), 0).a;
}

// The heights at a patch's corners: x its own texel, y the next along s, z
// the next along t, w the next along both.
vec4 corners(vec2 cell) {
    return vec4(texel(cell), texel(cell + vec2(1.0, 0.0)), texel(cell + vec2(0.0, 1.0)),
                texel(cell + vec2(1.0, 1.0)));
}

// The corners of the patch cell, the next along s or t (onward -1 or 1) from
// the patch with corners c: two of them are c's.
vec4 nextAlongS(vec4 c, vec2 cell, float onward) {
    return onward > 0.0 ? vec4(c.y, texel(cell + vec2(1.0, 0.0)), c.w, texel(cell + vec2(1.0, 1.0)))
                        : vec4(texel(cell), c.x, texel(cell + vec2(0.0, 1.0)), c.z);
}

vec4 nextAlongT(vec4 c, vec2 cell, float onward) {
    return onward > 0.0 ? vec4(c.z, c.w, texel(cell + vec2(0.0, 1.0)), texel(cell + vec2(1.0, 1.0)))
                        : vec4(texel(cell), texel(cell + vec2(1.0, 0.0)), c.x, c.y);
}

// On to the patch the line enters next, its corners c updated: along s where
// the side along s lies nearer ahead, else along t.
void stepToNextPatch(vec2 sides, vec2 onward, inout vec2 cell, inout vec4 c) {
    if (sides.x <= sides.y) {
        cell.x += onward.x;
        c = nextAlongS(c, cell, onward.x);
    } else {
        cell.y += onward.y;
        c = nextAlongT(c, cell, onward.y);
    }
}

// The height in the patch with corners c along the line that passes its point
// p (0 to 1 each way) and moves by w a unit of its parameter x:
// h0 + h1 x + h2 x^2, as (h0, h1, h2).
vec3 alongPatch(vec4 c, vec2 p, vec2 w) {
    float kx = c.y - c.x;
    float ky = c.z - c.x;
    float kxy = c.w - c.y - c.z + c.x;
    return vec3(c.x + kx * p.x + ky * p.y + kxy * p.x * p.y,
                kx * w.x + ky * w.y + kxy * (p.x * w.y + p.y * w.x), kxy * w.x * w.y);
}

// Where a line a + x w (in texels) leaves the patch cell: the x of the side
// along s and of the side along t that lie ahead.
vec2 sidesAhead(vec2 a, vec2 w, vec2 cell) {
    vec2 ahead = vec2(w.x > 0.0 ? 1.0 : 0.0, w.y > 0.0 ? 1.0 : 0.0);
    return vec2(w.x != 0.0 ? (cell.x + ahead.x - a.x) / w.x : 1e30,
                w.y != 0.0 ? (cell.y + ahead.y - a.y) / w.y : 1e30);
}

// The first sigma from 0 to 1 at which c0 + c1 sigma + c2 sigma^2 is not below
// 0, given that it is below 0 at 0; 2 if none.
float firstCrossing(float c0, float c1, float c2) {
    float discriminant = c1 * c1 - 4.0 * c2 * c0;
    if (discriminant < 0.0)
        return 2.0;
    // The roots without cancellation; the first of them beyond 0.
    float q = -0.5 * (c1 + (c1 < 0.0 ? -1.0 : 1.0) * sqrt(discriminant));
    float first = 2.0;
    if (c2 != 0.0 && q / c2 >= 0.0)
        first = q / c2;
    if (q != 0.0 && c0 / q >= 0.0)
        first = min(first, c0 / q);
    return first;
}

// The highest r at which the eye ray, start + r * perHeight, is not above the
// map: the point the eye sees, found patch by patch from the ray's top down.
// At r = 0 the ray is never above the map.
float firstHit(vec2 start, vec2 perHeight) {
    // Down from r = 1 (x = 0) to r = 0 (x = 1), in texels: a + x w.
    vec2 a = (start + perHeight) * texels - 0.5;
    vec2 w = -perHeight * texels;
    vec2 onward = vec2(w.x < 0.0 ? -1.0 : 1.0, w.y < 0.0 ? -1.0 : 1.0);
    vec2 cell = floor(a);
    vec4 c = corners(cell);
    float xIn = 0.0;
    for (int i = 0; i < mostPatches; i++) {
        vec2 sides = sidesAhead(a, w, cell);
        float xOut = clamp(min(sides.x, sides.y), xIn, 1.0);
        float span = xOut - xIn;
        vec3 h = alongPatch(c, a + xIn * w - cell, w);
        // The map less the ray's height, 1 - x, across the patch, by sigma
        // from 0 (xIn) to 1 (xOut).
        float c0 = h.x - (1.0 - xIn);
        if (c0 >= 0.0)
            return 1.0 - xIn;
        float sigma = firstCrossing(c0, (h.y + 1.0) * span, h.z * span * span);
        if (sigma <= 1.0)
            return 1.0 - (xIn + sigma * span);
        if (xOut >= 1.0)
            return 0.0;
        stepToNextPatch(sides, onward, cell, c);
        xIn = xOut;
    }
    return 0.0;
}

// The tangent of the horizon's elevation seen from the relief point at st and
// height r in the direction u of the surface's plane: the steepest rise of the
// relief over its distance, found patch by patch outwards (within a patch
// where the rise's derivative vanishes, or at the patch's end). The relief
// repeats without end, so the flat horizon is always hidden: at least 0. The
// search stops once the horizon reaches enough, or once nothing farther can
// rise above both it and lowest.
float horizon(vec2 st, float r, vec2 u, float enough, float lowest) {
    float room = (1.0 - r) * heightScale; // the most any relief stands above the point
    vec2 a = st * texels - 0.5;
    vec2 w = u * texels; // texels a texture unit of distance
    vec2 onward = vec2(w.x < 0.0 ? -1.0 : 1.0, w.y < 0.0 ? -1.0 : 1.0);
    vec2 cell = floor(a);
    vec4 c = corners(cell);
    float steepest = 0.0;
    float dIn = 0.0;
    for (int i = 0; i < mostPatches; i++) {
        vec2 sides = sidesAhead(a, w, cell);
        float dOut = max(min(sides.x, sides.y), dIn);
        float span = dOut - dIn;
        // Heights above the point along the patch, by the distance beyond dIn.
        vec3 h = alongPatch(c, a + dIn * w - cell, w) - vec3(r, 0.0, 0.0);
        float rise = 0.0;
        if (dIn == 0.0) {
            // The point lies on the patch: the rise is its slope, growing or
            // falling with the distance.
            rise = max(h.y, h.y + h.z * span);
        } else {
            rise = (h.x + (h.y + h.z * span) * span) / dOut;
            // (h0 + h1 x + h2 x^2) / (dIn + x) is flat where
            // h2 x^2 + 2 h2 dIn x + h1 dIn - h0 = 0.
            float b = 2.0 * h.z * dIn;
            float discriminant = b * b - 4.0 * h.z * (h.y * dIn - h.x);
            if (h.z != 0.0 && discriminant >= 0.0) {
                float root = (-b + sqrt(discriminant)) / (2.0 * h.z);
                if (root > 0.0 && root < span)
                    rise = max(rise, (h.x + (h.y + h.z * root) * root) / (dIn + root));
            }
        }
        steepest = max(steepest, rise * heightScale);
        if (steepest >= enough || room <= dOut * max(steepest, lowest))
            break;
        stepToNextPatch(sides, onward, cell, c);
        dIn = dOut;
    }
    return steepest;
}

// Colour and normal are read as over the pixel's footprint on the surface,
// as effect 3 reads them (where a map has mipmaps; the shipped ones have none).
vec2 footprintX, footprintY;

// As effect 8 shades, ambient * sky + direct * lit; effects 3 to 7 shade so
// with sky and lit 1.
void shade(vec2 st, vec3 l, vec3 v, out vec3 ambient, out vec3 direct) {
    vec4 colourAndHeight = texture2DGradARB(colourMap, st, footprintX, footprintY);
    vec3 colour = colourAndHeight.rgb;
    vec3 n = normalize(texture2DGradARB(normalMap, st, footprintX, footprintY).rgb * 2.0 - 1.0);
    float diffuse = max(dot(n, l), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0) {
        float h = colourAndHeight.a;
        specular = gloss * h * h * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
    }
    ambient = colour * gl_LightSource[0].ambient.rgb;
    direct = colour * gl_LightSource[0].diffuse.rgb * diffuse +
             gl_LightSource[0].specular.rgb * specular;
}

// This pass's part of the share of the sky that the point sees, each
// direction weighted by the cosine to the surface's normal: over the
// horizon's directions, the sky above an elevation e is cos(e) squared of the
// open sky.
float skySeen(vec2 st, float r) {
    float seen = 0.0;
    for (float k = pass; k < skyDirections; k += passes) {
        float a = 2.0 * pi * (k + 0.5) / skyDirections;
        float t = horizon(st, r, vec2(cos(a), sin(a)), 1e30, horizonTolerance);
        seen += 1.0 / (1.0 + t * t);
    }
    return seen / skyDirections;
}

// This pass's part of the share of the lamp's solid angle that the point
// sees: the lamp a sphere
// whose directions from the point form a cone of the given radius around c.
// The cone is cut into vertical slices by azimuth; within a slice, a
// direction is seen when it stands above the horizon in its azimuth, and the
// slice's solid angle above an elevation is the difference of the sines.
float lampSeen(vec2 st, float r, vec3 c, float radius) {
    float elevation = asin(clamp(c.z, -1.0, 1.0));
    float azimuth = atan(c.y, c.x);
    bool aroundPole = elevation + radius >= halfPi || elevation - radius <= -halfPi;
    float across = aroundPole ? pi : asin(min(sin(radius) / cos(elevation), 1.0));
    float whole = 0.0;
    float seen = 0.0;
    for (float k = 0.0; k < lampSlices; k += 1.0) {
        float off = across * (2.0 * (k + 0.5) / lampSlices - 1.0);
        float a = cos(elevation) * cos(off);
        float b = c.z;
        float reach = cos(radius) / max(sqrt(a * a + b * b), 1e-6);
        if (reach >= 1.0)
            continue;
        float middle = atan(b, a);
        float spread = acos(reach);
        float low = max(middle - spread, -halfPi);
        float high = min(middle + spread, halfPi);
        whole += sin(high) - sin(low);
        if (high <= 0.0 || mod(skyDirections + k, passes) != pass)
            continue;
        vec2 u = vec2(cos(azimuth + off), sin(azimuth + off));
        float lowest = max(tan(max(low, 0.0)), horizonTolerance);
        float t = horizon(st, r, u, tan(min(high, 1.5707)), lowest);
        seen += max(sin(high) - sin(max(low, atan(t))), 0.0);
    }
    return whole > 0.0 ? seen / whole : 0.0;
}

void main() {
    footprintX = dFdx(gl_TexCoord[0].st);
    footprintY = dFdy(gl_TexCoord[0].st);
    vec3 v = normalize(toEye);
    vec2 eyeShift = v.xy / max(v.z, flattest);
    vec2 perHeight = heightScale * eyeShift;
    vec2 start = gl_TexCoord[0].st + perspectiveBias * eyeShift; // ray(0)
    float r = firstHit(start, perHeight);
    vec2 hit = start + r * perHeight;
    vec3 l = normalize(toLight);
    vec3 ambient, direct;
    shade(hit, l, v, ambient, direct);
    if (!shadowed) {
        gl_FragColor = vec4(ambient + direct, 1.0);
        return;
    }
    // The length of toLight is w times the distance to the light.
    float w = gl_LightSource[0].position.w;
    float radius =
        w > 0.0 ? asin(min(lampRadius * w / max(length(toLight), 1e-4), 1.0)) : sunHalfAngle;
    gl_FragColor = vec4(ambient * skySeen(hit, r) + direct * lampSeen(hit, r, l, radius), 1.0);
}
)";

// The passes of the shadowed relief, summed, drawn on the surface: each
// pixel's sum read back where the surface covers it.
const char* const compositeSource = R"(#version 120
uniform sampler2D summed;
uniform vec4 viewport; // x, y, width, height
void main() {
    gl_FragColor = vec4(texture2D(summed, (gl_FragCoord.xy - viewport.xy) / viewport.zw).rgb, 1.0);
}
)";

// The sky's directions and the lamp's slices at the converged work. llvmpipe
// ends every loop of a fragment program after 65535 turns of its loops
// together, so the shadowed relief is summed over passes of so many
// directions that their walks over the map stay far below that.
const double skyDirections = 64.0;
const double lampSlices = 32.0;
// At work 1 there are 64 + 32 = 96 directions, hence 12 passes of 8. More work therefore means
// more passes, not longer ones, which keeps each fragment program's loop turns bounded by the same
// number of walks.
const int directionsPerPass = 8;
// The relief's samplers read units 0 and 1, so the summed picture can be bound here without
// displacing either map.
const GLenum summingUnit = GL_TEXTURE2; // beside the surface's two maps

// Effect N's program, as effects/Effects numbers them.
const Shader& programOf(int effect) {
    // Effects count from 1 and shaderOf from 0: effect 8 is shaderOf(7). An effect of 0 would ask
    // for index -1, so callers must pass a number from 1 up.
    return shaderOf(effect - 1);
}

// A fixed fragment source joined to the vertex stage of an effect that can change while the
// program runs. build() must have returned true before the setters or the shader are used. The
// setters look locations up by name at each call, so a location from before a rebuild is never
// reused.
struct Program {
    explicit Program(const char* source) : fragment(source) {}

    // Only the pointer is kept, so the text must outlive the object; the two string literals do.
    const char* fragment;
    Shader shader;
    // Kept apart from built so that a failed build is remembered too: the same vertex stage is not
    // compiled again at every draw, and its message is printed once.
    bool tried = false;
    bool built = false;
    std::string builtFrom; // effect 7's vertex stage as it was built from it

    // Built on first use and again when effect 7's vertex stage has changed.
    bool build() {
        // The fragment source reads toLight, toEye and the texture coordinates, so this vertex
        // stage has to write them. Sharing it gives the reference the same eye and light vectors
        // as that effect, and an edit to its text is noticed here by comparing the whole string.
        const std::string& vertex = programOf(frameEffect).vertexCode();
        if (tried && vertex == builtFrom)
            return built;
        tried = true;
        // Recorded before the result is known, so that a failure also counts as the answer for
        // this text until the text changes.
        builtFrom = vertex;
        shader.loadVertexShaderFromString(vertex);
        shader.loadFragmentShaderFromString(fragment);
        // Linking resets every uniform to zero, which is one reason why the drawing functions
        // below write them all again after build().
        shader.compileAndLink();
        built = shader.lastBuild().linked;
        if (!built)
            std::fprintf(stderr,
                         "rainwright: the reference does not build with %s (it needs "
                         "GL_EXT_gpu_shader4 and GL_ARB_shader_texture_lod)\n",
                         vertexFiles[frameEffect - 1]);
        return built;
    }

    // A negative location is the GL's answer for a name that the linked program does not use; such
    // a value is dropped without a message, so a misspelt name goes unnoticed.
    void setFloat(const char* name, float value) {
        int location = shader.getVariableLocation(name);
        if (location >= 0)
            shader.setFloatVariable(location, value);
    }

    // Serves the samplers, which take a texture unit's number, and the bool shadowed, for which
    // the GL reads 0 as false and anything else as true.
    void setInt(const char* name, int value) {
        int location = shader.getVariableLocation(name);
        if (location >= 0)
            shader.setIntVariable(location, value);
    }

    // A size of 2 writes a vec2; any other size is written as a vec4, so value must then hold four
    // floats. The uniform calls act on the program in use, hence the shader is enabled around
    // them, and hasShaderPrograms() is asked first because the ARB entry points are called
    // directly.
    void setVector(const char* name, const float* value, int size) {
        int location = shader.getVariableLocation(name);
        if (location < 0 || !hasShaderPrograms())
            return;
        shader.enableShader();
        if (size == 2)
            glUniform2fvARB(location, 1, value);
        else
            glUniform4fvARB(location, 1, value);
        shader.disableShader();
    }
};

// For each fragment this program follows the eye ray down to the first point of the relief, shades
// it, and for the shadowed relief scales the ambient part by the sky seen and the direct part by
// the lamp seen. A horizon whose tangent is 1, for instance, leaves 1 / (1 + 1) = half of the sky
// in its direction.
Program reliefProgram(fragmentSource);
// It only copies: the summed colour at the fragment's place in the viewport, with alpha set to 1.
Program compositeProgram(compositeSource);

// A float picture of the viewport's size that the passes are summed into.
struct Sum {
    // 0 means not created yet, as the GL never hands out 0 as a name.
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0, height = 0;

    // Makes the float picture fit a viewport of w by h. The extensions are checked before any of
    // their functions is called, and a new size respecifies the storage of the same texture rather
    // than creating another. It leaves no contents to rely on: drawShadowed clears the picture
    // before summing.
    bool prepare(int w, int h) {
        if (!GLEW_ARB_framebuffer_object || !GLEW_ARB_texture_float) {
            std::fprintf(stderr, "rainwright: the shadowed reference needs "
                                 "GL_ARB_framebuffer_object and GL_ARB_texture_float\n");
            return false;
        }
        if (framebuffer != 0 && w == width && h == height)
            return true;
        if (framebuffer == 0) {
            glGenFramebuffers(1, &framebuffer);
            glGenTextures(1, &texture);
        }
        width = w;
        height = h;
        glBindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter expects mipmaps, and a texture without them would read as
        // black. Nearest suits the composite as well, since each fragment wants exactly its own
        // pixel's sum and no blend with its neighbours.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Floats keep the small share that each pass adds; an 8-bit picture would round every
        // share and cut the running sum off at 1.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // Whether a float texture can be drawn into is up to the driver, so it has to be asked
        // with the framebuffer bound. No depth buffer is attached; the passes do not need one.
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete)
            std::fprintf(stderr, "rainwright: the GL cannot draw into a float picture for the "
                                 "shadowed reference\n");
        return complete;
    }
};

// One picture serves all shadowed draws, so successive draws at the same viewport size reuse its
// storage.
Sum sum;

// The size of the selected set's height map, bound to unit 0 as the surface
// binds it.
void heightMapSize(float size[2]) {
    // Without multitexture there is a single unit and glActiveTexture may not exist.
    if (hasMultitexture())
        glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[selectedTex][0]);
    GLint w = 1;
    GLint h = 1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // The fragment program divides by this size to wrap texel numbers, so it must not be 0. On a
    // map 256 wide, texel -1 becomes -1 - 256 * floor(-1 / 256) = 255.
    size[0] = (float)(w > 0 ? w : 1);
    size[1] = (float)(h > 0 ? h : 1);
}

// Writes every uniform of reliefProgram except pass, which the callers set themselves. For the lit
// relief work and passes have no effect on the picture, because the fragment program returns
// before it reads them.
void writeUniforms(bool shadowed, double work, int passes) {
    reliefProgram.setInt("colourMap", 0);
    reliefProgram.setInt("normalMap", 1);
    reliefProgram.setFloat("heightScale", textures_param[selectedTex][0]);
    // Together with heightScale this places the relief about the surface. With a scale of 0.04 and
    // a bias of -0.02, say, the highest point lies 0.02 above the surface and the deepest 0.02
    // below it, and an eye ray at 45 degrees shifts by the same amounts along the map.
    reliefProgram.setFloat("perspectiveBias", textures_param[selectedTex][1]);
    reliefProgram.setInt("shadowed", shadowed ? 1 : 0);
    // Rounded up so that the fragment program's loops run over whole numbers of directions.
    // drawShadowed rounds in the same way when it counts the passes, and the two must agree.
    reliefProgram.setFloat("skyDirections", (float)std::ceil(work * skyDirections));
    reliefProgram.setFloat("lampSlices", (float)std::ceil(work * lampSlices));
    reliefProgram.setFloat("passes", (float)passes);
    float texels[2];
    heightMapSize(texels);
    reliefProgram.setVector("texels", texels, 2);
}

// Each pass into the float picture, added to what the ones before left; then
// the sum on the surface where the caller draws, with its depth.
bool drawShadowed(double work) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Both are settled before any GL state is saved or changed, so a failure can return at once
    // with nothing to put back.
    if (!compositeProgram.build() || !sum.prepare(viewport[2], viewport[3]))
        return false;
    // At work 0.1 this is ceil(6.4) + ceil(3.2) = 7 + 4 = 11 directions, and the next line rounds
    // up to 2 passes. Pass 0 takes sky directions 0, 2, 4, 6 and lamp slices 1 and 3, pass 1 the
    // other five. work must be above 0: with no directions there would be no pass and a black
    // surface.
    const int directions = (int)(std::ceil(work * skyDirections) + std::ceil(work * lampSlices));
    const int passes = (directions + directionsPerPass - 1) / directionsPerPass;
    writeUniforms(true, work, passes);

    GLint drawing = 0;
    // The attribute stack does not hold the framebuffer binding, so it is saved by hand. The
    // groups pushed next cover the clear colour, the blending, the depth test and the viewport.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, sum.framebuffer);
    // The sum starts at its own corner wherever the caller's viewport lies. The composite undoes
    // this by subtracting the viewport's origin: with an origin of (100, 50), the fragment at
    // (100.5, 50.5) reads the centre of texel (0, 0).
    glViewport(0, 0, viewport[2], viewport[3]);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Every pass has to reach every pixel of the surface, as each carries a different share of the
    // sky and the lamp.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Plain addition. Each pass divides by the full number of sky directions and by the whole of
    // the lamp's solid angle, so the passes add up to the finished colour with no scaling
    // afterwards. Alpha grows by 1 a pass, which does no harm as the composite reads only the
    // colour. A pixel must be covered once per pass, or its share would count twice.
    glBlendFunc(GL_ONE, GL_ONE);
    for (int pass = 0; pass < passes; pass++) {
        // The only uniform that differs between passes. Each one repeats the eye ray and the
        // shading, and picks its own directions from this number.
        reliefProgram.setFloat("pass", (float)pass);
        drawSurfaceWith(reliefProgram.shader);
    }
    // Must come before the composite, which is to replace colours rather than add to them, and to
    // run under the caller's viewport and depth test.
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)drawing);

    const float area[4] = {(float)viewport[0], (float)viewport[1], (float)viewport[2],
                           (float)viewport[3]};
    // A sampler takes the unit's number, here 2, not the GL_TEXTURE2 constant.
    compositeProgram.setInt("summed", (int)(summingUnit - GL_TEXTURE0));
    compositeProgram.setVector("viewport", area, 4);
    glActiveTexture(summingUnit);
    glBindTexture(GL_TEXTURE_2D, sum.texture);
    glActiveTexture(GL_TEXTURE0);
    // Drawn with the same vertex stage as the passes, so it covers the same pixels. It also leaves
    // the surface's depth in the caller's framebuffer, which the passes could not do and from
    // which Measure.cpp tells the covered pixels.
    drawSurfaceWith(compositeProgram.shader);
    glActiveTexture(summingUnit);
    // The next shadowed draw renders into this texture, and the GL leaves the result undefined
    // when a texture is drawn into while a program samples it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

} // namespace

const char* reliefName(Relief relief) {
    return relief == Relief::shadowed ? "shadowed" : "lit";
}

// Effect 8 always gets the shadowed reference. Any other effect asks for it by having
// shadowedMarker somewhere in its fragment source, and as the text is searched at each call, an
// edited effect can change its reference.
Relief referenceOf(int effect) {
    bool asks = programOf(effect).fragmentCode().find(shadowedMarker) != std::string::npos;
    return effect == shadowedEffect || asks ? Relief::shadowed : Relief::lit;
}

bool drawReference(Relief which, double work) {
    // initialized is tested first, so nothing is compiled before the setup is done.
    if (!initialized || !reliefProgram.build())
        return false;
    if (which == Relief::shadowed)
        return drawShadowed(work);
    writeUniforms(false, work, 1);
    // The lit path never reads pass; writing it just leaves no value behind from an earlier
    // shadowed draw.
    reliefProgram.setFloat("pass", 0.0f);
    drawSurfaceWith(reliefProgram.shader);
    return true;
}
