// The summaries of the benchmark's samples, at the counts where the middle
// and the ranks are easy to get one off.
#include "scripted/Statistics.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Summary {
    std::vector<double> values;
    double median, p95;
};

const Summary summaries[] = {
    {{7}, 7, 7},
    {{3, 1}, 2, 3},          // an even count: the mean of the two middle values
    {{4, 1, 3, 2}, 2.5, 4},  // unsorted
    {{5, 1, 4, 2, 3}, 3, 5}, // an odd count: the middle one
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 10.5, 19},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 11, 20},
};

TEST(StatisticsTest, MedianAndNearestRankPercentile) {
    for (const Summary& s : summaries) {
        SCOPED_TRACE(std::to_string(s.values.size()) + " values");
        EXPECT_EQ(median(s.values), s.median);
        // The smallest value that 95 % of them do not exceed.
        EXPECT_EQ(percentile(s.values, 95.0), s.p95);
    }
    EXPECT_EQ(percentile({1, 2, 3, 4}, 100.0), 4);
    EXPECT_EQ(percentile({1, 2, 3, 4}, 0.0), 1);
}

} // namespace
