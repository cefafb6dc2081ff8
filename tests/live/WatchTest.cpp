// Saves seen by the file watch, without GL: real file operations in a
// temporary folder, each way of saving marked once and only after its last
// write. An absence is shown by a later save of another file, whose mark
// cannot come before an earlier file's.
#include "live/FileWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char shaderFile[] = "shaders/shader3.frag";
const char imageFile[] = "images/1-heightmap.png";
const char markerFile[] = "shaders/shader8.vert";

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The files marked as saved, in order, until `until` is among them; at most
// ten seconds.
std::vector<std::string> marksUntil(const std::string& until) {
    std::vector<std::string> marks;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        bool done = false;
        for (const SavedFile& saved : takeSavedFiles()) {
            marks.push_back(followedPath(saved.file));
            done = done || marks.back() == until;
        }
        if (done)
            return marks;
        usleep(2000);
    }
    marks.push_back("(timed out)");
    return marks;
}

// The marks that the save brings, closed by a save of the marker file; in
// the order of the names, since both may come in one poll.
std::vector<std::string> marksOf(const std::function<void()>& save) {
    save();
    write(markerFile, "void main() {}\n");
    std::vector<std::string> marks = marksUntil(markerFile);
    std::sort(marks.begin(), marks.end());
    return marks;
}

class WatchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = (fs::temp_directory_path() / "rainwright-watch-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        fs::create_directory("shaders");
        fs::create_directory("images");
        write(shaderFile, "old\n");
        write(imageFile, "old\n");
        ASSERT_TRUE(startFileWatch());
        followFile(shaderFile, Holds::source);
        followFile(imageFile, Holds::image);
        followFile(markerFile, Holds::source);
    }
    static void TearDownTestSuite() {
        ASSERT_EQ(chdir("/"), 0);
        fs::remove_all(folder);
    }
    static std::string folder;
};
std::string WatchTest::folder;

struct Way {
    const char* name;
    const char* file;
    std::function<void(const std::string&)> save;
};

const Way ways[] = {
    {"InPlaceInSeveralWrites", shaderFile,
     [](const std::string& f) {
         FILE* out = fopen(f.c_str(), "w");
         for (const char* part : {"void ", "main() ", "{}\n"}) {
             fputs(part, out);
             fflush(out);
         }
         fclose(out);
     }},
    {"RenamedOver", shaderFile,
     [](const std::string& f) {
         write("shaders/.goutputstream-AB12CD", "new\n");
         fs::rename("shaders/.goutputstream-AB12CD", f);
     }},
    {"LikeVim", shaderFile,
     [](const std::string& f) {
         write("shaders/4913", "");
         fs::remove("shaders/4913");
         fs::rename(f, f + "~");
         write(f, "new\n");
         fs::remove(f + "~");
     }},
    {"LikeSedInPlace", shaderFile,
     [](const std::string& f) {
         write("shaders/sedX1y2Z3", "new\n");
         fs::rename("shaders/sedX1y2Z3", f);
     }},
    {"RemovedAndCreated", shaderFile,
     [](const std::string& f) {
         fs::remove(f);
         write(f, "new\n");
     }},
    {"CopiedOver", imageFile,
     [](const std::string& f) {
         write("copy.png", "another image\n");
         fs::copy_file("copy.png", f, fs::copy_options::overwrite_existing);
     }},
    {"BurstOfSaves", shaderFile,
     [](const std::string& f) {
         for (int n = 0; n < 5; n++)
             write(f, "save " + std::to_string(n) + "\n");
     }},
};

void PrintTo(const Way& way, std::ostream* os) {
    *os << way.name;
}

class WayOfSaving : public WatchTest, public ::testing::WithParamInterface<Way> {};

TEST_P(WayOfSaving, IsMarkedOnce) {
    const Way& way = GetParam();
    EXPECT_EQ(marksOf([&] { way.save(way.file); }),
              (std::vector<std::string>{std::min<std::string>(way.file, markerFile),
                                        std::max<std::string>(way.file, markerFile)}));
}

INSTANTIATE_TEST_SUITE_P(Editors, WayOfSaving, ::testing::ValuesIn(ways),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchTest, OtherNamesInTheFoldersAreNotMarked) {
    EXPECT_EQ(marksOf([] {
                  for (const char* name : {"shaders/.shader3.frag.swp", "shaders/shader3.frag~",
                                           "shaders/#shader3.frag#", "shaders/notes.txt",
                                           "shaders/shader9.frag", "images/rain.png.bak"})
                      write(name, "x\n");
                  fs::create_directory("shaders/shader4.frag.d");
              }),
              std::vector<std::string>{markerFile});
}

TEST_F(WatchTest, ARemovedFileIsNotMarkedUntilItComesBack) {
    EXPECT_EQ(marksOf([] { fs::remove(shaderFile); }), std::vector<std::string>{markerFile});
    EXPECT_EQ(marksOf([] { write(shaderFile, "back\n"); }),
              (std::vector<std::string>{shaderFile, markerFile}));
}

TEST_F(WatchTest, AFileStillOpenForWritingIsNotMarkedUntilClosed) {
    FILE* out = fopen(shaderFile, "w");
    ASSERT_NE(out, nullptr);
    fputs("void main() {", out);
    fflush(out);
    EXPECT_EQ(marksOf([] {}), std::vector<std::string>{markerFile});
    fputs("}\n", out);
    fclose(out);
    EXPECT_EQ(marksUntil(shaderFile), std::vector<std::string>{shaderFile});
}

TEST_F(WatchTest, ASaveRemovedBeforeItsQuietMomentIsNotMarked) {
    EXPECT_EQ(marksOf([] {
                  write(shaderFile, "short-lived\n");
                  fs::remove(shaderFile);
              }),
              std::vector<std::string>{markerFile});
    write(shaderFile, "old\n");
    EXPECT_EQ(marksUntil(shaderFile), std::vector<std::string>{shaderFile});
}

// An image that starts as its format and does not end as it is the middle of
// a save made in several opens: marked only once it has stood a second.
TEST_F(WatchTest, AnImageCutShortIsMarkedOnlyOnceItHasStood) {
    const std::string cutPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    const std::string cutJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
    for (const std::string& cut : {cutPng, cutJpeg}) {
        auto written = std::chrono::steady_clock::now();
        write(imageFile, cut);
        EXPECT_EQ(marksUntil(imageFile), std::vector<std::string>{imageFile});
        // The change time is read off the kernel's coarse clock, a few
        // milliseconds behind.
        EXPECT_GE(std::chrono::steady_clock::now() - written, std::chrono::milliseconds(980));
    }
}

} // namespace
