#include "panel/Visibility.h"

#include "shader/Shader.h"

static bool shown = false;

void setPanelShown(bool show) {
    // The warnings of what builds from now on are kept for the panel to show.
    if (show)
        Shader::keepAllLogs = true;
    shown = show;
}

bool panelShown() {
    return shown;
}
