// The reference in a real GL context, offscreen: converged (twice the work
// moves no pixel by more than a level, in every fixed view, on both shipped
// sets, lit and shadowed), and right where the answer is known by hand (the
// edge of a raised plateau seen at a slant hides the floor behind it, and
// shows where the edge's top projects).
#include "accuracy/Accuracy.h"
#include "accuracy/Measure.h"
#include "compare/Compare.h"
#include "main.h"
#include "materials/Material.h"
#include "platform/Offscreen.h"
#include "png/PNGWriter.h"
#include "workbench/Verbs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The offscreen window of these tests, small: llvmpipe draws on the CPU.
const int side = 160;

struct Moved {
    long pixels = 0; // by more than a level
    int largest = 0;
};

Moved movedBetween(const SurfacePicture& a, const SurfacePicture& b) {
    Moved moved;
    std::vector<unsigned char> errors = pixelErrors(a.rgb, b.rgb);
    for (size_t p = 0; p < errors.size(); p++) {
        if (!a.covered[p])
            continue;
        moved.largest = std::max(moved.largest, (int)errors[p]);
        moved.pixels += errors[p] > 1;
    }
    return moved;
}

TEST(Reference, TwiceTheWorkMovesNoPixelByMoreThanALevel) {
    for (int set = 1; set <= 2; set++)
        for (int v = 0; v < fixedViewCount; v++)
            for (Relief relief : {Relief::lit, Relief::shadowed}) {
                SCOPED_TRACE("set " + std::to_string(set) + ", " + fixedViews[v].name + ", " +
                             reliefName(relief));
                selectSet(set);
                showFixedView(v);
                SurfacePicture once, twice;
                ASSERT_TRUE(referencePicture(relief, once, convergedWork));
                ASSERT_TRUE(referencePicture(relief, twice, 2.0 * convergedWork));
                ASSERT_EQ(once.covered, twice.covered);
                Moved moved = movedBetween(once, twice);
                EXPECT_LE(moved.largest, 1) << moved.pixels << " pixels moved by more than a level";
            }
}

// Beside the reference, the comparison shows left of the divider the selected
// effect and right of it the reference, each pixel for pixel as drawn alone,
// the shadowed reference (summed offscreen) as the lit one, in a view where
// the two differ.
TEST(Reference, TheComparisonShowsTheEffectLeftAndItsReferenceRight) {
    selectSet(2);
    showFixedView(1);
    for (int effect : {7, 8}) {
        SCOPED_TRACE("effect " + std::to_string(effect));
        compareWithReference(effect);
        setDivider(0.25);
        SurfacePicture split, alone, reference;
        ASSERT_TRUE(drawSurfacePicture(
            [] {
                drawComparison();
                return true;
            },
            split));
        ASSERT_TRUE(effectPicture(effect, alone));
        ASSERT_TRUE(referencePicture(referenceOf(effect), reference));
        endComparison();
        const int divider = dividerColumn(side);
        long leftOff = 0, rightOff = 0, differ = 0;
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) {
                // The divider's line covers its column and the one before.
                if (x == divider || x == divider - 1)
                    continue;
                size_t p = ((size_t)y * side + x) * 3;
                const SurfacePicture& expected = x < divider ? alone : reference;
                bool same = std::equal(&split.rgb[p], &split.rgb[p] + 3, &expected.rgb[p]);
                (x < divider ? leftOff : rightOff) += !same;
                differ += !std::equal(&alone.rgb[p], &alone.rgb[p] + 3, &reference.rgb[p]);
            }
        EXPECT_EQ(leftOff, 0);
        EXPECT_EQ(rightOff, 0);
        EXPECT_GT(differ, 100) << "the view cannot tell the effect from its reference";
    }
}

// A plateau, white and of the highest height, on the near half of the map
// (t below 1/2), and a black floor of the lowest beyond it, as a material of
// 64 by 64 texels with the given depth and bias.
const int texels = 64;
const float plateauDepth = 0.1f;
const float plateauBias = -0.05f;

std::string folder() {
    static std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "referencetest.XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return path;
}

