// Makes the program's five images, procedurally and the same bytes on every run:
//
//   1-heightmap.png  brick wall, RGBA: colour in RGB, height in alpha
//   1-normalmap.png  its normals, RGB
//   2-heightmap.png  cobblestones, RGBA: colour in RGB, height in alpha
//   2-normalmap.png  their normals, RGB
//   rain.png         a soft round drop, RGBA with alpha
//
// Heights run from 0 (deepest) to 1 (highest, nearest the viewer). A normal is
// stored as (n.s, n.t, n.up) * 0.5 + 0.5, where s grows to the right of the
// picture and t upwards; it is derived from the heights with the relief depth
// the program gives the set (heightScale, in texture units), so that lighting
// and parallax agree. Both textures tile: the patterns, the noise and the
// derivatives all wrap at the edges.
//
// Usage: rainwright_images DIR   (writes the five files into DIR)

#include "png/PNGWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int mapSize = 512; // texels; about one texel per pixel on the default view
const int dropSize = 64;

// Texel grid, t upwards: row 0 is the bottom of the picture.
struct Grid {
    std::vector<double> value = std::vector<double>(mapSize * mapSize);
    double& at(int i, int j) {
        return value[((j + mapSize) % mapSize) * mapSize + (i + mapSize) % mapSize];
    }
};

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

Colour scaled(Colour c, double f) {
    return {c.r * f, c.g * f, c.b * f};
}

double clamp01(double x) {
    return std::min(1.0, std::max(0.0, x));
}

double smoothstep(double edge0, double edge1, double x) {
    double f = clamp01((x - edge0) / (edge1 - edge0));
    return f * f * (3.0 - 2.0 * f);
}

unsigned char toByte(double x) {
    return (unsigned char)std::lround(clamp01(x) * 255.0);
}

// Integer hash: the same numbers on every platform.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

double random01(int x, int y, uint32_t seed) {
    return hash((uint32_t)x, (uint32_t)y, seed) / 4294967295.0;
}

// Value noise in [0, 1] on a lattice of period by period cells over the unit
// square, so that it tiles.
double tiledNoise(double s, double t, int period, uint32_t seed) {
    double x = s * period, y = t * period;
    double fx = x - std::floor(x), fy = y - std::floor(y);
    int x0 = ((int)std::floor(x) % period + period) % period;
    int y0 = ((int)std::floor(y) % period + period) % period;
    int x1 = (x0 + 1) % period, y1 = (y0 + 1) % period;
    double u = fx * fx * (3.0 - 2.0 * fx), v = fy * fy * (3.0 - 2.0 * fy);
    double bottom = random01(x0, y0, seed) + (random01(x1, y0, seed) - random01(x0, y0, seed)) * u;
    double top = random01(x0, y1, seed) + (random01(x1, y1, seed) - random01(x0, y1, seed)) * u;
    return bottom + (top - bottom) * v;
}

// Fractal sum of octaves, in [0, 1].
double tiledFbm(double s, double t, int period, int octaves, uint32_t seed) {
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int o = 0; o < octaves; o++) {
        sum += amplitude * tiledNoise(s, t, period << o, seed + o);
        total += amplitude;
        amplitude *= 0.5;
    }
    return sum / total;
}

// Brick wall: 8 courses of 4 bricks in running bond, recessed mortar.
const int courses = 8;
const int bricksPerCourse = 4;
const double brickScale = 0.04; // heightScale of set 1

