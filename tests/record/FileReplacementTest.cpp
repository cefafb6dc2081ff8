// Files put in place whole: the mode a plain create gives under the umask,
// nothing left beside the file whether it was committed or not, a FIFO
// without a reader refused at once and one with a reader written, and a
// child process writing the file through the descriptor it is handed.
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Stream buffer iterators take the bytes as they are, so spaces and newlines survive. A file that
// cannot be opened gives an empty string rather than an error.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts every direct entry, hidden names too, so a leftover temporary file would raise the
// result.
size_t entries(const fs::path& folder) {
    return (size_t)std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// The chain stops at the first failure, so commit() is called only when the file opened and the
// text was accepted.
bool writeWhole(const fs::path& file, const std::string& text) {
    FileReplacement out(file.string());
    return out.file() && std::fputs(text.c_str(), out.file()) >= 0 && out.commit();
}

// Each test starts with an empty folder, which the counts of entries rely on. The process id in
// its name keeps tests that run in separate processes apart.
class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rainwright-files-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(FileReplacementTest, TheFileGetsWhatAPlainCreateGivesUnderTheUmask) {
    // Each pair is a umask and the mode it must lead to, 0666 with the mask's bits cleared: 0666 &
    // ~027 is 0640.
    const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {027, 0640}, {002, 0664}, {077, 0600}};
    for (const auto& c : cases) {
        mode_t old = umask(c.first);
        fs::path file = folder / "picture.png";
        bool written = writeWhole(file, "x");
        // The umask belongs to the whole process. It is put back before the first ASSERT, because
        // a failing ASSERT leaves the test at once and later tests would inherit the mask.
        umask(old);
        ASSERT_TRUE(written);
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.second) << "umask 0" << std::oct << c.first;
        // Removed so that the next case creates the file anew instead of replacing one that
        // already has a mode.
        fs::remove(file);
    }
}

TEST_F(FileReplacementTest, CommittedReplacesTheEarlierFileAndLeavesNothingBeside) {
    fs::path file = folder / "shot.png";
    ASSERT_TRUE(writeWhole(file, "earlier"));
    ASSERT_TRUE(writeWhole(file, "later"));
    EXPECT_EQ(contents(file), "later");
    EXPECT_EQ(entries(folder), 1u);
}

TEST_F(FileReplacementTest, UncommittedLeavesTheEarlierFileAndNothingBeside) {
    fs::path file = folder / "shot.png";
    ASSERT_TRUE(writeWhole(file, "earlier"));
    {
        // The inner block destroys this object without a commit before the final checks look at
        // the folder.
        FileReplacement out(file.string());
        ASSERT_TRUE(out.file());
        std::fputs("half of a later pic", out.file());
        std::fflush(out.file());
        // Not in the folder under any name while it is being written.
        EXPECT_EQ(entries(folder), 1u);
    }
    EXPECT_EQ(contents(file), "earlier");
    EXPECT_EQ(entries(folder), 1u);
}

TEST_F(FileReplacementTest, AFifoWithoutAReaderIsRefusedAtOnce) {
    fs::path fifo = folder / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    // Opening a FIFO for writing normally blocks until a reader comes, so a constructor that
    // simply waited would hang here.
    FileReplacement out(fifo.string());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.file(), nullptr);
    EXPECT_EQ(out.descriptor(), -1);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(said, "cannot write " + fifo.string() + ": no process is reading the FIFO\n");
}

TEST_F(FileReplacementTest, AFifoWithAReaderIsWrittenInPlace) {
    fs::path fifo = folder / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return although nobody writes yet. It has to precede the
    // FileReplacement, which refuses a FIFO that has no reader.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        // The 16 bytes fit in the pipe's buffer, so writing ends before anything is read, and they
        // stay there because the reader is still open.
        FileReplacement out(fifo.string());
        ASSERT_TRUE(out.file());
        std::fputs("through the pipe", out.file());
        EXPECT_TRUE(out.commit());
    }
    char got[64] = {};
    ssize_t count = read(reader, got, sizeof got - 1);
    close(reader);
    EXPECT_EQ(std::string(got, count > 0 ? (size_t)count : 0), "through the pipe");
    struct stat info;
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
}

TEST_F(FileReplacementTest, AChildWritesTheFileThroughItsDescriptor) {
    fs::path file = folder / "video.mp4";
    FileReplacement out(file.string());
    ASSERT_GE(out.descriptor(), 0);
    pid_t child = fork();
    if (child == 0) {
        // As posix_spawn's dup2 does, a descriptor that is 3 already is kept open.
        if (out.descriptor() == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(out.descriptor(), 3);
        // Opening the /proc name reaches the file behind descriptor 3, so the child needs no path
        // to it.
        execl("/bin/sh", "sh", "-c", "printf 'from the child' >/proc/self/fd/3", (char*)nullptr);
        // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, and 127 fails the status check below.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(file)) << "in place before the commit";
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(contents(file), "from the child");
}

TEST_F(FileReplacementTest, AMissingFolderIsReported) {
    fs::path file = folder / "missing" / "shot.png";
    testing::internal::CaptureStderr();
    FileReplacement out(file.string());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.file(), nullptr);
    EXPECT_EQ(said, "cannot create " + file.string() + ": No such file or directory\n");
}

} // namespace
