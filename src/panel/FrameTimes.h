// The last few hundred frame times, oldest first, with the summaries a user
// reads off them instead of the meter's single rate.
#pragma once

#include <vector>

class FrameTimes {
  public:
    explicit FrameTimes(int kept) : kept_(kept) {}

    // The time since the frame before, in milliseconds; the oldest goes once
    // kept are held.
    void add(double milliseconds);
    void clear();

    // Oldest first.
    std::vector<float> inOrder() const;
    bool empty() const { return held_.empty(); }
    double median() const;
    double percentile95() const;

  private:
    std::vector<double> samples() const;

    int kept_;
    std::vector<double> held_; // a ring once full, its oldest at next_
    int next_ = 0;
};
