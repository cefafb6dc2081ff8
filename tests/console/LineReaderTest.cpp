// Lines out of standard input's bytes as they come: split anywhere, ended by
// LF or CR LF, and a line too long said once, at once, and dropped.
#include "console/Console.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const size_t longest = 16;

struct Taken {
    std::string line;
    bool tooLong;
    bool operator==(const Taken& other) const {
        return line == other.line && tooLong == other.tooLong;
    }
};

std::ostream& operator<<(std::ostream& out, const Taken& taken) {
    return out << "'" << taken.line << "'" << (taken.tooLong ? " (too long)" : "");
}

std::vector<Taken> takeAll(LineReader& reader) {
    std::vector<Taken> taken;
    std::string line;
    bool tooLong = false;
    while (reader.next(line, tooLong))
        taken.push_back({line, tooLong});
    return taken;
}

void feed(LineReader& reader, const std::string& bytes) {
    reader.feed(bytes.data(), bytes.size());
}

TEST(LineReaderTest, LinesSplitAcrossFeedsComeWhole) {
    LineReader reader(longest);
    feed(reader, "shad");
    EXPECT_TRUE(takeAll(reader).empty());
    feed(reader, "er 3\r\nstate\n\nfr");
    EXPECT_EQ(takeAll(reader),
              (std::vector<Taken>{{"shader 3", false}, {"state", false}, {"", false}}));
    feed(reader, "ames 2\n");
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"frames 2", false}}));
    EXPECT_FALSE(reader.done());
}

TEST(LineReaderTest, TheLastLineNeedsNoLineEnd) {
    LineReader reader(longest);
    feed(reader, "state\nquit");
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"state", false}}));
    reader.finish();
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"quit", false}}));
    EXPECT_TRUE(reader.done());
}

// Bytes a line may hold, NUL included, reach the parser as they are.
TEST(LineReaderTest, AnyByteButTheLineEndIsPartOfTheLine) {
    LineReader reader(longest);
    const std::string garbage("\x00\xff\x01 x\r y", 8);
    feed(reader, garbage + "\n");
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{garbage, false}}));
}

TEST(LineReaderTest, ALineOfTheLongestLengthIsKept) {
    LineReader reader(longest);
    feed(reader, std::string(longest, 'a') + "\n" + std::string(longest + 1, 'b') + "\nok\n");
    EXPECT_EQ(takeAll(reader),
              (std::vector<Taken>{{std::string(longest, 'a'), false}, {"", true}, {"ok", false}}));
}

// Input that never ends its line is said to be too long as soon as it is,
// and what follows of it is dropped as it comes, however much comes.
TEST(LineReaderTest, AnEndlessLineIsSaidOnceAndDropped) {
    LineReader reader(longest);
    feed(reader, std::string(longest + 1, 'x'));
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"", true}}));
    for (int i = 0; i < 1000; i++) {
        feed(reader, std::string(4096, 'x'));
        EXPECT_TRUE(takeAll(reader).empty());
    }
    feed(reader, "xxx\nstate\n");
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"state", false}}));
}

TEST(LineReaderTest, AnEndlessLastLineEndsTheInput) {
    LineReader reader(longest);
    feed(reader, std::string(100, 'x'));
    reader.finish();
    EXPECT_EQ(takeAll(reader), (std::vector<Taken>{{"", true}}));
    EXPECT_TRUE(reader.done());
}

} // namespace
