// The summaries of the benchmark's samples.
#pragma once

#include <vector>

double median(std::vector<double> values);

// The nearest-rank percentile: the smallest value that p percent do not exceed.
double percentile(std::vector<double> values, double p);
