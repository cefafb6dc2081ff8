// A material's preparation without GL, through the path the program loads
// it by: the layouts users' libraries have, what each map's content says,
// what the start-up line says of them, and the files that once crashed,
// hung or filled the memory. The files are made with ImageMagick, libpng and
// libjpeg in a temporary folder.
#include "materials/MaterialLoad.h"
#include "materials/MaterialOption.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

class Load : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "loadtest.XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    // Makes folder/name with ImageMagick's convert and args (the format, as PNG32:, in args'
    // last word's place when given).
    static std::string make(const std::string& folder, const std::string& name,
                            const std::string& args, const std::string& format = "") {
        fs::create_directories(root + "/" + folder);
        std::string file = root + "/" + folder + "/" + name;
        std::string command = "convert " + args + " " + format + "'" + file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    }

    // The material of the option text, prepared as the program prepares it.
    static bool prepare(const std::string& text, PreparedMaterial& p) {
        MaterialOption option;
        std::string error;
        EXPECT_TRUE(readMaterialOption(text, option, error)) << error;
        return prepareMaterial(option, findMaterialFiles(option), {}, p);
    }

    // What the start-up line and the lines before it say.
    static std::string said(const PreparedMaterial& p) {
        std::string text;
        for (const std::string& note : p.notes)
            text += note + "\n";
        return text + p.said[colourRole] + ", " + p.said[heightRole] + ", " + p.said[normalRole];
    }

    static std::string root;
};

std::string Load::root;

// The peak of the process's resident memory from now on, in MiB, around work.
template <typename Work> double peakGrowthMiB(Work work) {
    auto status = [](const char* field) {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(field, 0) == 0)
                return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
        return 0.0;
    };
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from now
    double before = status("VmRSS:");
    work();
    return status("VmHWM:") - before;
}

// A PNG of one value everywhere, written by libpng: ImageMagick refuses
// sides of a million.
void writeFlatPNG(const std::string& file, int width, int height, png_uint_32 format,
                  unsigned char value) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = format;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image), value);
    fs::create_directories(fs::path(file).parent_path());
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        << file;
}

double lengthOf(const MapImage& normals, size_t texel) {
    double sum = 0.0;
    for (int k = 0; k < 3; k++) {
        double n = normals.data[texel * 3 + k] / 127.5 - 1.0;
        sum += n * n;
    }
    return std::sqrt(sum);
}

// ------------------------------------------------------------------ layouts

