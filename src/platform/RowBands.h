// Work on the rows of a picture spread over the machine's cores: the rows are
// cut into one band a thread, and each band is worked on by its own thread.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

// Calls work(firstRow, endRow) for bands that together cover rows 0 to
// rows - 1, in parallel; returns when every band is done. Small pictures,
// where a thread costs more than it saves, are worked on in one band.
template <typename Work> void forEachRowBand(int rows, int rowLength, Work work) {
    const long smallestBand = 1L << 16; // samples; a thread's start costs about that much work
    long total = (long)rows * rowLength;
    int cores = (int)std::max(1u, std::thread::hardware_concurrency());
    int bands = (int)std::min(total / smallestBand, (long)std::min(cores, rows));
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    for (int b = 1; b < bands; b++)
        threads.emplace_back(work, (int)((long)rows * b / bands),
                             (int)((long)rows * (b + 1) / bands));
    work(0, (int)((long)rows / bands));
    for (std::thread& thread : threads)
        thread.join();
}
