// Where a recording's frames go, with the real ffmpeg: numbered PNG files
// that each carry their view, a GIF and an MP4 made through the pipe, one
// line for a video without ffmpeg, and ffmpeg failing part way: its last line
// of error said, the earlier file left whole and nothing beside it.
#include "record/FrameSinks.h"
#include "png/PNGImage.h"
#include "record/FFmpeg.h"
#include "record/PictureView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Small enough that the gradient in frame() fits a byte: the largest values are 31 * 8 = 248 and
// 23 * 10 = 230.
const int width = 32, height = 24;

// Frame i: a bar that moves right by two pixels a frame over a gradient.
std::vector<unsigned char> frame(int i) {
    std::vector<unsigned char> rows((size_t)width * height * 3);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rows[((size_t)y * width + x) * 3];
            // The bar is four columns wide and has eight places: frame 1 fills x 4 to 7, and frame
            // 8 is back at x 0 to 3.
            bool bar = x / 4 == i % (width / 4);
            p[0] = bar ? 255 : (unsigned char)(x * 8);
            p[1] = bar ? 255 : (unsigned char)(y * 10);
            p[2] = 64;
        }
    return rows;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t entries(const fs::path& folder) {
    return (size_t)std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// What ffprobe says of the video stream: "width height frames".
std::string probe(const fs::path& file) {
    // -count_frames has ffprobe decode the stream and count, and nk=1 leaves out the keys, so each
    // value stands alone on its line. The quotes keep a path with spaces in one piece for the
    // shell.
    std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                          "stream=width,height,nb_read_frames -of default=nw=1:nk=1 '" +
                          file.string() + "'";
    FILE* out = popen(command.c_str(), "r");
    std::string said;
    char line[128];
    // Joins the lines with single spaces, so 32, 24 and 6 on three lines become "32 24 6". If
    // ffprobe cannot be run the result is empty, which matches no expected text.
    while (out && std::fgets(line, sizeof line, out))
        said += (said.empty() ? "" : " ") + std::string(line, std::strcspn(line, "\n"));
    if (out)
        pclose(out);
    return said;
}

class FrameSinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rainwright-sinks-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs one whole recording and stops at the first step that fails. The sink goes back through
    // the reference so that a test can still ask it for written() and bytes(), or decide when it
    // is destroyed.
    bool recordFrames(const fs::path& file, RecordForm form, int frames,
                      std::unique_ptr<FrameSink>& sink) {
        sink = openFrameSink(file.string(), form, frames, width, height, 10.0,
                             "rainwright --method 3");
        if (!sink)
            return false;
        // Each frame gets a view of its own, frame 2 for instance "--fov 12", so that mixed-up
        // views would show. The temporary pixels live until add() returns.
        for (int i = 0; i < frames; i++)
            if (!sink->add(frame(i).data(), "rainwright --fov " + std::to_string(10 + i)))
                return false;
        return sink->finish();
    }

    fs::path folder;
};

TEST_F(FrameSinksTest, APNGSequenceIsNumberedFilesThatEachCarryTheirView) {
    std::unique_ptr<FrameSink> sink;
    ASSERT_TRUE(recordFrames(folder / "turn.png", RecordForm::pngSequence, 3, sink));
    long long bytes = 0;
    for (int i = 0; i < 3; i++) {
        // The three zeros are fixed text, which gives four-digit numbers only because i stays
        // below 10.
        fs::path name = folder / ("turn-000" + std::to_string(i) + ".png");
        PNGImage image(name.string());
        // Must stop the test on failure: an image that did not load has no pixels for the memcmp
        // below to read.
        ASSERT_EQ(image.width(), width) << name;
        // Bottom-up rows: the file's top row is the frame's first.
        EXPECT_EQ(std::memcmp(image.data() + (size_t)(height - 1) * width * 3, frame(i).data(),
                              width * 3),
                  0);
        std::string view;
        // An empty return value means that no error was met; the view itself comes back through
        // the second argument.
        EXPECT_EQ(readPictureView(name.string(), view), "");
        EXPECT_EQ(view, "rainwright --fov " + std::to_string(10 + i));
        bytes += (long long)fs::file_size(name);
    }
    EXPECT_EQ(entries(folder), 3u);
    EXPECT_EQ(sink->written(),
              (folder / "turn-0000.png").string() + " to " + (folder / "turn-0002.png").string());
    EXPECT_EQ(sink->bytes(), bytes);
}