// Folders as users' libraries and games lay them out, and what loads from them.
TEST_F(Load, TheLayoutsOfLibrariesAndGames) {
    const std::string tilted = "-size 32x32 xc:'rgb(150,128,250)'";
    const std::string ramp = "-size 32x32 gradient: -depth 8";
    const struct {
        const char* folder;
        std::vector<std::pair<const char*, std::string>> files; // name, convert's arguments
        std::vector<const char*> says;
    } cases[] = {
        // A game's own suffixes.
        {"suffixes",
         {{"rock_cc.png", "-size 32x32 xc:red"},
          {"rock_hm.png", ramp + " -type grayscale"},
          {"rock_nm.png", tilted + " PNG24:"}},
         {"suffixes/rock_cc.png 32x32", "suffixes/rock_hm.png 32x32 8-bit",
          "suffixes/rock_nm.png 32x32 8-bit"}},
        {"letters",
         {{"c.png", "-size 32x32 xc:red"}, {"h.png", ramp + " -type grayscale"}},
         {"letters/c.png 32x32", "letters/h.png 32x32", "normal derived"}},
        // A colour map named as the material, its normal map holding the heights in alpha.
        {"named",
         {{"rock.png", "-size 32x32 xc:red"},
          {"rock_nm.png", tilted + " \\( " + ramp +
                              " \\) -alpha off -compose CopyOpacity "
                              "-composite PNG32:"}},
         {"named/rock.png 32x32", "height the normal map's alpha, 8-bit",
          "named/rock_nm.png 32x32 8-bit"}},
        // Normal mapping without heights: a flat relief, said.
        {"flat",
         {{"wall_color.png", "-size 32x32 xc:red"}, {"wall_normal.png", tilted + " PNG24:"}},
         {"no height map: the parallax effects have no relief\n", "height none, flat",
          "flat/wall_normal.png 32x32"}},
        // A "bump" map that holds directions is the normal map.
        {"bumpnormal",
         {{"wall_color.png", "-size 32x32 xc:red"}, {"wall_bump.png", tilted + " PNG24:"}},
         {"bumpnormal/wall_bump.png holds directions, not heights: it is the normal map",
          "height none, flat, normal /"}},
        // Grey to the eye, its channels an exporter's rounding apart: no word on it.
        {"rounded",
         {{"a_color.png", "-size 32x32 xc:red"},
          {"a_height.png", "-size 32x32 xc:'rgb(120,126,129)' PNG24:"}},
         {"rounded/a_height.png 32x32 8-bit, normal derived"}},
        // Truly in colour: its luminance, said.
        {"coloured",
         {{"a_color.png", "-size 32x32 xc:red"},
          {"a_height.png", "-size 32x32 xc:'rgb(200,100,50)' PNG24:"}},
         {"a_height.png 32x32 8-bit, its luminance (red, green and blue differ by up to 150 "
          "levels)"}},
        // A nearly opaque height map: its alpha carries no height.
        {"opaque",
         {{"a_color.png", "-size 32x32 xc:red"},
          {"a_height.png", ramp + " -alpha set -channel A -evaluate set 98% +channel PNG32:"}},
         {"opaque/a_height.png 32x32 8-bit, normal derived"}},
        // The shipped sets' layout: the heights in the colour map's alpha.
        {"alpha",
         {{"a_color.png", "-size 32x32 xc:red \\( " + ramp +
                              " \\) -alpha off -compose CopyOpacity -composite PNG32:"}},
         {"height the colour map's alpha, 8-bit, normal derived"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        for (const auto& [name, args] : c.files) {
            // A format given ends the arguments.
            size_t colon = args.rfind(' ');
            bool format = colon != std::string::npos && args.back() == ':';
            make(c.folder, name, format ? args.substr(0, colon) : args,
                 format ? args.substr(colon + 1) : "");
        }
        PreparedMaterial p;
        ASSERT_TRUE(prepare(root + "/" + c.folder, p)) << p.error.file << ": " << p.error.what;
        std::string text = said(p);
        for (const char* words : c.says)
            EXPECT_NE(text.find(words), std::string::npos) << "'" << words << "' in:\n" << text;
        EXPECT_EQ(text.find("luminance"),
                  std::string(c.folder) == "coloured" ? text.find("luminance") : std::string::npos)
            << text;
        EXPECT_EQ(p.heights.width, p.colour.width);
        EXPECT_EQ(p.normals.width, p.colour.width);
    }
}

// What cannot load says why, naming the file.
TEST_F(Load, WhatCannotLoadSaysWhy) {
    make("opacity", "a_color.png", "-size 8x8 xc:red -alpha set", "PNG32:");
    make("namedbump", "c.png", "-size 8x8 xc:red");
    std::string bump = make("namedbump", "n.png", "-size 8x8 xc:'rgb(128,128,255)'", "PNG24:");
    const struct {
        std::string option;
        const char *file, *error;
    } cases[] = {
        {root + "/opacity", "opacity",
         "no height map: no file's name says height, displacement, disp, bump, hm or h, and the "
         "colour map's alpha is the same everywhere: opacity, not height"},
        {"colour=" + root + "/namedbump/c.png,height=" + bump, "n.png",
         "holds directions, not heights"},
    };
    for (const auto& c : cases) {
        PreparedMaterial p;
        EXPECT_FALSE(prepare(c.option, p)) << c.option;
        EXPECT_NE(p.error.file.find(c.file), std::string::npos) << p.error.file;
        EXPECT_NE(p.error.what.find(c.error), std::string::npos) << p.error.what;
    }
}

// A colour map that declares another gamma is converted, and says so.
TEST_F(Load, AConvertedGammaIsSaid) {
    make("gamma", "a_color.png",
         "-size 8x8 xc:gray50 -set gamma 1.0 -define png:include-chunk=gAMA");
    make("gamma", "a_height.png", "-size 8x8 gradient: -type grayscale");
    PreparedMaterial p;
    ASSERT_TRUE(prepare(root + "/gamma", p)) << p.error.what;
    EXPECT_NE(p.said[colourRole].find(", gamma 1 converted to sRGB"), std::string::npos)
        << p.said[colourRole];
    EXPECT_GT(p.colour.data[0], 160) << "linear 50 % grey is brighter in sRGB";
}

// A normal map made larger keeps normals of unit length: the mean of two
// opposite tilts is shorter than one until renormalised.
TEST_F(Load, ResampledNormalsHaveUnitLength) {
    make("tilts", "a_color.png", "-size 4x1 xc:red");
    make("tilts", "a_height.png", "-size 4x1 xc:gray50 -type grayscale");
    make("tilts", "a_normal.png",
         "-size 1x1 xc:'rgb(218,128,218)' -size 1x1 "
         "xc:'rgb(38,128,218)' +append",
         "PNG24:");
    PreparedMaterial p;
    ASSERT_TRUE(prepare(root + "/tilts", p)) << p.error.what;
    ASSERT_EQ(p.normals.width, 4);
    for (size_t i = 0; i < 4; i++)
        EXPECT_NEAR(lengthOf(p.normals, i), 1.0, 0.02) << i;
}

// A small 8-bit height stretched eight times is interpolated smoothly before
// its normals are derived: along a gentle wave they change a little every
// texel, not in steps at the small map's texels.
TEST_F(Load, StretchedHeightsDeriveSmoothNormals) {
    make("stretched", "a_color.png", "-size 256x8 xc:red");
    make("stretched", "a_height.png",
         "-size 32x1 xc: -fx '0.5+0.4*sin(2*pi*i/w)' -depth 8 -type grayscale");
    PreparedMaterial p;
    ASSERT_TRUE(prepare(root + "/stretched,depth=0.3", p)) << p.error.what;
    ASSERT_EQ(p.normals.width, 256);
    // The normals' tilt along the row; a step is a change between neighbours
    // far larger than the wave's own.
    int largest = 0, flat = 0;
    for (int x = 0; x + 1 < 256; x++) {
        int step = std::abs(p.normals.data[(x + 1) * 3] - p.normals.data[x * 3]);
        largest = std::max(largest, step);
        flat += step == 0 ? 1 : 0;
    }
    // Interpolated linearly, they change by up to 9 levels at the small
    // map's texels and stand still on 173 of the 255 steps between.
    EXPECT_LE(largest, 4) << "the normals step at the small map's texels";
    EXPECT_LT(flat, 100) << "the normals stand still between the small map's texels";
}

// ------------------------------------------------------------------ faults

// A FIFO where a map is expected is no file: refused at once, not waited on.
TEST_F(Load, AFifoIsNotAFile) {
    make("fifo", "a_color.png", "-size 8x8 xc:red");
    std::string fifo = root + "/fifo/a_height.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PreparedMaterial p;
    EXPECT_FALSE(prepare("colour=" + root + "/fifo/a_color.png,height=" + fifo, p));
    EXPECT_EQ(p.error.what, "is not a file");
}

// Extreme shapes, each file within the budget: their resampling is refused
// before it allocates, and no shape between fills the memory.
TEST_F(Load, ResamplingStaysWithinTheBudget) {
    writeFlatPNG(root + "/thin/a_color.png", 1000000, 1, PNG_FORMAT_RGB, 200);
    writeFlatPNG(root + "/thin/a_height.png", 1, 1000000, PNG_FORMAT_GRAY, 128);
    make("between", "a_color.png", "-size 4000x250 xc:red");
    make("between", "a_height.png", "-size 250x4000 gradient: -type grayscale");
    PreparedMaterial p;
    double grown = peakGrowthMiB([&] { EXPECT_FALSE(prepare(root + "/thin", p)); });
    EXPECT_NE(p.error.what.find("more than the loader's budget of 256 MiB"), std::string::npos)
        << p.error.what;
    EXPECT_LT(grown, 300.0);
    grown = peakGrowthMiB([&] { EXPECT_TRUE(prepare(root + "/between", p)) << p.error.what; });
    EXPECT_LT(grown, 300.0);
}

// A PNG of 56 bytes that declares a text chunk of 1.9 GB costs no more memory
// than its size.
TEST_F(Load, AHugeDeclaredChunkCostsNothing) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const std::string& data, uint32_t length) {
        for (int i = 0; i < 4; i++)
            png += (char)(length >> (24 - 8 * i));
        std::string body = type + data;
        png += body;
        uint32_t crc = (uint32_t)crc32(0, (const Bytef*)body.data(), (uInt)body.size());
        for (int i = 0; i < 4; i++)
            png += (char)(crc >> (24 - 8 * i));
    };
    chunk("IHDR", std::string("\0\0\0\4\0\0\0\4\x08\x02\0\0\0", 13), 13);
    chunk("zTXt", std::string("k\0\0x\x9c", 5), 1900000000u);
    fs::create_directories(root + "/ztxt");
    std::ofstream(root + "/ztxt/a_color.png", std::ios::binary) << png;
    MapImage map;
    std::string error;
    double grown = peakGrowthMiB(
        [&] { EXPECT_FALSE(decodeMap(root + "/ztxt/a_color.png", colourRole, map, error)); });
    EXPECT_NE(error.find("is a damaged PNG"), std::string::npos) << error;
    EXPECT_LT(grown, 32.0);
}

