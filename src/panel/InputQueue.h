// The window's input for the panel, handed to ImGui a frame at a time. The
// ImGui of Debian 12 reads the buttons and keys as they stand when a frame
// begins, so a press and its release between two frames (a quick click, a
// key typed while a slow frame draws) would never be seen: the queue lets at
// most one button or key change into each frame.
#pragma once

#include <imgui.h>

#include <deque>

struct InputEvent {
    enum Kind { move, button, wheel, key, character };
    Kind kind = move;
    int code = 0;      // button: ImGui's 0 to 4; key: GLUT's character, or 256 + a special key;
                       // character: the character; wheel: the steps, up positive
    bool down = false; // button, key
    float x = 0.0f, y = 0.0f; // move, button, wheel: where the pointer is
    bool ctrl = false, shift = false, alt = false;
};

class InputQueue {
  public:
    void push(const InputEvent& event) { events_.push_back(event); }
    // Applies the events in order up to one that changes a button or a key,
    // or up to the one before it when the pointer has moved in this frame;
    // the rest wait for the next.
    void apply(ImGuiIO& io);
    bool pending() const { return !events_.empty(); }
    void clear() { events_.clear(); }

  private:
    std::deque<InputEvent> events_;
};
