// The screenshot's read-back and its file, in a real GL context: rows the
// right way up whatever the width, the GL's pack state left as it was, and a
// failed write that leaves the earlier picture whole.
#include "scripted/Screenshot.h"
#include "GLTest.h"
#include "png/PNGImage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A frame whose bottom half is red and top half green.
void drawHalves() {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, testWindowSize, testWindowSize / 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// A frame of noise, whose picture no compression makes small.
void drawNoise() {
    std::vector<GLubyte> noise(testWindowSize * testWindowSize * 3);
    unsigned state = 12345;
    for (GLubyte& value : noise) {
        state = state * 1103515245u + 12345u;
        value = (GLubyte)(state >> 16);
    }
    glWindowPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(testWindowSize, testWindowSize, GL_RGB, GL_UNSIGNED_BYTE, noise.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rainwright-shot-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ScreenshotTest, RowsAreTopFirstAtAnOddWidthAndThePackStateStays) {
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    const int width = 7, height = testWindowSize;
    fs::path file = folder / "odd.png";
    ASSERT_TRUE(writeScreenshot(file.string(), width, height, drawHalves));

    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    // The loader stores rows bottom first: row 0 is the frame's bottom, red.
    PNGImage image(file.string());
    ASSERT_EQ(image.numberOfBitsPerPixel(), 24);
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    const unsigned char* bottom = image.data();
    const unsigned char* top = image.data() + (size_t)(height - 1) * width * 3;
    for (int x = 0; x < width; x++) {
        EXPECT_EQ(bottom[3 * x], 255) << "x " << x;
        EXPECT_EQ(bottom[3 * x + 1], 0) << "x " << x;
        EXPECT_EQ(top[3 * x], 0) << "x " << x;
        EXPECT_EQ(top[3 * x + 1], 255) << "x " << x;
    }
}

TEST_F(ScreenshotTest, FailedWriteLeavesTheEarlierPictureWholeAndSaysWhy) {
    fs::path file = folder / "shot.png";
    ASSERT_TRUE(writeScreenshot(file.string(), testWindowSize, testWindowSize, drawHalves));
    std::string earlier = contents(file);

    // A file-size limit below the picture's size fails the write part way;
    // the message, captured in a file too, stays below it.
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    bool written = writeScreenshot(file.string(), testWindowSize, testWindowSize, drawNoise);
    std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(written);
    EXPECT_EQ(said, "cannot write " + file.string() + ": File too large\n");
    EXPECT_EQ(contents(file), earlier);
    // Nothing else is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ScreenshotTest, FolderThatCannotTakeTheFileIsReported) {
    fs::path file = folder / "missing" / "shot.png";
    testing::internal::CaptureStderr();
    bool written = writeScreenshot(file.string(), 4, 4, drawHalves);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written);
    EXPECT_EQ(said, "cannot create " + file.string() + ": No such file or directory\n");
}

} // namespace
