// The PNG loader on real files: the whole table of good, unsupported, damaged
// and hostile files, the signature test, two failures in a row and release.
#include "png/PNGImage.h"

#include "OutputCapture.h"
#include "PNGFixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

// Failures name the case rather than dumping its bytes.
void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

// A load that has not finished by then has hung: the alarm ends the test
// process instead of the whole suite waiting for it.
const unsigned hangLimitSeconds = 20;

std::string fixturePath(const std::string& name) {
    return testing::TempDir() + "rainwright-png-" + std::to_string(getpid()) + "-" + name + ".png";
}

// Buffer row r must hold file row height - 1 - r.
Bytes expectedPixels(const LoaderCase& c) {
    int channels = c.numberOfBitsPerPixel / 8;
    Bytes pixels;
    for (int r = 0; r < c.height; r++) {
        for (int x = 0; x < c.width; x++) {
            for (int k = 0; k < channels; k++)
                pixels.push_back(patternSample(x, c.height - 1 - r, k));
        }
    }
    return pixels;
}

size_t firstDifference(const unsigned char* data, const Bytes& expected) {
    size_t i = 0;
    while (i < expected.size() && data[i] == expected[i])
        i++;
    return i;
}

class LoaderTable : public testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderTable, GivesItsImageOrPrintsItsMessage) {
    const LoaderCase& c = GetParam();
    std::string path = fixturePath(c.name);
    if (c.contents != nullptr) {
        ASSERT_TRUE(writeFile(path, c.contents()));
    }

    std::unique_ptr<PNGImage> image;
    std::string printed = printedBy([&] {
        alarm(hangLimitSeconds);
        image = std::make_unique<PNGImage>(path);
        alarm(0);
    });
    remove(path.c_str());

    EXPECT_EQ(printed, c.message);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    EXPECT_EQ(image->numberOfBitsPerPixel(), c.numberOfBitsPerPixel);
    if (c.numberOfBitsPerPixel == 0) {
        EXPECT_EQ(image->data(), nullptr);
        return;
    }
    ASSERT_NE(image->data(), nullptr);
    Bytes expected = expectedPixels(c);
    EXPECT_EQ(firstDifference(image->data(), expected), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Files, LoaderTable, testing::ValuesIn(loaderCases),
                         [](const testing::TestParamInfo<LoaderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PNGFixtures, AncillaryFileHasTextChunksAndSeveralImageDataChunks) {
    Bytes png = encodePNG({16, 16, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, true, 64});
    EXPECT_GT(countChunks(png, "IDAT"), 1);
    EXPECT_EQ(countChunks(png, "tEXt"), 2);
    EXPECT_LT(chunkOffset(png, "tEXt"), chunkOffset(png, "IDAT"));
}

struct SignatureCase {
    const char* name;
    Bytes contents;
    bool valid;
    long bytesConsumed;
};

void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.name;
}

class SignatureTable : public testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTable, ChecksFourBytesAndStopsAtAZero) {
    const SignatureCase& c = GetParam();
    std::string path = fixturePath(c.name);
    ASSERT_TRUE(writeFile(path, c.contents));
    FILE* fp = fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(isValidPNGFile(fp), c.valid);
    EXPECT_EQ(ftell(fp), c.bytesConsumed);
    fclose(fp);
    remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Streams, SignatureTable,
    testing::Values(SignatureCase{"png", {0x89, 'P', 'N', 'G', '\r', '\n'}, true, 4},
                    SignatureCase{"first_four_only", {0x89, 'P', 'N', 'G'}, true, 4},
                    SignatureCase{"zero_first", {0, 'P', 'N', 'G', '\r'}, false, 1},
                    SignatureCase{"zero_third", {0x89, 'P', 0, 'G', '\r'}, false, 3},
                    SignatureCase{"short", {0x89, 'P', 'N'}, false, 3},
                    SignatureCase{"other", {'G', 'I', 'F', '8', '9'}, false, 4}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

TEST(PNGImage, TwoFailingLoadsPrintBothMessagesOnOneLine) {
    std::string empty = fixturePath("empty_twice");
    ASSERT_TRUE(writeFile(empty, Bytes()));
    std::string printed = printedBy([&] {
        PNGImage missing(fixturePath("not_there"));
        PNGImage notPNG(empty);
    });
    remove(empty.c_str());
    EXPECT_EQ(printed, "File could not be opened.File is not a valid png file");
}

// What stands where an image is expected and is no regular file is a file
// that cannot be opened: a FIFO must not hold the loader in open(), nor a
// folder or a device be read as a stream. The FIFO comes first, so that a
// loader that blocks ends by the alarm.
TEST(PNGImage, WhatIsNoRegularFileCannotBeOpened) {
    std::string dir = testing::TempDir() + "rainwright-png-" + std::to_string(getpid()) + "-places";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "/folder.png").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.png").c_str()), 0);
    for (const char* name : {"fifo.png", "folder.png", "zero.png"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<PNGImage> image;
        std::string printed = printedBy([&] {
            alarm(hangLimitSeconds);
            image = std::make_unique<PNGImage>(dir + "/" + name);
            alarm(0);
        });
        EXPECT_EQ(printed, "File could not be opened.");
        EXPECT_EQ(image->numberOfBitsPerPixel(), 0);
        EXPECT_EQ(image->data(), nullptr);
    }
    for (const char* name : {"fifo.png", "zero.png"})
        remove((dir + "/" + name).c_str());
    rmdir((dir + "/folder.png").c_str());
    rmdir(dir.c_str());
}

TEST(PNGImage, ReleaseKeepsTheSizesAndFreesThePixels) {
    std::string path = fixturePath("release");
    ASSERT_TRUE(writeFile(path, encodePNG({3, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA})));
    PNGImage image(path);
    remove(path.c_str());
    ASSERT_NE(image.data(), nullptr);

    image.release();
    const PNGImage& constImage = image;
    EXPECT_EQ(image.data(), nullptr);
    EXPECT_EQ(constImage.data(), nullptr);
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(image.numberOfBitsPerPixel(), 32);
    // Destroying the image now must free nothing more (the sanitizer build
    // reports a double free).
}

} // namespace
