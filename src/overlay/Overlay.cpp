#include "overlay/Overlay.h"

#include "effects/Effects.h"
#include "live/Diagnostics.h"
#include "live/ResourceCheck.h"
#include "materials/Material.h"
#include "shaderdev.h"
#include "text/BitmapFont.h"
#include "text/NumberText.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdio>

namespace {

// Font pixels a window pixel wide for every this many pixels of width.
const int widthPerFontPixel = 400;
// Where the text starts, as parts of the window: right of the meter's bar
// (which ends at a tenth of the width), level with its top.
const float leftEdge = 0.12f;
const float topEdge = 0.05f;
const int lineGap = 3; // font pixels between lines
const int margin = 2;  // font pixels of dark backing around the text

bool shown = false;

void drawBacking(float x0, float y0, float x1, float y1) {
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glEnd();
}

} // namespace

void setOverlayShown(bool show) {
    shown = show;
}

bool overlayShown() {
    return shown;
}

std::vector<std::string> overlayLines(float framesPerSecond) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f fps", (double)framesPerSecond);
    std::vector<std::string> lines = {
        effectLabel(selectedShader + 1),
        "set " + setName(selectedTex) + "  depth " + numberText(textures_param[selectedTex][0]) +
            "  bias " + numberText(textures_param[selectedTex][1]),
        rate,
    };
    std::string error = firstBuildError();
    if (!error.empty())
        lines.push_back(error);
    return lines;
}

// In window pixels, top left at the origin; the matrices and the depth test
// are put back as the frame-rate meter leaves them.
void drawOverlay(float framesPerSecond) {
    if (!shown)
        return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float width = (float)viewport[2], height = (float)viewport[3];
    const float pixel = (float)std::max(1, viewport[2] / widthPerFontPixel);
    const float lineHeight = (glyphHeight + lineGap) * pixel;
    std::vector<std::string> lines = overlayLines(framesPerSecond);

    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const float x = leftEdge * width, y = topEdge * height;
    float widest = 0.0f;
    for (const std::string& line : lines)
        widest = std::max(widest, textWidth(pixel, line));
    drawBacking(x - margin * pixel, y - margin * pixel, x + widest + margin * pixel,
                y + lines.size() * lineHeight - lineGap * pixel + margin * pixel);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < lines.size(); i++)
        drawText(x, y + i * lineHeight, pixel, lines[i]);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}
