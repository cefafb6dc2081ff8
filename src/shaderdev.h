// The shader workbench: eight programs, two texture sets and the test surface.
#pragma once

#include "png/PNGImage.h"
#include "shader/Shader.h"

#include <iterator>

// The workbench's files, the one list of them: the source pair of shaders[k],
// and the height and normal map of each texture set.
inline constexpr const char* vertexFiles[] = {
    "shaders/shader1.vert", "shaders/shader2.vert", "shaders/shader3.vert", "shaders/shader4.vert",
    "shaders/shader5.vert", "shaders/shader6.vert", "shaders/shader7.vert", "shaders/shader8.vert",
};
inline constexpr const char* fragmentFiles[] = {
    "shaders/shader1.frag", "shaders/shader2.frag", "shaders/shader3.frag", "shaders/shader4.frag",
    "shaders/shader5.frag", "shaders/shader6.frag", "shaders/shader7.frag", "shaders/shader8.frag",
};
inline constexpr int numberOfShaders = (int)std::size(vertexFiles);
// The effect (shaders[frameEffect - 1]) whose vertex stage sets up the
// texture-space frame, which others share: the accuracy's reference, and an
// effect of the user's given by its fragment source alone.
inline constexpr int frameEffect = 7;
// Room for the shipped programs and eight more (the user's effects,
// effects/AddedEffects.h).
inline constexpr int maxShaders = numberOfShaders + 8;
inline constexpr const char* textureFiles[][2] = {
    {"images/1-heightmap.png", "images/1-normalmap.png"},
    {"images/2-heightmap.png", "images/2-normalmap.png"},
};
inline constexpr int numberOfSets = (int)std::size(textureFiles);
// Room for the shipped sets and six more (the user's materials, Material.h).
inline constexpr int maxSets = numberOfSets + 6;

// The uniforms the workbench writes into the selected program, in the order
// it writes them: the two samplers' units, the set's bias and depth.
inline constexpr const char* workbenchUniforms[] = {"colourMap", "normalMap", "perspectiveBias",
                                                    "heightScale"};

// A 2D texture made from a PNG file: its name, 0 when the GL gave none,
// -1 when the image is unusable.
int registerImage(const char* filename);
// Uploads a decoded 24- or 32-bit image into the texture bound to the active
// unit, as level 0; returns the GL's error of the upload. The unpack
// alignment is left as it was.
GLenum uploadImage(const PNGImage& image);

void loadResources();
// Texture set's parameters as it is made: the shipped ones' by loadResources,
// a material's by its loading. What the view changes later is the verbs'.
void setTextureParameters(int set, float heightScale, float perspectiveBias);
void loadShaders();
void selectShader(int shader);
void updateSelectedShader();
// Program k given the workbench's uniforms, as updateSelectedShader gives the
// selected one.
void updateShader(int k);
// When set, called at the end of every updateShader that wrote the uniforms:
// what the program adds to program k's uniforms.
extern void (*shaderUpdated)(int k);
void drawShader();
// The test surface drawn by program k, as drawShader draws it with the
// selected one.
void drawShaderOf(int k);

// The programs: shaders[k] for the shipped ones, then those added after them.
// An added program is made only when one is asked for, so that a run without
// makes no GL call more, not even at exit.
Shader& shaderOf(int k);
int shaderCount();
// A new program after the others, not built; its index. At most maxShaders.
int addShader();
// Program k selected, then its uniforms written, as selectShader does for
// the digits' programs; k beyond the programs changes nothing.
void selectProgram(int k);
// The test surface drawn by any program, as drawShaderOf draws it.
void drawSurfaceWith(Shader& shader);

extern bool initialized;
extern int textures[maxSets][2];         // [set][0] height map, [set][1] normal map
extern float textures_param[maxSets][2]; // [set][0] heightScale, [set][1] perspectiveBias
extern Shader shaders[numberOfShaders];
extern int selectedTex;
extern int selectedShader;
