// Every picture carries its view: screenshots, contact sheets and recorded
// frames hold the state line in a PNG text chunk, and --view-of reads it back
// from a picture that may come from anyone, taking from it only the options
// that set what the view shows.
#pragma once

#include "png/PNGWriter.h"

#include <string>
#include <vector>

// The keyword of the text chunk that holds the view.
inline constexpr const char* viewKeyword = "rainwright view";

// The chunks that carry view, a state line, in a picture; none for an empty one.
std::vector<PNGText> viewTexts(const std::string& view);

// Reads the view out of the PNG file. Returns what is wrong, or empty.
std::string readPictureView(const std::string& file, std::string& view);

// The options of a state line for the command line, each as one word
// (--shader=3, --orbit): its words read as a POSIX shell reads the quoting
// the state line writes (no shell runs), the program's name first, then only
// the options that set what the view shows (--shader, --rotate, --size, ...).
// Those that given, the command line's own words, also holds are left out:
// the command line's win. Returns what is wrong, or empty: any other word (an
// option that writes a file, runs commands or goes to the window system, an
// expansion, a redirection) refuses the whole line.
std::string viewOptions(const std::string& view, const std::vector<std::string>& given,
                        std::vector<std::string>& options);
