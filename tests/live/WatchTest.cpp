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
#include <set>
#include <string>
#include <sys/stat.h>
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

// The saves given, in order, until one of `until` is among them, or for at
// most `seconds`.
std::vector<SavedFile> savesUntil(const std::string& until, double seconds = 10) {
    std::vector<SavedFile> saves;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        bool done = false;
        for (SavedFile& saved : takeSavedFiles()) {
            done = done || followedPath(saved.file) == until;
            saves.push_back(std::move(saved));
        }
        if (done)
            return saves;
        usleep(2000);
    }
    return saves;
}

// The files marked as saved, in order, until `until` is among them; at most
// ten seconds.
std::vector<std::string> marksUntil(const std::string& until) {
    std::vector<std::string> marks;
    for (const SavedFile& saved : savesUntil(until))
        marks.push_back(followedPath(saved.file));
    if (std::find(marks.begin(), marks.end(), until) == marks.end())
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

// Files followed after the watch started, in a folder it did not watch, are
// watched as those followed before: a registry that grows needs no restart.
TEST_F(WatchTest, AFileFollowedLaterInAFolderOfItsOwnIsMarked) {
    fs::create_directory("later");
    followFile("later/effect.frag", Holds::source);
    write("later/effect.frag", "void main() {}\n");
    EXPECT_EQ(marksUntil("later/effect.frag"), std::vector<std::string>{"later/effect.frag"});
}

// Something that is no regular file in a followed file's place, or a source
// too large to be one, is not read: one line says so, and the next save of a
// real file is marked as ever.
TEST_F(WatchTest, WhatCannotBeReadInAFilesPlaceIsSaidOnceAndNotMarked) {
    struct Place {
        const char* name;
        std::function<void()> make;
        const char* why;
    };
    const Place places[] = {
        {"fifo", [] { ASSERT_EQ(mkfifo(shaderFile, 0600), 0); }, "is a FIFO, not a regular file"},
        {"folder", [] { fs::create_directory(shaderFile); }, "is a folder, not a regular file"},
        {"zero", [] { fs::create_symlink("/dev/zero", shaderFile); },
         "is a character device, not a regular file"},
        {"loop", [] { fs::create_symlink("shader3.frag", shaderFile); },
         "Too many levels of symbolic links"},
        {"large", [] { write(shaderFile, std::string((4 << 20) + 1, 'x')); },
         "holds more than 4 MiB"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        fs::remove(shaderFile);
        testing::internal::CaptureStderr();
        std::vector<std::string> marks = marksOf(place.make);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(shaderFile) + ": error: not read: " + place.why +
                      "; what was read from it before stays\n");
        EXPECT_EQ(marks, std::vector<std::string>{markerFile});
        fs::remove(shaderFile);
        write(shaderFile, "old\n");
        EXPECT_EQ(marksUntil(shaderFile), std::vector<std::string>{shaderFile});
    }
}

// A save taken back as unfinished comes again with its text once its file
// has stood the settle time, or read again as soon as the file changes.
TEST_F(WatchTest, AHeldSaveComesAgainOnceSettledOrWhenItsFileChanges) {
    write(shaderFile, "void main() {");
    std::vector<SavedFile> first = savesUntil(shaderFile);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(first[0].settled);
    auto held = std::chrono::steady_clock::now();
    holdUnfinished(first[0]);
    std::vector<SavedFile> again = savesUntil(shaderFile);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, "void main() {");
    EXPECT_TRUE(again[0].settled);
    EXPECT_GE(std::chrono::steady_clock::now() - held, std::chrono::milliseconds(900));

    write(shaderFile, "void main() {");
    std::vector<SavedFile> head = savesUntil(shaderFile);
    ASSERT_EQ(head.size(), 1u);
    holdUnfinished(head[0]);
    auto tail = std::chrono::steady_clock::now();
    write(shaderFile, "void main() {}\n");
    std::vector<SavedFile> whole = savesUntil(shaderFile);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].text, "void main() {}\n");
    EXPECT_LT(std::chrono::steady_clock::now() - tail, std::chrono::milliseconds(900));
}

// Writes that alternate between two files, so that the kernel merges none of
// their events, enough to overflow the queue.
void floodTheQueue() {
    std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
    int limit = 16384;
    limitFile >> limit;
    FILE* a = fopen("shaders/flood-a", "w");
    FILE* b = fopen("shaders/flood-b", "w");
    ASSERT_TRUE(a && b);
    for (int i = 0; i <= limit; i++)
        for (FILE* file : {a, b}) {
            fputc('x', file);
            fflush(file);
        }
    fclose(a);
    fclose(b);
}

// However many overflows a flood brings, it is said once and every followed
// file is read again once, when no overflow has come for the settle time.
TEST_F(WatchTest, AFloodThatOverflowsTheQueueTwiceIsSaidAndReadOnce) {
    write(markerFile, "void main() {}\n");
    ASSERT_EQ(marksUntil(markerFile), std::vector<std::string>{markerFile});
    testing::internal::CaptureStderr();
    floodTheQueue();
    EXPECT_EQ(takeSavedFiles().size(), 0u);
    floodTheQueue();
    std::vector<SavedFile> saves = takeSavedFiles();
    for (SavedFile& saved : savesUntil("(none)", 2.0))
        saves.push_back(std::move(saved));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rainwright: --watch: more changes than inotify could queue; reading every watched "
              "file again\n");
    std::multiset<std::string> marks;
    for (const SavedFile& saved : saves)
        marks.insert(followedPath(saved.file));
    for (const char* file : {shaderFile, imageFile, markerFile})
        EXPECT_EQ(marks.count(file), 1u) << file;
    EXPECT_EQ(std::set<std::string>(marks.begin(), marks.end()).size(), marks.size());
}

} // namespace
