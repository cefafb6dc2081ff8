/*
 * Appends until kept_ times are held, then overwrites the oldest in place; the median and
 * percentile take the ring in storage order, while inOrder unrolls it first.
 */
#include "panel/FrameTimes.h"

#include "scripted/Statistics.h"

void FrameTimes::add(double milliseconds) {
    if ((int)held_.size() < kept_) {
        held_.push_back(milliseconds);
        return;
    }
    held_[next_] = milliseconds;
    next_ = (next_ + 1) % kept_;
}

void FrameTimes::clear() {
    held_.clear();
    next_ = 0;
}

std::vector<double> FrameTimes::samples() const {
    // With 3 kept, adding 1, 2, 3, 4 holds 4, 2, 3 with next_ 1, unrolled to 2, 3, 4.
    std::vector<double> ordered(held_.begin() + next_, held_.end());
    ordered.insert(ordered.end(), held_.begin(), held_.begin() + next_);
    return ordered;
}

std::vector<float> FrameTimes::inOrder() const {
    std::vector<double> ordered = samples();
    return std::vector<float>(ordered.begin(), ordered.end());
}

double FrameTimes::median() const {
    return ::median(held_);
}

double FrameTimes::percentile95() const {
    return percentile(held_, 95.0);
}
