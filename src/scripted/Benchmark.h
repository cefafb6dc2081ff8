// Frame times of the three drawing methods, and what each effect costs the
// GL, measured in the program itself.
#pragma once

#include <string>

struct Shell;

// Brings the rain to its steady state without drawing, then for each drawing
// method draws frames back to back for the given seconds, each timed to the
// completion of its drawing, with one timer tick after each; then times the
// surface alone with each effect (EffectCost.h). Prints a table of each on
// standard output and, unless jsonFile is empty, writes the same as JSON.
// Returns false, after a message on standard error, when the JSON could not
// be written.
bool runBenchmark(double seconds, const std::string& jsonFile, int width, int height,
                  const Shell& shell);
