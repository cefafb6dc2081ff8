// A material's maps without GL: the option's text, the words of file names,
// every kind of PNG and JPEG decoded against ImageMagick's own reading of
// the same file, every bad file's message, the derived normals against a
// cross product, the shipped normal map, resampling and mipmap halving.
// The files are made with ImageMagick in a temporary folder.
#include "materials/HeightMap.h"
#include "materials/MapResample.h"
#include "materials/MaterialImage.h"
#include "materials/MaterialLoad.h"
#include "materials/MaterialOption.h"
#include "materials/NormalMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

class MapFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "maptest.XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static std::string path(const std::string& name) { return folder + "/" + name; }

    // Makes the file name in the folder with ImageMagick's convert and args,
    // written in the format given (PNG8:, PNG32:, ...) or the one it picks.
    static std::string make(const std::string& name, const std::string& args,
                            const std::string& format = "") {
        std::string command = "convert " + args + " " + format + "'" + path(name) + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path(name);
    }

    // ImageMagick's reading of the file: raw samples of the given map, top row first.
    static std::vector<unsigned char> reference(const std::string& file, const std::string& map,
                                                int depth) {
        std::string raw = path("reference.raw");
        std::string command = "convert '" + file + "' -depth " + std::to_string(depth) +
                              " -endian MSB " + map + ":'" + raw + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(raw, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    static std::string folder;
};

std::string MapFiles::folder;

// Sample x, y (y from the top) of channel c, as a fraction, from a raw top-down dump.
double rawSample(const std::vector<unsigned char>& raw, int width, int channels, int depth, int x,
                 int y, int c) {
    size_t i = ((size_t)y * width + x) * channels + c;
    if (depth == 8)
        return raw[i] / 255.0;
    return (raw[2 * i] << 8 | raw[2 * i + 1]) / 65535.0; // big-endian, as ImageMagick writes
}

// Sample x, y (y from the top) of channel c of a decoded map, as a fraction.
double mapSample(const MapImage& map, int x, int y, int c) {
    return map.sample(((size_t)(map.height - 1 - y) * map.width + x) * map.channels + c);
}

// ------------------------------------------------------------------ the option

TEST(MaterialOption, TheFormsAndTheirValues) {
    MaterialOption option;
    std::string error;
    ASSERT_TRUE(readMaterialOption("Bricks_1K", option, error)) << error;
    EXPECT_EQ(option.folder.shown, "Bricks_1K");
    EXPECT_EQ(option.folder.path, (fs::current_path() / "Bricks_1K").string());
    EXPECT_FLOAT_EQ(option.depth, 0.05f);
    EXPECT_FLOAT_EQ(option.bias, -0.025f);

    ASSERT_TRUE(readMaterialOption("Bricks_1K,depth=0.08", option, error)) << error;
    EXPECT_FLOAT_EQ(option.depth, 0.08f);
    EXPECT_FLOAT_EQ(option.bias, -0.04f) << "the bias follows the depth";

    ASSERT_TRUE(readMaterialOption(
        "colour=/a/c.png,height=h.png,normal-dx=n.jpg,bias=0.01,depth=0.2", option, error))
        << error;
    EXPECT_TRUE(option.folder.path.empty());
    EXPECT_EQ(option.named[colourRole].path, "/a/c.png");
    EXPECT_EQ(option.named[heightRole].shown, "h.png");
    EXPECT_EQ(option.named[normalRole].shown, "n.jpg");
    EXPECT_TRUE(option.namedDirectX);
    EXPECT_FLOAT_EQ(option.depth, 0.2f);
    EXPECT_FLOAT_EQ(option.bias, 0.01f);
    EXPECT_EQ(option.text, "colour=/a/c.png,height=h.png,normal-dx=n.jpg,bias=0.01,depth=0.2");

    ASSERT_TRUE(readMaterialOption("color=c.png", option, error)) << error;
    EXPECT_EQ(option.named[colourRole].shown, "c.png");
}

TEST(MaterialOption, MalformedTextsSayWhat) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "names no folder and no file"},
        {"height=h.png", "names no folder and no colour map"},
        {"Bricks,colour2=c.png", "unknown key 'colour2'"},
        {"Bricks,shiny", "'shiny' is not KEY=VALUE"},
        {"Bricks,", "'' is not KEY=VALUE"},
        {"Bricks,=x", "'=x' is not KEY=VALUE"},
        {"colour=", "'colour=' has no value"},
        {"colour=a.png,colour=b.png", "names a colour map twice"},
        {"Bricks,normal=a.png,normal-dx=b.png", "names a normal map twice"},
        {"Bricks,depth=deep", "depth='deep' is not a number from 0 to 1"},
        {"Bricks,depth=-0.1", "depth='-0.1' is not a number"},
        {"Bricks,depth=2", "depth='2' is not a number"},
        {"Bricks,depth=nan", "depth='nan'"},
        {"Bricks,bias=0.1x", "bias='0.1x' is not a number from -1 to 1"},
        {"Bricks,depth=0.1,depth=0.2", "gives depth twice"},
    };
    for (const auto& c : cases) {
        MaterialOption option;
        std::string error;
        EXPECT_FALSE(readMaterialOption(c.text, option, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
}

// A relief of no depth has no bias, and says 0, not -0.
TEST(MaterialOption, NoDepthNoBias) {
    MaterialOption option;
    std::string error;
    for (const char* text : {"Bricks,depth=0", "Bricks,depth=-0", "Bricks,depth=0,bias=-0"}) {
        ASSERT_TRUE(readMaterialOption(text, option, error)) << error;
        EXPECT_FALSE(std::signbit(option.depth)) << text;
        EXPECT_EQ(option.bias, 0.0f) << text;
        EXPECT_FALSE(std::signbit(option.bias)) << text;
    }
    EXPECT_EQ(optionText(option).substr(optionText(option).find(',')), ",depth=0,bias=0");
}

// A relative path needs a working folder; an absolute one does not.
TEST(MaterialOption, ARemovedWorkingFolderIsSaid) {
    fs::path start = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "gone.XXXXXX").string();
    std::string gone = mkdtemp(pattern.data());
    ASSERT_EQ(chdir(gone.c_str()), 0);
    fs::remove(gone);
    MaterialOption option;
    std::string error;
    bool relative = readMaterialOption("rel", option, error);
    bool absolute = readMaterialOption("colour=/a/c.png,height=h.png", option, error);
    std::string absoluteError = error;
    bool named = readMaterialOption("/a/Bricks", option, error);
    ASSERT_EQ(chdir(start.c_str()), 0);
    EXPECT_FALSE(relative);
    EXPECT_FALSE(absolute) << "h.png is relative";
    EXPECT_NE(absoluteError.find("names 'h.png' from a working folder that cannot be read"),
              std::string::npos)
        << absoluteError;
    EXPECT_TRUE(named) << error;
}

// The name the sets are shown by: the folder's, the colour file's, or where
// that is only a map's word, its folder's.
TEST(MaterialOption, TheMaterialsName) {
    const struct {
        const char *text, *name;
    } cases[] = {
        {"/lib/Bricks_1K", "Bricks_1K"},
        {"/lib/Bricks_1K/", "Bricks_1K"},
        {"colour=/lib/m/blue.png", "blue"},
        {"colour=/pkg/rock/c.png,height=/pkg/rock/h.png", "rock"},
        {"colour=/pkg/wall/Albedo.JPG", "wall"},
        {"colour=/lib/brick_wall_diff_1k.jpg,height=/other/h.png", "brick_wall_diff_1k"},
    };
    for (const auto& c : cases) {
        MaterialOption option;
        std::string error;
        ASSERT_TRUE(readMaterialOption(c.text, option, error)) << error;
        EXPECT_EQ(materialNameOf(option), c.name) << c.text;
    }
}

// ------------------------------------------------------------------ the words

TEST(FindMaps, TheLibrariesLayoutsAndTheWords) {
    const bool none[roles] = {false, false, false};
    const struct {
        std::vector<std::string> files;
        const char *colour, *height, *normal;
        bool directX;
    } cases[] = {
        // A folder as one library ships it: both conventions, other maps, a preview.
        {{"Bricks_1K.png", "Bricks_1K_AmbientOcclusion.png", "Bricks_1K_Color.png",
          "Bricks_1K_Displacement.png", "Bricks_1K_NormalDX.png", "Bricks_1K_NormalGL.png",
          "Bricks_1K_Roughness.png", "Bricks_1K.mtlx"},
         "Bricks_1K_Color.png",
         "Bricks_1K_Displacement.png",
         "Bricks_1K_NormalGL.png",
         false},
        // As another: JPEG colour, words between underscores, the size last.
        {{"brick_wall_diff_1k.jpg", "brick_wall_disp_1k.png", "brick_wall_nor_gl_1k.png",
          "brick_wall_rough_1k.jpg", "brick_wall_arm_1k.jpg"},
         "brick_wall_diff_1k.jpg",
         "brick_wall_disp_1k.png",
         "brick_wall_nor_gl_1k.png",
         false},
        // DirectX's alone is taken, to be converted.
        {{"rock_diff.png", "rock_disp.png", "rock_nor_dx.png"},
         "rock_diff.png",
         "rock_disp.png",
         "rock_nor_dx.png",
         true},
        {{"Rock-NormalDX.JPG", "Rock-Albedo.JPEG", "Rock-Height.png"},
         "Rock-Albedo.JPEG",
         "Rock-Height.png",
         "Rock-NormalDX.JPG",
         true},
        // Either case, any separator, the other words.
        {{"BARK.BASECOLOR.PNG", "bark.bump.png", "bark.nrm.png"},
         "BARK.BASECOLOR.PNG",
         "bark.bump.png",
         "bark.nrm.png",
         false},
        {{"bark_base_color.png", "bark_height.png"},
         "bark_base_color.png",
         "bark_height.png",
         "",
         false},
        {{"x-colour.png", "x-diffuse.tif", "x-nor.png"}, "x-colour.png", "", "x-nor.png", false},
        {{"tile_col.png", "tile_diffuse_map.txt"}, "tile_col.png", "", "", false},
        // Games' own suffixes and letters.
        {{"rock_cc.png", "rock_hm.png", "rock_nm.png"},
         "rock_cc.png",
         "rock_hm.png",
         "rock_nm.png",
         false},
        {{"c.png", "h.png", "n.png", "preview.jpg"}, "c.png", "h.png", "n.png", false},
        // A colour map named as the material, beside its other maps.
        {{"rock.png", "rock_nm.png", "rock_h.png", "other.png"},
         "rock.png",
         "rock_h.png",
         "rock_nm.png",
         false},
        {{"Stone.PNG", "stone_NM.png"}, "Stone.PNG", "", "stone_NM.png", false},
        // Words inside other words do not count.
        {{"discolored_albedo.png", "colorful_height.png", "abnormal_heightened.png"},
         "discolored_albedo.png",
         "colorful_height.png",
         "",
         false},
    };
    for (const auto& c : cases) {
        FoundMaps found;
        std::string error;
        const std::vector<std::string>& files = c.files;
        ASSERT_TRUE(findMaps(files, none, found, error)) << files[0] << ": " << error;
        EXPECT_EQ(found.names[colourRole], c.colour) << files[0];
        EXPECT_EQ(found.names[heightRole], c.height) << files[0];
        EXPECT_EQ(found.names[normalRole], c.normal) << files[0];
        EXPECT_EQ(found.directX, c.directX) << files[0];
    }
}

TEST(FindMaps, AmbiguityIsAnErrorNeverAGuess) {
    const bool none[roles] = {false, false, false};
    const struct {
        std::vector<std::string> files;
        const char* error;
    } cases[] = {
        {{"a_color.png", "a_color.jpg"},
         "two files claim the colour map: a_color.png and a_color.jpg"},
        {{"a_diff.png", "a_albedo.png"}, "two files claim the colour map"},
        {{"a_disp.png", "a_height.png", "a_color.png"}, "two files claim the height map"},
        {{"a_normal.png", "a_nor_gl.png", "a_color.png"}, "two files claim the normal map"},
        {{"a_nor_dx.png", "a_nrm_dx.png", "a_color.png"}, "two files claim the normal map"},
        {{"a_color_normal.png"}, "the name a_color_normal.png says both colour and normal map"},
        {{"bump_diffuse.png"}, "says both colour and height map"},
        {{"a_normalgl_dx.png"}, "the name a_normalgl_dx.png says both gl and dx"},
        // Every claimant is named.
        {{"a_color.png", "a_diff.png", "a_albedo.png"},
         "3 files claim the colour map: a_color.png, a_diff.png and a_albedo.png"},
        {{"rock.png", "rock.jpg", "rock_nm.png"},
         "two files claim the colour map: rock.png and "
         "rock.jpg"},
    };
    for (const auto& c : cases) {
        FoundMaps found;
        std::string error;
        EXPECT_FALSE(findMaps(c.files, none, found, error)) << c.files[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << c.files[0] << ": " << error;
    }
}

TEST(FindMaps, ARoleNamedByKeyIsNotLookedFor) {
    const bool normalNamed[roles] = {false, false, true};
    FoundMaps found;
    std::string error;
    ASSERT_TRUE(findMaps({"a_color.png", "a_disp.png", "a_nor_gl.png", "a_normal.png"}, normalNamed,
                         found, error))
        << error;
    EXPECT_EQ(found.names[normalRole], "");
    EXPECT_EQ(found.names[colourRole], "a_color.png");
}

// ------------------------------------------------------------------ decoding

// Every kind of PNG as a height map (grey) and a colour map (RGBA), against
// what ImageMagick reads from the same file.
TEST_F(MapFiles, EveryKindOfPNGAsImageMagickReadsIt) {
    const struct {
        const char* name;
        const char* args;
        int fileBits;
        bool grey;
        const char* format = ""; // ImageMagick's own choice
    } kinds[] = {
        {"grey1.png", "-size 13x7 pattern:checkerboard -type bilevel -depth 1", 1, true},
        {"grey2.png", "-size 13x7 gradient: -depth 2 -type grayscale", 2, true},
        {"grey4.png", "-size 13x7 gradient: -depth 4 -type grayscale", 4, true},
        {"grey8.png", "-size 13x7 gradient: -depth 8 -type grayscale", 8, true},
        {"grey16.png", "-size 13x7 gradient: -depth 16 -type grayscale", 16, true},
        {"grey16-interlaced.png", "-size 13x7 gradient: -depth 16 -interlace PNG", 16, true},
        {"greyalpha8.png",
         "-size 13x7 gradient: -depth 8 -alpha opaque PNG48:- | convert - -type grayscalealpha", 8,
         true},
        {"rgb8.png", "-seed 5 -size 13x7 plasma: -depth 8 -type truecolor", 8, false},
        {"rgb16.png", "-seed 5 -size 13x7 plasma: -depth 16 -type truecolor", 16, false},
        {"rgba8.png",
         "-seed 6 -size 13x7 plasma: -depth 8 -alpha set -channel A -fx 'i/w' +channel PNG32:-| "
         "convert -",
         8, false},
        {"palette.png", "-seed 7 -size 13x7 plasma: -colors 16 -define png:bit-depth=4", 4, false,
         "PNG8:"},
        {"rgb8-interlaced.png", "-seed 8 -size 13x7 plasma: -depth 8 -interlace PNG", 8, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::string file = make(kind.name, kind.args, kind.format);
        std::string error;
        MapImage map;
        if (kind.grey) {
            ASSERT_TRUE(decodeMap(file, heightRole, map, error)) << error;
            int spread = -1;
            toHeights(map, spread);
            EXPECT_EQ(spread, 0);
            EXPECT_EQ(map.channels, 1);
            EXPECT_EQ(map.wide, kind.fileBits == 16);
            std::vector<unsigned char> raw = reference(file, "gray", 16);
            for (int y = 0; y < 7; y++)
                for (int x = 0; x < 13; x++)
                    ASSERT_NEAR(mapSample(map, x, y, 0), rawSample(raw, 13, 1, 16, x, y, 0), 1e-6)
                        << x << "," << y;
        } else {
            ASSERT_TRUE(decodeMap(file, colourRole, map, error)) << error;
            EXPECT_EQ(map.channels, 4);
            EXPECT_FALSE(map.wide);
            std::vector<unsigned char> raw = reference(file, "rgba", 8);
            for (int y = 0; y < 7; y++)
                for (int x = 0; x < 13; x++)
                    for (int c = 0; c < 4; c++)
                        ASSERT_NEAR(mapSample(map, x, y, c), rawSample(raw, 13, 4, 8, x, y, c),
                                    1.01 / 255)
                            << x << "," << y << " channel " << c;
        }
        EXPECT_EQ(map.width, 13);
        EXPECT_EQ(map.height, 7);
        EXPECT_EQ(map.fileBits, kind.fileBits);
    }
}

// Heights and normals are data: a gamma the file declares does not bend
// them. Each picture is written twice, without any colour-space chunk and
// with a gamma, and both decode to the same samples.
TEST_F(MapFiles, HeightsAndNormalsAreTakenAsStored) {
    const struct {
        const char* name;
        const char* picture;
        const char* gamma;
        Role role;
    } cases[] = {
        {"linear8", "-size 16x4 gradient: -depth 8 -type grayscale", "1.0", heightRole},
        {"gamma16", "-size 16x4 gradient: -depth 16 -type grayscale", "0.45455", heightRole},
        {"normal8", "-seed 3 -size 16x4 plasma: -depth 8 -type truecolor", "1.0", normalRole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain =
            make(c.name + std::string("-plain.png"),
                 c.picture + std::string(" -define png:exclude-chunk=gAMA,cHRM,sRGB,iCCP"));
        std::string declared = make(c.name + std::string("-gamma.png"),
                                    c.picture + std::string(" -set gamma ") + c.gamma +
                                        " -define png:include-chunk=gAMA");
        MapImage stored, withGamma;
        std::string error;
        ASSERT_TRUE(decodeMap(plain, c.role, stored, error)) << error;
        ASSERT_TRUE(decodeMap(declared, c.role, withGamma, error)) << error;
        EXPECT_TRUE(stored.data == withGamma.data);
        std::vector<unsigned char> raw =
            reference(plain, c.role == heightRole ? "gray" : "rgb", 16);
        for (int x = 0; x < 16; x++)
            for (int ch = 0; ch < stored.channels; ch++)
                EXPECT_NEAR(mapSample(stored, x, 1, ch),
                            rawSample(raw, 16, stored.channels, 16, x, 1, ch), 1e-6)
                    << x;
    }
}

TEST_F(MapFiles, JPEGColourHeightAndNormal) {
    std::string colour = make("c.jpg", "-seed 9 -size 24x16 plasma: -quality 95");
    std::string grey = make("h.jpg", "-size 24x16 gradient: -type grayscale -quality 95");
    std::string greyInColour = make("hc.jpg", "-size 24x16 gradient: -type truecolor -quality 95");
    MapImage map;
    std::string error;
    ASSERT_TRUE(decodeMap(colour, colourRole, map, error)) << error;
    EXPECT_EQ(map.channels, 4);
    EXPECT_EQ(map.fileBits, 8);
    std::vector<unsigned char> raw = reference(colour, "rgb", 8);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++)
            for (int c = 0; c < 3; c++)
                ASSERT_NEAR(mapSample(map, x, y, c), rawSample(raw, 24, 3, 8, x, y, c), 3.01 / 255)
                    << x << "," << y;
    ASSERT_TRUE(decodeMap(grey, heightRole, map, error)) << error;
    EXPECT_EQ(map.channels, 1);
    ASSERT_TRUE(decodeMap(greyInColour, heightRole, map, error)) << error;
    ASSERT_TRUE(decodeMap(colour, normalRole, map, error)) << error;
    EXPECT_EQ(map.channels, 3);
}

TEST_F(MapFiles, EveryBadFileSaysWhatIsWrong) {
    make("good.png", "-seed 1 -size 8x8 plasma:");
    make("good.jpg", "-seed 1 -size 64x64 plasma:");
    {
        std::ofstream(path("text.png")) << "not a picture\n";
        std::ofstream(path("empty.png"));
        std::ifstream good(path("good.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(good)), {});
        std::ofstream(path("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        bytes[bytes.size() / 2] ^= 0x55;
        std::ofstream(path("damaged.png"), std::ios::binary) << bytes;
        std::ifstream jpeg(path("good.jpg"), std::ios::binary);
        std::string jpegBytes((std::istreambuf_iterator<char>(jpeg)), {});
        std::ofstream(path("truncated.jpg"), std::ios::binary)
            << jpegBytes.substr(0, jpegBytes.size() * 2 / 3);
        fs::create_directory(path("folder.png"));
    }
    make("grey.png", "-size 8x8 gradient: -type grayscale");
    make("grey.jpg", "-size 8x8 gradient: -type grayscale");
    make("cmyk.jpg", "-seed 3 -size 8x8 plasma: -colorspace CMYK");
    const struct {
        const char* file;
        Role role;
        const char* error;
    } cases[] = {
        {"missing.png", colourRole, "cannot be opened: No such file or directory"},
        {"folder.png", colourRole, "is not a file"},
        {"empty.png", colourRole, "is empty"},
        {"text.png", heightRole, "is neither a PNG nor a JPEG file"},
        {"truncated.png", colourRole, "is a damaged or truncated PNG (libpng: "},
        {"damaged.png", colourRole, "is a damaged or truncated PNG (libpng: "},
        {"truncated.jpg", colourRole, "is a damaged or truncated JPEG (TurboJPEG: "},
        {"grey.png", normalRole, "is grey: a normal map needs three channels"},
        {"grey.jpg", normalRole, "is grey: a normal map needs three channels"},
        {"cmyk.jpg", colourRole, "is a CMYK JPEG"},
    };
    for (const auto& c : cases) {
        MapImage map;
        std::string error;
        EXPECT_FALSE(decodeMap(path(c.file), c.role, map, error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    }
    // An alpha wanted alone, where the file has none.
    for (const char* file : {"good.jpg", "grey.png"}) {
        MapImage map;
        std::string error;
        EXPECT_FALSE(decodeAlpha(path(file), map, error)) << file;
        EXPECT_NE(error.find(std::string(file) == "good.jpg" ? "is a JPEG, which has no alpha"
                                                             : "has no alpha"),
                  std::string::npos)
            << file << ": " << error;
    }
}

// ------------------------------------------------------------------ the budget

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (char)(value >> (24 - 8 * i));
}

// Headers that claim far more pixels than memory holds are refused before
// anything is allocated for them.
TEST_F(MapFiles, AHeaderFarTooLargeForMemoryIsRefused) {
    std::ifstream png(make("small.png", "-seed 1 -size 4x4 plasma: -depth 8"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    putBigEndian(bytes, 16, 60000); // IHDR's width and height, then its CRC
    putBigEndian(bytes, 20, 60000);
    putBigEndian(bytes, 29, (uint32_t)crc32(0, (const Bytef*)bytes.data() + 12, 17));
    std::ofstream(path("huge.png"), std::ios::binary) << bytes;

    std::ifstream jpeg(make("small.jpg", "-seed 1 -size 4x4 plasma:"), std::ios::binary);
    std::string jpegBytes((std::istreambuf_iterator<char>(jpeg)), {});
    size_t frame = jpegBytes.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    jpegBytes[frame + 5] = jpegBytes[frame + 7] = (char)0xfd; // 65000 by 65000
    jpegBytes[frame + 6] = jpegBytes[frame + 8] = (char)0xe8;
    std::ofstream(path("huge.jpg"), std::ios::binary) << jpegBytes;

    for (const char* name : {"huge.png", "huge.jpg"}) {
        MapImage map;
        std::string error;
        EXPECT_FALSE(decodeMap(path(name), colourRole, map, error)) << name;
        EXPECT_NE(error.find("more than the loader's budget of 256 MiB"), std::string::npos)
            << name << ": " << error;
        EXPECT_TRUE(map.data.empty());
    }
}

// ------------------------------------------------------------------ normals

// The normal of the relief z = depth * h from the cross product of its two
// tangents, written out anew: (2/W, 0, dz along s) x (0, 2/H, dz along t).
void crossProductNormal(const MapImage& h, double depth, int i, int j, double n[3]) {
    auto at = [&](int x, int y) {
        return (double)h.sample((size_t)((y + h.height) % h.height) * h.width +
                                (x + h.width) % h.width);
    };
    double ts[3] = {2.0 / h.width, 0.0, depth * (at(i + 1, j) - at(i - 1, j))};
    double tt[3] = {0.0, 2.0 / h.height, depth * (at(i, j + 1) - at(i, j - 1))};
    double c[3] = {ts[1] * tt[2] - ts[2] * tt[1], ts[2] * tt[0] - ts[0] * tt[2],
                   ts[0] * tt[1] - ts[1] * tt[0]};
    double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; k++)
        n[k] = c[k] / length;
}

TEST_F(MapFiles, DerivedNormalsAreTheReliefsNormalsAndWrap) {
    // Waves along s and t of a period that tiles, and not square.
    std::string file =
        make("waves.png", "-size 48x20 xc: -fx '0.5+0.3*sin(2*pi*i/w)+0.2*cos(4*pi*j/h)' "
                          "-depth 16 -type grayscale");
    MapImage heights;
    std::string error;
    ASSERT_TRUE(decodeMap(file, heightRole, heights, error)) << error;
    for (double depth : {0.02, 0.1}) {
        MapImage normals = derivedNormals(heights, depth);
        ASSERT_EQ(normals.channels, 3);
        double steepest = 0.0;
        for (int j = 0; j < heights.height; j++)
            for (int i = 0; i < heights.width; i++) {
                double n[3];
                crossProductNormal(heights, depth, i, j, n);
                steepest = std::max(steepest, std::fabs(n[0]));
                for (int k = 0; k < 3; k++)
                    ASSERT_NEAR(normals.data[((size_t)j * heights.width + i) * 3 + k],
                                (n[k] * 0.5 + 0.5) * 255.0, 0.5 + 1e-6)
                        << i << "," << j << " depth " << depth;
            }
        EXPECT_GT(steepest, depth) << "the waves should tilt the normals";
    }
}

// The shipped normal map was derived from the shipped heights before they
// were rounded to 8 bits: derived again from the alpha, it differs by that
// rounding only, a few levels at most. A flipped green, swapped axes or
// another depth differ by 3 levels and more on average.
TEST(ShippedNormals, AreWhatTheDerivationGivesAtTheSetsDepth) {
    MapImage colour, shipped;
    std::string error;
    ASSERT_TRUE(decodeAlpha("images/1-heightmap.png", colour, error)) << error;
    ASSERT_TRUE(decodeMap("images/1-normalmap.png", normalRole, shipped, error)) << error;
    MapImage derived = derivedNormals(colour, 0.04);
    ASSERT_EQ(derived.data.size(), shipped.data.size());
    const int roundingOfAHeightStep = 6; // levels: 0.04 * 512 / 2 / 255 * 127.5 = 5.1
    int largest = 0;
    double total = 0.0;
    for (size_t i = 0; i < derived.data.size(); i++) {
        int d = std::abs(derived.data[i] - shipped.data[i]);
        total += d;
        largest = std::max(largest, d);
    }
    EXPECT_LT(total / derived.data.size(), 1.5);
    EXPECT_LE(largest, roundingOfAHeightStep);
}

TEST(NormalMap, DirectXGreenPointsTheOtherWay) {
    MapImage normals;
    normals.width = 2;
    normals.height = 1;
    normals.channels = 3;
    normals.data = {10, 0, 200, 128, 255, 255};
    flipGreen(normals);
    EXPECT_EQ(std::vector<unsigned char>(normals.data.begin(), normals.data.end()),
              (std::vector<unsigned char>{10, 255, 200, 128, 0, 255}));
}

// ------------------------------------------------------------------ resampling

MapImage row(std::vector<unsigned char> samples) {
    MapImage map;
    map.width = (int)samples.size();
    map.height = 1;
    map.channels = 1;
    map.data.assign(samples.begin(), samples.end());
    return map;
}

MapImage resampled(const MapImage& map, int width, int height) {
    MapImage out;
    std::string error;
    EXPECT_TRUE(resample(map, width, height, Filter::tent, out, error)) << error;
    return out;
}

std::vector<int> samplesOf(const MapImage& map) {
    std::vector<int> out;
    for (size_t i = 0; i < map.samples(); i++)
        out.push_back(map.wide ? map.wideSamples()[i] : map.data[i]);
    return out;
}

TEST(Resampling, UpAndDownWrapping) {
    // Up: each new texel between its two nearest, the first and last
    // blending with the other edge, as a tiling material does.
    EXPECT_EQ(samplesOf(resampled(row({0, 255}), 4, 1)), (std::vector<int>{64, 64, 191, 191}));
    // Down: the mean over the footprint, wrapping.
    EXPECT_EQ(samplesOf(resampled(row({0, 0, 255, 255}), 2, 1)), (std::vector<int>{64, 191}));
    // What is flat stays flat, in 16 bits too.
    MapImage flat;
    flat.width = 5;
    flat.height = 3;
    flat.channels = 1;
    flat.wide = true;
    flat.data.resize(30);
    std::fill(flat.wideSamples(), flat.wideSamples() + 15, 40000);
    MapImage big = resampled(flat, 17, 9);
    EXPECT_EQ(big.width, 17);
    EXPECT_EQ(big.height, 9);
    EXPECT_TRUE(big.wide);
    for (int v : samplesOf(big))
        ASSERT_EQ(v, 40000);
}

TEST(Resampling, ResampledNormalsHaveUnitLength) {
    MapImage normals;
    normals.width = 2;
    normals.height = 1;
    normals.channels = 3;
    // Two opposite tilts: their mean points up, shorter than one.
    normals.data = {218, 128, 218, 38, 128, 218};
    MapImage wide = resampled(normals, 4, 1);
    renormalise(wide);
    for (int i = 0; i < 4; i++) {
        double n[3];
        for (int k = 0; k < 3; k++)
            n[k] = wide.data[i * 3 + k] / 127.5 - 1.0;
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 0.02) << i;
    }
}

TEST(Mipmaps, EachLevelHalvesDownToOneTexel) {
    MapImage map = row({0, 100, 200, 255, 7});
    MapImage half = halved(map);
    EXPECT_EQ(samplesOf(half), (std::vector<int>{50, 228})) << "the odd last texel is left out";
    MapImage one = halved(halved(half));
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.height, 1);
}

} // namespace
