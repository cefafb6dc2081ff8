// What --help says after the options: the keys, the commands and the
// materials' words, made from their tables, and how the program runs.
#pragma once

#include <string>

std::string helpFooter();