// A large height map beside a small colour map is brought down before its
// normals are derived, not derived at its own size.
TEST_F(Load, NormalsAreDerivedAtTheColourMapsSize) {
    writeFlatPNG(root + "/large/a_height.png", 8192, 8192, PNG_FORMAT_GRAY, 128);
    make("large", "a_color.png", "-size 256x256 xc:red");
    PreparedMaterial p;
    // The heights take 64 MiB; derived at their size, the normals would take 192 more.
    double grown = peakGrowthMiB([&] { EXPECT_TRUE(prepare(root + "/large", p)); });
    EXPECT_EQ(p.normals.width, 256);
    EXPECT_LT(grown, 150.0);
}

// A 12-bit JPEG is a kind the loader does not decode, not a damaged one.
TEST_F(Load, ATwelveBitJPEGIsNotDecoded) {
    std::string file = make("twelve", "a_color.jpg", "-size 8x8 xc:red");
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    size_t frame = bytes.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    bytes[frame + 4] = 12; // the frame's bits a sample
    std::ofstream(file, std::ios::binary) << bytes;
    MapImage map;
    std::string error;
    EXPECT_FALSE(decodeMap(file, colourRole, map, error));
    EXPECT_EQ(error, "is a 12-bit JPEG, a kind this loader does not decode: save it as an 8-bit "
                     "JPEG or a PNG");
}

