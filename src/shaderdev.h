// The shader workbench: eight programs, two texture sets and the test surface.
#pragma once

#include "shader/Shader.h"

// A 2D texture made from a PNG file: its name, 0 when the GL gave none,
// -1 when the image is unusable.
int registerImage(const char* filename);

void loadResources();
void loadShaders();
void selectShader(int shader);
void updateSelectedShader();
void drawShader();

extern bool initialized;
extern int textures[2][2];         // [set][0] height map, [set][1] normal map
extern float textures_param[2][2]; // [set][0] heightScale, [set][1] perspectiveBias
extern Shader shaders[8];
extern const char* const vertexFiles[8]; // the source files of shaders[k]
extern const char* const fragmentFiles[8];
extern int selectedTex;
extern int selectedShader;
