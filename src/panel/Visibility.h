// Whether the panel (Panel.h) is shown: off at start; key g, --panel and
// the command `panel on|off` turn it on and off. The panel reads it each
// frame, so that what turns it holds no more than this.
#pragma once

void setPanelShown(bool shown);
bool panelShown();
