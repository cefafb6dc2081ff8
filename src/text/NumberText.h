// Numbers written as the options and commands read them: the shortest text
// that reads back as the same float, so that a printed command line gives
// the same values bit for bit.
#pragma once

#include <string>

std::string numberText(float value);
