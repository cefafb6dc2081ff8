/*
 * Draws two scissored halves of the viewport with a line between them, and turns a right-button
 * drag into a share of the width. A press stores the pointer, the share and the width in the
 * static fields, and each later move is worked out from that record, so a move counts only after a
 * press.
 */
#include "compare/Compare.h"

#include "accuracy/Reference.h"
#include "shaderdev.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <cmath>

static const int rightButton = 2; // GLUT's numbering: 0 left, 1 middle, 2 right
static const int buttonDown = 0;
static const int lineWidth = 2; // pixels
static const float lineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
static bool holding = false;
static int holdX = 0;
static double holdDivider = middleDivider;
static int holdWidth = 1;

int dividerColumn(int width) {
    // The share is rounded to the nearest column: 0.5 of 801 is 400.5, which gives 401.
    return (int)std::lround(dividerShare() * width);
}

static void drawSide(int k, int x, int y, int width, int height) {
    glScissor(x, y, width, height);
    updateShader(k);
    drawShaderOf(k);
}

// A clear of the line's columns: no matrices, no lighting, and the depth the
// surface left, so the rain still hides behind it.
static void drawLine(int x, int y, int height) {
    // The clear colour is GL state that later clears use too, so it is read here and put back
    // after the line.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glScissor(x - lineWidth / 2, y, lineWidth, height);
    glClearColor(lineColour[0], lineColour[1], lineColour[2], lineColour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

void drawComparison() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int x = viewport[0], y = viewport[1], width = viewport[2], height = viewport[3];
    // Scissor boxes are in window coordinates, so the viewport's own x is added. The viewport
    // stays whole for both sides, which keeps their pictures aligned.
    const int split = x + dividerColumn(width);

    glEnable(GL_SCISSOR_TEST);
    drawSide(leftEffect() - 1, x, y, split - x, height);
    if (comparingReference()) {
        glScissor(split, y, x + width - split, height);
        drawReference(referenceOf(selectedEffect()));
    } else {
        drawSide(selectedShader, split, y, x + width - split, height);
    }
    drawLine(split, y, height);
    glDisable(GL_SCISSOR_TEST);
}

void handleDividerButton(int button, int state, int x) {
    if (button != rightButton)
        return;
    if (state != buttonDown || !comparing()) {
        holding = false;
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    holding = true;
    holdX = x;
    holdDivider = dividerShare();
    holdWidth = viewport[2] > 0 ? viewport[2] : 1;
}

bool dragDivider(int x) {
    // A comparison ended in the middle of a drag lets the divider go.
    holding = holding && comparing();
    if (!holding)
        return false;
    // Measured from the press, not from the last move, so rounding cannot add up. Held at 0.5 in
    // 800 pixels, a pointer 80 to the right gives 0.6.
    setDivider(holdDivider + (double)(x - holdX) / holdWidth);
    return true;
}