// A progressive JPEG whose scan script is its own: the DC scan and one AC
// scan a component, each at full precision, so that a repeated scan is
// valid and no warning ends the decoding.
std::string progressiveJPEG(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = (JDIMENSION)width;
    info.image_height = (JDIMENSION)height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    static jpeg_scan_info scans[4] = {
        {3, {0, 1, 2, 0}, 0, 0, 0, 0},
        {1, {0}, 1, 63, 0, 0},
        {1, {1}, 1, 63, 0, 0},
        {1, {2}, 1, 63, 0, 0},
    };
    info.scan_info = scans;
    info.num_scans = 4;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row((size_t)width * 3, 90);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes((const char*)out, size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

// A progressive JPEG that repeats one valid scan over and over is refused
// at TurboJPEG's scan limit instead of decoded for minutes.
TEST_F(Load, RepeatedScansAreRefused) {
    std::string jpeg = progressiveJPEG(16, 16);
    // The first scan: its header, then its data up to the next marker.
    size_t scan = jpeg.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    size_t end = scan + 2;
    while (end + 1 < jpeg.size() &&
           !(jpeg[end] == '\xff' && jpeg[end + 1] != 0 && (jpeg[end + 1] & 0xf8) != 0xd0))
        end++;
    std::string repeated = jpeg.substr(0, end);
    for (int i = 0; i < 600; i++)
        repeated += jpeg.substr(scan, end - scan);
    repeated += jpeg.substr(end);
    fs::create_directories(root + "/scans");
    std::ofstream(root + "/scans/valid.jpg", std::ios::binary) << jpeg;
    std::ofstream(root + "/scans/repeated.jpg", std::ios::binary) << repeated;
    MapImage map;
    std::string error;
    EXPECT_TRUE(decodeMap(root + "/scans/valid.jpg", colourRole, map, error)) << error;
    EXPECT_FALSE(decodeMap(root + "/scans/repeated.jpg", colourRole, map, error));
    EXPECT_NE(error.find("is a progressive JPEG of more scans than a picture has"),
              std::string::npos)
        << error;
}

// A progressive JPEG holds every coefficient while it decodes: one whose
// pixels fit the budget and whose coefficients do not is refused before
// TurboJPEG allocates them.
TEST_F(Load, AProgressiveJPEGsCoefficientsStayWithinTheBudget) {
    std::string jpeg = progressiveJPEG(16, 16);
    size_t frame = jpeg.find("\xff\xc2");
    ASSERT_NE(frame, std::string::npos);
    const int side = 7000; // 187 MiB in RGBA, 280 MiB of coefficients
    for (size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = (char)(side >> 8);
        jpeg[at + 1] = (char)(side & 0xff);
    }
    fs::create_directories(root + "/coefficients");
    std::ofstream(root + "/coefficients/a_color.jpg", std::ios::binary) << jpeg;
    MapImage map;
    std::string error;
    double grown = peakGrowthMiB([&] {
        EXPECT_FALSE(decodeMap(root + "/coefficients/a_color.jpg", colourRole, map, error));
    });
    EXPECT_EQ(error, "is a progressive JPEG of 7000x7000: decoding it needs 281 MiB, more than "
                     "the loader's budget of 256 MiB");
    EXPECT_LT(grown, 32.0);
}

} // namespace