TEST_F(FrameSinksTest, VideosHoldEveryFrameAtTheirSize) {
    const std::pair<const char*, RecordForm> cases[] = {{"turn.gif", RecordForm::gif},
                                                        {"turn.mp4", RecordForm::mp4},
                                                        {"turn.webm", RecordForm::webm}};
    for (const auto& c : cases) {
        fs::path file = folder / c.first;
        std::unique_ptr<FrameSink> sink;
        ASSERT_TRUE(recordFrames(file, c.second, 6, sink)) << c.first;
        // Six frames went in, so a dropped or repeated frame changes the last number.
        EXPECT_EQ(probe(file), "32 24 6") << c.first;
        EXPECT_EQ(sink->written(), file.string());
        EXPECT_EQ(sink->bytes(), (long long)fs::file_size(file));
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(
            info.st_mode & 0777, 0666 & ~[] {
                // The umask can only be read by setting it, so it is set to 0 and put straight
                // back. With a mask of 022 the expected mode is 0644.
                mode_t mask = umask(0);
                umask(mask);
                return mask;
            }());
    }
    // Nothing but the three files.
    EXPECT_EQ(entries(folder), 3u);
}

TEST_F(FrameSinksTest, TheSameFramesGiveTheSameBytes) {
    for (const char* name : {"a.gif", "b.gif", "a.mp4", "b.mp4"}) {
        std::unique_ptr<FrameSink> sink;
        RecordForm form;
        // The form follows from the file name and is set nowhere else, so each name in the list
        // needs an ending that this call recognises.
        readRecordForm(name, form);
        ASSERT_TRUE(recordFrames(folder / name, form, 4, sink)) << name;
    }
    // The two files differ in name and in time of making, so neither may leave a trace in the
    // bytes.
    EXPECT_EQ(contents(folder / "a.gif"), contents(folder / "b.gif"));
    EXPECT_EQ(contents(folder / "a.mp4"), contents(folder / "b.mp4"));
}

TEST_F(FrameSinksTest, AVideoWithoutFFmpegSaysWhatToInstallInOneLine) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string path = std::getenv("PATH");
    // The folder is empty, so a search of this PATH finds no ffmpeg.
    setenv("PATH", folder.c_str(), 1);
    testing::internal::CaptureStderr();
    std::unique_ptr<FrameSink> sink =
        openFrameSink((folder / "turn.mp4").string(), RecordForm::mp4, 3, width, height, 30.0, "");
    std::string said = testing::internal::GetCapturedStderr();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(sink, nullptr);
    EXPECT_EQ(said, "rainwright: an MP4 is made by ffmpeg, which is not installed: install it "
                    "(Debian's package ffmpeg), or record a PNG sequence (FILE.png)\n");
    // The refusal comes before any output file is made, not even an empty one.
    EXPECT_EQ(entries(folder), 0u);
}

TEST_F(FrameSinksTest, FFmpegFailingPartWaySaysItsLastLineAndLeavesTheEarlierFile) {
    fs::path file = folder / "turn.gif";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // recording starts.
    std::ofstream(file) << "the earlier GIF";
    // ffmpeg inherits a file-size limit below what it would write.
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered: the hard one stays, so the old value can be restored without
    // privileges. The limit counts for regular files and not for pipes, so frames of 32 * 24 * 3 =
    // 2304 bytes can still be sent.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    std::unique_ptr<FrameSink> sink;
    bool recorded = recordFrames(file, RecordForm::gif, 40, sink);
    // Destroyed while stderr is still captured and the limit still holds, so whatever the sink
    // prints or tidies up at its end is covered by the checks.
    sink.reset();
    std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(recorded);
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(said.rfind("rainwright: ffmpeg could not make a GIF of " + file.string() + ": ", 0),
              0u)
        << said;
    // The system's text for EFBIG, the error of a write beyond the file-size limit.
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(contents(file), "the earlier GIF");
    EXPECT_EQ(entries(folder), 1u);
}

// Every entry before the last is a different reason to go on searching: no such file, an empty
// entry, a file without execute permission and a folder. Only d holds a match.
TEST(FindOnPath, TakesTheFirstExecutableFileOfThePath) {
    fs::path root = fs::temp_directory_path() / ("rainwright-path-" + std::to_string(getpid()));
    for (const char* folder : {"a", "b", "c", "d"})
        fs::create_directories(root / folder);
    std::ofstream(root / "b" / "tool") << "#!/bin/sh\n"; // not executable
    // A folder normally has execute bits too, so a check of permissions alone would wrongly stop
    // here.
    fs::create_directories(root / "c" / "tool");         // a folder
    std::ofstream(root / "d" / "tool") << "#!/bin/sh\n";
    fs::permissions(root / "d" / "tool", fs::perms::owner_all);
    std::string path = std::getenv("PATH");
    // An empty entry is the working folder, which has no tool.
    std::string searched = (root / "a").string() + "::" + (root / "b").string() + ":" +
                           (root / "c").string() + ":" + (root / "d").string();
    setenv("PATH", searched.c_str(), 1);
    std::string found = findOnPath("tool");
    std::string missing = findOnPath("no-such-tool");
    // PATH is restored and the tree removed before the checks, which compare only strings and need
    // neither.
    setenv("PATH", path.c_str(), 1);
    fs::remove_all(root);
    EXPECT_EQ(found, (root / "d" / "tool").string());
    EXPECT_EQ(missing, "");
}

} // namespace
