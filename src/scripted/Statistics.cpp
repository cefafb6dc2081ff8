/*
 * Summarises samples by sorting a by-value copy, so the caller's order survives; both functions
 * need at least one value.
 */
#include "scripted/Statistics.h"

#include <algorithm>
#include <cmath>

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // Ten values at p = 95 give 9.5, rounded up to rank 10, index 9.
    size_t rank = (size_t)std::ceil(p / 100.0 * (double)values.size());
    return values[rank == 0 ? 0 : rank - 1];
}
