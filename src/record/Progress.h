// A recording's progress: a bar on standard error while it runs, when that
// is a terminal, and the line that ends it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

// The bar of done frames of total after seconds, in columns characters:
// "[#####-----]  120/300 frames  24.1 fps  0:07 left".
std::string progressBar(long done, long total, double seconds, int columns);

// "412.6 kB": bytes in the largest decimal unit that leaves a number from 1.
std::string sizeText(long long bytes);

class Progress {
  public:
    // A bar on terminal; none when it is null.
    Progress(long total, FILE* terminal);
    // Counts a frame done; redraws the bar at most ten times a second.
    void frameDone();
    // Clears the bar, for the line after it.
    void end();

  private:
    typedef std::chrono::steady_clock Clock;

    long total_;
    long done_ = 0;
    FILE* terminal_;
    Clock::time_point start_;
    Clock::time_point drawn_;
    size_t drawnLength_ = 0;
};

// Standard error if it is a terminal, else null: where the bar goes.
FILE* progressTerminal();
