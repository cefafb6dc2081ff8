// The two textures a prepared material becomes on the GL: unit 0 the colour
// in RGB and the height in alpha (16 bits a sample where the height has 16),
// unit 1 the normals; every mipmap level made here, filtered trilinearly.
#pragma once

#include "materials/MaterialImage.h"

#include <GL/glew.h>

// Textures made anew for a set, shown only once both are whole.
struct SetTextures {
    GLuint names[2] = {0, 0};
};

// What keeps this GL from holding a material of the colour map's size, or
// empty.
std::string glRefusal(int width, int height, bool wideHeights);

// Both textures made at the colour map's size with every level, their
// storage the GL's from now: its first storage of a texture costs it more
// than the upload, and is better done while the maps are decoding. The
// uploads then reuse it where the formats agree.
void reserveTextures(SetTextures& t, int width, int height, bool wideHeights);

// Each uploads into the texture of t that it reserved, or a new one; the GL's error of the upload,
// or GL_NO_ERROR. The active unit's binding and the unpack alignment are left as they were. The
// maps are released as soon as the GL holds them.
GLenum uploadNormals(SetTextures& t, MapImage& normals);
GLenum uploadColourAndHeights(SetTextures& t, MapImage& colour, MapImage& heights);

// The set shows t from now on; its textures before are deleted.
void adoptTextures(int set, SetTextures& t);
// t is deleted, the set keeps what it showed.
void discardTextures(SetTextures& t);