// Rows top first: the top half of the picture is the far half of the map.
std::string writeStep(const std::string& name) {
    std::vector<unsigned char> rows((size_t)texels * texels * 3);
    for (int y = 0; y < texels; y++)
        for (int i = 0; i < texels * 3; i++)
            rows[(size_t)y * texels * 3 + i] = y < texels / 2 ? 0 : 255;
    std::string file = folder() + "/" + name;
    EXPECT_TRUE(writePNG(file, texels, texels, 3, rows.data()));
    return file;
}

int addPlateau() {
    MaterialOption option;
    std::string error;
    std::string text = "colour=" + writeStep("colour.png") + ",height=" + writeStep("height.png") +
                       ",depth=0.1,bias=-0.05";
    EXPECT_TRUE(readMaterialOption(text, option, error)) << error;
    addMaterials({option});
    loadMaterials();
    fs::remove_all(folder());
    EXPECT_TRUE(materialLoaded(0));
    return setOfMaterial(0) + 1;
}

// Where in the window, in pixels from its top, the camera of the shell
// (distance 20 on +z, the field of view fov, square) sees the point at height
// y and z above the surface's middle column after the surface has turned by
// tilt degrees about x, its top away from the eye.
double rowOf(double y, double z, double tilt, double fov) {
    const double pi = 3.14159265358979323846;
    double a = tilt * pi / 180.0;
    double eyeY = y * std::cos(a) + z * std::sin(a);
    double eyeZ = -y * std::sin(a) + z * std::cos(a) - cameraDistance;
    double ndcY = eyeY / (-eyeZ * std::tan(fov / 2.0 * pi / 180.0));
    return (1.0 - ndcY) / 2.0 * side;
}

TEST(Reference, ARaisedEdgeHidesTheFloorBehindItWhereItsTopProjects) {
    const int set = addPlateau();
    ASSERT_TRUE(selectSet(set));
    ASSERT_FLOAT_EQ(depth(), plateauDepth);
    ASSERT_FLOAT_EQ(bias(), plateauBias);
    const float tilt = 60.0f, fov = 30.0f;
    const float rotation[4] = {-tilt, 1.0f, 0.0f, 0.0f};
    setRotation(rotation);
    setFieldOfView(fov);
    placeLight(defaultLight);

    // The plateau is level up to the last texel centre of the near half; the
    // height falls to the floor within one texel beyond, more steeply than
    // the eye's ray, which passes over the edge's top to the floor.
    const double edgeT = (texels / 2 - 0.5) / texels;
    const double top = 10.0 * (plateauDepth + plateauBias); // eye-space units above the surface
    const double edgeRow = rowOf(-5.0 + 10.0 * edgeT, top, tilt, fov);
    const double flatRow = rowOf(0.0, 0.0, tilt, fov); // where a flat map would put the step
    ASSERT_GT(flatRow - edgeRow, 4.0) << "the case does not tell a raised edge from a flat one";

    SurfacePicture picture;
    ASSERT_TRUE(referencePicture(Relief::lit, picture));
    // Down the middle column, from the far edge of the surface: the floor,
    // black, then the plateau, lit (the first row of it grey where the colour
    // is read over the pixel's footprint, across the edge).
    const int column = side / 2;
    int firstLit = -1;
    bool floorSeen = false;
    for (int y = 0; y < side && firstLit < 0; y++) {
        size_t p = (size_t)y * side + column;
        if (!picture.covered[p])
            continue;
        int green = picture.rgb[p * 3 + 1];
        floorSeen = floorSeen || green == 0;
        if (floorSeen && green > 10)
            firstLit = y;
    }
    ASSERT_TRUE(floorSeen);
    // The first row whose centre lies below the edge's top.
    EXPECT_EQ(firstLit, (int)std::ceil(edgeRow - 0.5)) << "the edge projects to row " << edgeRow;
}

// The shell set up as the program sets it up, in an offscreen context, once
// the tests run (listing them needs no GL).
class Offscreen : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(openOffscreen(side, side));
        GLenum err = glewInit();
        // GLEW as Debian builds it looks for GLX, after resolving everything.
        ASSERT_TRUE(err == GLEW_OK || err == GLEW_ERROR_NO_GLX_DISPLAY);
        init(side, side);
        reshape(side, side);
    }
};

} // namespace

// The shell's main.cpp is linked for its functions; the process starts here
// (--wrap=main).
extern "C" int __wrap_main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Offscreen);
    return RUN_ALL_TESTS();
}
