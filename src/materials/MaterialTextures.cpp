#include "materials/MaterialTextures.h"

#include "materials/MapResample.h"
#include "platform/RowBands.h"
#include "shaderdev.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// Rows of the 16-bit colour and height texture composed at a time: the
// whole picture in 16 bits would double what the maps take.
const int bandRows = 256;

bool isPowerOfTwo(int n) {
    return (n & (n - 1)) == 0;
}

// The active unit's binding and the unpack alignment, kept around an upload.
class UploadState {
  public:
    UploadState() {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // RGB rows of any width
    }
    ~UploadState() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glBindTexture(GL_TEXTURE_2D, (GLuint)binding);
    }

  private:
    GLint binding = 0, alignment = 4;
};

// The texture of unit bound, made first where it was not reserved, sampled
// as a material is: seen from afar or at a slant, a material's texels are
// many a pixel.
void bindTexture(SetTextures& t, int unit) {
    if (t.names[unit] != 0) {
        glBindTexture(GL_TEXTURE_2D, t.names[unit]);
        return;
    }
    glGenTextures(1, &t.names[unit]);
    glBindTexture(GL_TEXTURE_2D, t.names[unit]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (GLEW_EXT_texture_filter_anisotropic) {
        const GLfloat wanted = 8.0f;
        GLfloat largest = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(wanted, largest));
    }
}

// Level 0 from the map and every level below it, made here (the GL's own
// generation costs a software renderer a tenth of a second a texture); each
// level is halved on other threads while the GL takes the one before, and
// released once the next is made.
void uploadLevels(GLint internalFormat, GLenum format, MapImage& map) {
    MapImage level = std::move(map);
    for (int n = 0;; n++) {
        bool last = level.width == 1 && level.height == 1;
        MapImage next;
        std::thread halving;
        if (!last)
            halving = std::thread([&next, &level] { next = halved(level); });
        glTexImage2D(GL_TEXTURE_2D, n, internalFormat, level.width, level.height, 0, format,
                     GL_UNSIGNED_BYTE, level.data.data());
        if (last)
            return;
        halving.join();
        level = std::move(next);
    }
}

// Rows begin to end of the colour in RGB and the 16-bit heights in alpha.
void composeWide(const MapImage& colour, const MapImage& heights, int begin, int end,
                 uint16_t* out) {
    for (size_t p = (size_t)begin * colour.width, o = 0; p < (size_t)end * colour.width; p++) {
        for (int c = 0; c < 3; c++)
            out[o++] = (uint16_t)(colour.data[p * 4 + c] * 257);
        out[o++] = heights.wideSamples()[p];
    }
}

// The 16-bit texture, level by level, each composed a band of rows at a time
// from its colour and heights, which are halved for the next level meanwhile.
void uploadWide(MapImage& colour, MapImage& heights) {
    std::vector<uint16_t> band;
    for (int n = 0;; n++) {
        const int w = colour.width, h = colour.height;
        bool last = w == 1 && h == 1;
        MapImage nextColour, nextHeights;
        std::thread halving;
        if (!last)
            halving = std::thread([&] {
                nextColour = halved(colour);
                nextHeights = halved(heights);
            });
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA16, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT, nullptr);
        band.resize((size_t)std::min(bandRows, h) * w * 4);
        for (int y = 0; y < h; y += bandRows) {
            const int end = std::min(h, y + bandRows);
            forEachRowBand(end - y, w * 4, [&](int b, int e) {
                composeWide(colour, heights, y + b, y + e, band.data() + (size_t)b * w * 4);
            });
            glTexSubImage2D(GL_TEXTURE_2D, n, 0, y, w, end - y, GL_RGBA, GL_UNSIGNED_SHORT,
                            band.data());
        }
        if (last)
            return;
        halving.join();
        colour = std::move(nextColour);
        heights = std::move(nextHeights);
    }
}

} // namespace

std::string glRefusal(int width, int height, bool wideHeights) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if ((!isPowerOfTwo(width) || !isPowerOfTwo(height)) && !GLEW_VERSION_2_0 &&
        !GLEW_ARB_texture_non_power_of_two)
        return "is " + size + ", which this GL cannot show: before OpenGL 2.0 (or " +
               "ARB_texture_non_power_of_two) a texture's sides are powers of two";
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, wideHeights ? GL_RGBA16 : GL_RGBA8, width, height, 0,
                 GL_RGBA, wideHeights ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, nullptr);
    GLint proxyWidth = 0, largest = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (proxyWidth == 0)
        return "is " + size + ", more than this GL's textures hold (at most " +
               std::to_string(largest) + " a side, memory allowing)";
    return "";
}

void reserveTextures(SetTextures& t, int width, int height, bool wideHeights) {
    UploadState kept;
    // Never written: read, it costs the kernel's zero page.
    void* zeros = std::calloc((size_t)width * height, wideHeights ? 8 : 4);
    if (!zeros)
        return;
    const struct {
        GLint internalFormat;
        GLenum format, type;
    } units[2] = {{wideHeights ? GL_RGBA16 : GL_RGBA8, GL_RGBA,
                   GLenum(wideHeights ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE)},
                  {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE}};
    for (int unit = 0; unit < 2; unit++) {
        bindTexture(t, unit);
        for (int n = 0, w = width, h = height;;
             n++, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            glTexImage2D(GL_TEXTURE_2D, n, units[unit].internalFormat, w, h, 0, units[unit].format,
                         units[unit].type, zeros);
            if (w == 1 && h == 1)
                break;
        }
    }
    std::free(zeros);
    // What the GL could not reserve, the uploads ask for again and report.
    while (glGetError() != GL_NO_ERROR)
        ;
}

GLenum uploadNormals(SetTextures& t, MapImage& normals) {
    UploadState kept;
    bindTexture(t, 1);
    uploadLevels(GL_RGB8, GL_RGB, normals);
    return glGetError();
}

GLenum uploadColourAndHeights(SetTextures& t, MapImage& colour, MapImage& heights) {
    UploadState kept;
    bindTexture(t, 0);
    if (heights.wide) {
        uploadWide(colour, heights);
    } else {
        forEachRowBand(colour.height, colour.width * 4, [&](int begin, int end) {
            for (size_t p = (size_t)begin * colour.width; p < (size_t)end * colour.width; p++)
                colour.data[p * 4 + 3] = heights.data[p];
        });
        heights = MapImage();
        uploadLevels(GL_RGBA8, GL_RGBA, colour);
    }
    colour = heights = MapImage();
    return glGetError();
}

void adoptTextures(int set, SetTextures& t) {
    for (int unit = 0; unit < 2; unit++) {
        GLuint old = (GLuint)std::max(0, textures[set][unit]);
        if (old != 0)
            glDeleteTextures(1, &old);
        textures[set][unit] = (int)t.names[unit];
        t.names[unit] = 0;
    }
}

void discardTextures(SetTextures& t) {
    glDeleteTextures(2, t.names);
    t.names[0] = t.names[1] = 0;
}