void makeBricks(Grid& height, std::vector<Colour>& colour) {
    const double courseTexels = (double)mapSize / courses;
    const double brickTexels = (double)mapSize / bricksPerCourse;
    const double mortarHalf = 3.5; // texels
    const double bevel = 10.0;     // texels from the brick's edge to its face
    const Colour mortar = {0.66, 0.63, 0.58};
    const Colour clay[3] = {{0.56, 0.23, 0.15}, {0.68, 0.34, 0.21}, {0.45, 0.20, 0.15}};

    for (int j = 0; j < mapSize; j++) {
        for (int i = 0; i < mapSize; i++) {
            double s = (i + 0.5) / mapSize, t = (j + 0.5) / mapSize;
            int course = (int)(t * courses);
            double v = t * courses - course;
            double u = s * bricksPerCourse + (course % 2 ? 0.5 : 0.0);
            int brick = (int)std::floor(u);
            u -= brick;
            brick %= bricksPerCourse;

            // Distance into the brick from its nearest edge, chipped by noise.
            double edge =
                std::min(std::min(u, 1.0 - u) * brickTexels, std::min(v, 1.0 - v) * courseTexels);
            edge -= mortarHalf + 2.5 * (tiledFbm(s, t, 32, 3, 11) - 0.5);
            double face = smoothstep(0.0, bevel, edge);

            double brickTop = 0.86 + 0.1 * random01(brick, course, 1);
            double grain = tiledFbm(s, t, 16, 5, 21);
            double mortarHeight = 0.34 + 0.1 * tiledFbm(s, t, 64, 3, 31);
            height.at(i, j) =
                mortarHeight + (brickTop + 0.08 * (grain - 0.5) - mortarHeight) * face;

            double pick = random01(brick, course, 2);
            Colour c = pick < 0.15 ? clay[2] : mix(clay[0], clay[1], pick);
            c = scaled(c, 0.8 + 0.45 * tiledFbm(s, t, 64, 3, 41) * (0.6 + 0.4 * grain));
            c = scaled(c, 0.88 + 0.24 * tiledNoise(s, t, 256, 42));
            Colour m = scaled(mortar, 0.85 + 0.25 * tiledFbm(s, t, 128, 2, 51));
            colour[j * mapSize + i] = mix(m, c, face);
        }
    }
}

// Cobblestones: rounded stones on a jittered grid, sunk in dark sand.
const int stonesPerSide = 6;
const double cobbleScale = 0.1; // heightScale of set 2

struct Cell {
    double x, y; // the stone's centre, texture units
    int id;      // the same for every copy of the stone across the edges
};

Cell stoneCentre(int cx, int cy) {
    int wx = (cx % stonesPerSide + stonesPerSide) % stonesPerSide;
    int wy = (cy % stonesPerSide + stonesPerSide) % stonesPerSide;
    double jitterX = 0.3 * (random01(wx, wy, 61) - 0.5),
           jitterY = 0.3 * (random01(wx, wy, 62) - 0.5);
    // Every other row shifts by half a stone, as laid stones do.
    double shift = (wy % 2) ? 0.5 : 0.0;
    return {(cx + 0.5 + shift + jitterX) / stonesPerSide, (cy + 0.5 + jitterY) / stonesPerSide,
            wy * stonesPerSide + wx};
}

void makeCobbles(Grid& height, std::vector<Colour>& colour) {
    const double gapHalf = 0.008;  // texture units
    const double softness = 0.012; // of the corners
    const double rounding = 0.07;  // texture units from the stone's edge to its top
    const Colour sand = {0.25, 0.21, 0.17};
    const Colour rock[3] = {{0.50, 0.49, 0.46}, {0.55, 0.48, 0.40}, {0.45, 0.46, 0.48}};

    for (int j = 0; j < mapSize; j++) {
        for (int i = 0; i < mapSize; i++) {
            double s = (i + 0.5) / mapSize, t = (j + 0.5) / mapSize;
            int cx = (int)std::floor(s * stonesPerSide), cy = (int)std::floor(t * stonesPerSide);

            Cell cells[25];
            int n = 0, nearest = 0;
            double best = 1e9;
            for (int dy = -2; dy <= 2; dy++) {
                for (int dx = -2; dx <= 2; dx++) {
                    cells[n] = stoneCentre(cx + dx, cy + dy);
                    double d = std::hypot(s - cells[n].x, t - cells[n].y);
                    if (d < best) {
                        best = d;
                        nearest = n;
                    }
                    n++;
                }
            }
            // Distance to the edge of the stone's Voronoi cell, a soft minimum
            // over its sides so that corners and the ridges between them round off.
            Cell c = cells[nearest];
            double sum = 0.0;
            for (int k = 0; k < n; k++) {
                if (k == nearest)
                    continue;
                double ex = cells[k].x - c.x, ey = cells[k].y - c.y;
                double d = ((c.x + cells[k].x) / 2 - s) * ex + ((c.y + cells[k].y) / 2 - t) * ey;
                sum += std::exp(-d / std::hypot(ex, ey) / softness);
            }
            double edge = -softness * std::log(sum);
            edge -= gapHalf + 0.008 * (tiledFbm(s, t, 24, 3, 71) - 0.5);

            double e = clamp01(edge / rounding);
            double dome = edge <= 0.0 ? 0.0 : std::sqrt(1.0 - (1.0 - e) * (1.0 - e));
            double top = 0.82 + 0.16 * random01(c.id, 0, 81);
            double tilt = 0.6 * ((s - c.x) * (random01(c.id, 0, 82) - 0.5) +
                                 (t - c.y) * (random01(c.id, 0, 83) - 0.5));
            double grain = tiledFbm(s, t, 16, 5, 91);
            double stoneHeight = 0.1 + (top + tilt + 0.06 * (grain - 0.5) - 0.1) * dome;
            double sandHeight = 0.04 + 0.08 * tiledFbm(s, t, 96, 3, 101);
            height.at(i, j) = std::max(stoneHeight, sandHeight);

            double pick = random01(c.id, 0, 84);
            Colour stone = pick < 0.4 ? rock[0] : pick < 0.7 ? rock[1] : rock[2];
            stone = scaled(stone, 0.8 + 0.4 * random01(c.id, 0, 85));
            stone = scaled(stone, 0.75 + 0.5 * tiledFbm(s, t, 64, 3, 111) * (0.5 + 0.5 * grain));
            stone = scaled(stone, 0.6 + 0.4 * std::sqrt(e));
            Colour ground = scaled(sand, 0.7 + 0.6 * tiledFbm(s, t, 128, 2, 121));
            colour[j * mapSize + i] = stoneHeight >= sandHeight
                                          ? mix(ground, stone, smoothstep(0.0, 0.15, dome))
                                          : ground;
        }
    }
}

