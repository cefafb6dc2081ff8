#include "NormalMap.h"

#include "RowBands.h"

#include <algorithm>
#include <cmath>

namespace {

unsigned char toByte(double x) {
    return (unsigned char)std::lround(std::min(1.0, std::max(0.0, x)) * 255.0);
}

void storeNormal(unsigned char* p, double ns, double nt, double up) {
    double length = std::sqrt(ns * ns + nt * nt + up * up);
    p[0] = toByte(ns / length * 0.5 + 0.5);
    p[1] = toByte(nt / length * 0.5 + 0.5);
    p[2] = toByte(up / length * 0.5 + 0.5);
}

} // namespace

MapImage derivedNormals(const MapImage& heights, double depth) {
    const int w = heights.width, h = heights.height;
    MapImage normals;
    normals.width = w;
    normals.height = h;
    normals.channels = 3;
    normals.fileBits = 8;
    normals.data.resize((size_t)w * h * 3);
    // Per height step across two texels, in each direction.
    const double slopeS = depth * w / 2.0, slopeT = depth * h / 2.0;
    auto at = [&](int i, int j) {
        return (double)heights.sample((size_t)((j + h) % h) * w + (i + w) % w);
    };
    forEachRowBand(h, w, [&](int begin, int end) {
        for (int j = begin; j < end; j++)
            for (int i = 0; i < w; i++)
                storeNormal(&normals.data[((size_t)j * w + i) * 3],
                            -slopeS * (at(i + 1, j) - at(i - 1, j)),
                            -slopeT * (at(i, j + 1) - at(i, j - 1)), 1.0);
    });
    return normals;
}

void flipGreen(MapImage& normals) {
    for (size_t i = 1; i < normals.data.size(); i += 3)
        normals.data[i] = (unsigned char)(255 - normals.data[i]);
}

void renormalise(MapImage& normals) {
    forEachRowBand(normals.height, normals.width, [&](int begin, int end) {
        for (size_t i = (size_t)begin * normals.width * 3; i < (size_t)end * normals.width * 3;
             i += 3) {
            unsigned char* p = &normals.data[i];
            double n[3] = {p[0] / 127.5 - 1.0, p[1] / 127.5 - 1.0, p[2] / 127.5 - 1.0};
            // A flat average of opposite normals has no direction: up is the surface's own.
            if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-6)
                n[2] = 1.0;
            storeNormal(p, n[0], n[1], n[2]);
        }
    });
}
