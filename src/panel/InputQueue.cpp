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
    while (!events_.empty()) {
        const InputEvent event = events_.front();
        bool change = changesState(io, event);
        events_.pop_front();
        io.KeyCtrl = event.ctrl;
        io.KeyShift = event.shift;
        io.KeyAlt = event.alt;
        switch (event.kind) {
        case InputEvent::move:
            io.MousePos = ImVec2(event.x, event.y);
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
