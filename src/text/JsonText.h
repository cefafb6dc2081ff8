// Text as a JSON string, quotes included: the scripted modes' JSON files.
#pragma once

#include <string>

std::string jsonString(const std::string& text);
