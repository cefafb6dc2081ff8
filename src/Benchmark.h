// Frame times of the three drawing methods, measured in the program itself.
#pragma once

#include <string>

struct Shell;

// Brings the rain to its steady state without drawing, then for each drawing
// method draws frames back to back for the given seconds, each timed to the
// completion of its drawing, with one timer tick after each. Prints a table
// on standard output and, unless jsonFile is empty, writes the same as JSON.
// Returns false, after a message on standard error, when the JSON could not
// be written.
bool runBenchmark(double seconds, const std::string& jsonFile, int width, int height,
                  const Shell& shell);