// Normals of the relief z = depth * height(s, t) in texture units, by central
// differences that wrap at the edges.
std::vector<unsigned char> normalMap(Grid& height, double depth) {
    std::vector<unsigned char> rows(mapSize * mapSize * 3);
    const double slope = depth * mapSize / 2.0; // per height step of two texels
    for (int j = 0; j < mapSize; j++) {
        for (int i = 0; i < mapSize; i++) {
            double ns = -slope * (height.at(i + 1, j) - height.at(i - 1, j));
            double nt = -slope * (height.at(i, j + 1) - height.at(i, j - 1));
            double len = std::sqrt(ns * ns + nt * nt + 1.0);
            unsigned char* p = &rows[((mapSize - 1 - j) * mapSize + i) * 3];
            p[0] = toByte(ns / len * 0.5 + 0.5);
            p[1] = toByte(nt / len * 0.5 + 0.5);
            p[2] = toByte(1.0 / len * 0.5 + 0.5);
        }
    }
    return rows;
}

std::vector<unsigned char> colourAndHeight(Grid& height, const std::vector<Colour>& colour) {
    std::vector<unsigned char> rows(mapSize * mapSize * 4);
    for (int j = 0; j < mapSize; j++) {
        for (int i = 0; i < mapSize; i++) {
            const Colour& c = colour[j * mapSize + i];
            unsigned char* p = &rows[((mapSize - 1 - j) * mapSize + i) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(height.at(i, j));
        }
    }
    return rows;
}

// A pale drop, opaque in the middle and fading out towards its rim.
std::vector<unsigned char> rainDrop() {
    std::vector<unsigned char> rows(dropSize * dropSize * 4);
    for (int y = 0; y < dropSize; y++) {
        for (int x = 0; x < dropSize; x++) {
            double dx = (x + 0.5) / dropSize * 2.0 - 1.0, dy = (y + 0.5) / dropSize * 2.0 - 1.0;
            double r = std::sqrt(dx * dx + dy * dy);
            double fade = clamp01(1.0 - r * r);
            double glint = std::exp(-((dx + 0.3) * (dx + 0.3) + (dy + 0.3) * (dy + 0.3)) * 18.0);
            unsigned char* p = &rows[(y * dropSize + x) * 4];
            p[0] = toByte(0.70 + 0.3 * glint);
            p[1] = toByte(0.82 + 0.18 * glint);
            p[2] = toByte(1.0);
            p[3] = toByte(fade * fade * (0.75 + 0.25 * glint));
        }
    }
    return rows;
}

bool writeSet(const std::string& dir, const char* prefix, void (*make)(Grid&, std::vector<Colour>&),
              double depth) {
    Grid height;
    std::vector<Colour> colour(mapSize * mapSize);
    make(height, colour);
    return writePNG(dir + "/" + prefix + "-heightmap.png", mapSize, mapSize, 4,
                    colourAndHeight(height, colour).data()) &&
           writePNG(dir + "/" + prefix + "-normalmap.png", mapSize, mapSize, 3,
                    normalMap(height, depth).data());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    bool ok = writeSet(dir, "1", makeBricks, brickScale) &&
              writeSet(dir, "2", makeCobbles, cobbleScale) &&
              writePNG(dir + "/rain.png", dropSize, dropSize, 4, rainDrop().data());
    return ok ? 0 : 1;
}
