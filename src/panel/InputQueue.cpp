#include "panel/InputQueue.h"

namespace {

// Whether the event changes what io holds of a button or a key.
bool changesState(const ImGuiIO& io, const InputEvent& event) {
    if (event.kind == InputEvent::button)
        return io.MouseDown[event.code] != event.down;
    if (event.kind == InputEvent::key)
        return io.KeysDown[event.code] != event.down;
    return false;
}

} // namespace

void InputQueue::apply(ImGuiIO& io) {
    bool moved = false;
    while (!events_.empty()) {
        const InputEvent event = events_.front();
        bool change = changesState(io, event);
        // A release after a drag's moves comes a frame after them, so that
        // the drag is seen to reach where it ends.
        if (change && moved)
            return;
        events_.pop_front();
        io.KeyCtrl = event.ctrl;
        io.KeyShift = event.shift;
        io.KeyAlt = event.alt;
        switch (event.kind) {
        case InputEvent::move:
            io.MousePos = ImVec2(event.x, event.y);
            moved = true;
            break;
        case InputEvent::button:
            io.MousePos = ImVec2(event.x, event.y);
            io.MouseDown[event.code] = event.down;
            break;
        case InputEvent::wheel:
            io.MousePos = ImVec2(event.x, event.y);
            io.MouseWheel += (float)event.code;
            break;
        case InputEvent::key:
            io.KeysDown[event.code] = event.down;
            break;
        case InputEvent::character:
            io.AddInputCharacter((unsigned)event.code);
            break;
        }
        if (change)
            return;
    }
}
