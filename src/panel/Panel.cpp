#include "panel/Panel.h"

#include "panel/Contents.h"
#include "panel/FrameTimes.h"
#include "panel/InputQueue.h"
#include "platform/Clock.h"
#include "workbench/Verbs.h"

#include <GL/glew.h>
#include <GL/glut.h>
#include <backends/imgui_impl_glut.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include <algorithm>

namespace {

const int keptFrames = 300;
const float preferredWidth = 270.0f; // pixels
const float widestShare = 0.4f;      // of the window's width: the rest shows the scene
// Seconds a frame where the clock is not read, so that a scripted run's
// picture of the panel has the same bytes every time.
const float fixedStep = 1.0f / 60.0f;
const float shortestStep = 1.0e-4f;   // seconds: ImGui takes no step of 0
const int wheelUp = 3, wheelDown = 4; // GLUT's buttons for the wheel

bool created = false;
bool inWindow = false;
bool callbacksRegistered = false;
bool drawnLast = false; // the frame before drew the panel
bool onLeft = false;

InputQueue input;
FrameTimes times(keptFrames);
CFAbsoluteTime lastFrame = 0.0; // 0: none since the panel was shown

// What the last frame left: where the panel lies in window pixels, whether a
// pop-up of it is open, whether one of its fields is being typed in.
ImVec2 panelMin, panelMax;
bool popupOpen = false;
bool typing = false;

int buttonsHeld = 0; // a bit for each GLUT button
bool pressOnPanel = false;
// GLUT gives the modifiers only inside the mouse and key callbacks.
int modifiers = 0;

InputEvent event(InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = (float)x;
    e.y = (float)y;
    e.ctrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    e.shift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    e.alt = (modifiers & GLUT_ACTIVE_ALT) != 0;
    return e;
}

InputEvent keyEvent(int code, bool down) {
    InputEvent e = event(InputEvent::key, 0, 0);
    e.code = code;
    e.down = down;
    return e;
}

void hover(int x, int y) {
    if (panelOn() && buttonsHeld == 0)
        input.push(event(InputEvent::move, x, y));
}

void keyReleased(unsigned char key, int, int) {
    modifiers = glutGetModifiers();
    if (panelOn())
        input.push(keyEvent(key, false));
}

// Special keys move the cursor in a field being typed in; they have no other use.
void specialPressed(int key, int, int) {
    modifiers = glutGetModifiers();
    if (panelOn() && typing)
        input.push(keyEvent(256 + key, true));
}

void specialReleased(int key, int, int) {
    modifiers = glutGetModifiers();
    if (panelOn())
        input.push(keyEvent(256 + key, false));
}

void registerCallbacks() {
    if (!inWindow || callbacksRegistered)
        return;
    glutPassiveMotionFunc(hover);
    glutKeyboardUpFunc(keyReleased);
    glutSpecialFunc(specialPressed);
    glutSpecialUpFunc(specialReleased);
    callbacksRegistered = true;
}

void create() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written beside the program.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (inWindow)
        ImGui_ImplGLUT_Init(); // its map of GLUT's keys
    ImGui_ImplOpenGL2_Init();
    created = true;
}

void buildWindow() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = std::min(preferredWidth, widestShare * display.x);
    ImGui::SetNextWindowPos(ImVec2(onLeft ? 0.0f : display.x - width, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(width, display.y));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    ImGui::Begin("Rainwright (g hides)", nullptr, flags);
    buildPanelContents(inWindow ? &times : nullptr, onLeft);
    panelMin = ImGui::GetWindowPos();
    panelMax = ImVec2(panelMin.x + ImGui::GetWindowWidth(), panelMin.y + ImGui::GetWindowHeight());
    ImGui::End();
    popupOpen = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup);
}

// An ImGui frame of the window's size: laid out, not yet drawn.
void layOut(float step) {
    ImGuiIO& io = ImGui::GetIO();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    io.DisplaySize = ImVec2((float)viewport[2], (float)viewport[3]);
    io.DeltaTime = step;
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    buildWindow();
    ImGui::Render();
    typing = io.WantTextInput;
}

// ImGui's renderer puts back what it changes but the current colour, which
// its colour array leaves undefined, and the client's arrays: the next
// frame's scene must find them as it left them.
void render() {
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    glPopClientAttrib();
    glPopAttrib();
}

bool overPanel(int x, int y) {
    return popupOpen || (x >= panelMin.x && x < panelMax.x && y >= panelMin.y && y < panelMax.y);
}

// Buttons and keys let go while the panel is hidden are up when it comes back.
void releaseAll() {
    input.clear();
    buttonsHeld = 0;
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
}

} // namespace

void usePanelInWindow() {
    inWindow = true;
}

void drawPanel() {
    if (!panelOn()) {
        if (drawnLast)
            releaseAll();
        drawnLast = false;
        return;
    }
    if (!created)
        create();
    registerCallbacks();
    if (!drawnLast) {
        // The times of an earlier showing would make a gap of the hidden time.
        times.clear();
        lastFrame = 0.0;
        drawnLast = true;
    }
    float step = fixedStep;
    if (inWindow) {
        CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
        if (lastFrame != 0.0) {
            times.add((now - lastFrame) * 1000.0);
            step = std::max(shortestStep, (float)(now - lastFrame));
        }
        lastFrame = now;
    }
    // A new ImGui window measures its contents in its first frame.
    if (ImGui::GetFrameCount() == 0)
        layOut(step);
    input.apply(ImGui::GetIO());
    layOut(step);
    render();
}

bool panelTakesButton(int button, int state, int x, int y) {
    if (!panelOn() || !inWindow)
        return false;
    modifiers = glutGetModifiers();
    const bool down = state == GLUT_DOWN;
    const int bit = 1 << button;
    if (down) {
        if (buttonsHeld == 0)
            pressOnPanel = overPanel(x, y);
        buttonsHeld |= bit;
    } else {
        if (!(buttonsHeld & bit))
            return false;
        buttonsHeld &= ~bit;
    }
    if (!pressOnPanel) {
        // A press on the scene ends the typing in a field, as a click
        // outside it does.
        if (down && typing) {
            InputEvent e = event(InputEvent::button, x, y);
            e.down = true;
            input.push(e);
            e.down = false;
            input.push(e);
        }
        return false;
    }
    if (button == wheelUp || button == wheelDown) {
        if (down) {
            InputEvent e = event(InputEvent::wheel, x, y);
            e.code = button == wheelUp ? 1 : -1;
            input.push(e);
        }
        return true;
    }
    // GLUT numbers the middle button 1 and the right 2; ImGui the other way.
    const int imguiButton[3] = {0, 2, 1};
    if (button < 3) {
        InputEvent e = event(InputEvent::button, x, y);
        e.code = imguiButton[button];
        e.down = down;
        input.push(e);
    }
    return true;
}

bool panelTakesMotion(int x, int y) {
    if (!panelOn() || !inWindow || buttonsHeld == 0 || !pressOnPanel)
        return false;
    input.push(event(InputEvent::move, x, y));
    return true;
}

bool panelTakesKey(unsigned char key) {
    if (!panelOn() || !inWindow || !typing)
        return false;
    modifiers = glutGetModifiers();
    input.push(keyEvent(key, true));
    if (key >= 32 && key != 127) {
        InputEvent e = event(InputEvent::character, 0, 0);
        e.code = key;
        input.push(e);
    }
    return true;
}
