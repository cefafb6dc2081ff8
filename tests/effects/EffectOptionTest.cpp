// --effect read against real files: each form of SOURCE finds the sources it
// names, the name comes from the file unless given, the state line's text
// reads back as the same option, and every mistake is one message.
#include "effects/EffectOption.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both tests share one tree of small files under a temporary folder, made once for the suite, and
// only read it. The suite moves the whole process into that folder, so the tables can name files
// relative to it, while the paths expected back are absolute.
class EffectOptions : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the X's in place, so pattern holds the folder's real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "effectoption.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The gaps matter as much as the files: fx/lone has no fragment stage, fx/flat no vertex
        // stage, and fx/empty is a folder with neither.
        for (const char* file :
             {"fx/ripple.frag", "fx/pair.vert", "fx/pair.frag", "fx/glow/glow.vert",
              "fx/glow/glow.frag", "fx/lone.vert", "fx/flat/flat.frag", "fx/empty/readme.txt"}) {
            fs::create_directories((fs::path(root) / file).parent_path());
            std::ofstream(fs::path(root) / file) << "void main() {}\n";
        }
        // Nothing ever writes to this FIFO, so a blocking open for reading would hang the test
        // instead of giving the message its row expects.
        mkfifo((root + "/fx/pipe.frag").c_str(), 0600);
        // Relative paths are taken from the working directory.
        ASSERT_EQ(chdir(root.c_str()), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    static std::string at(const std::string& name) { return root + "/" + name; }

    static std::string root;
};
std::string EffectOptions::root;

struct Found {
    const char* text;
    const char* vertex; // "" for effect 7's
    const char* fragment;
    const char* name;
};

// A SOURCE may be a prefix or a folder: fx/pair is no folder, so it takes .vert and .frag; fx/glow
// is one, so its own name is repeated inside, giving fx/glow/glow.vert. The row with ./ and ..
// expects the shown name in its shortest form.
const Found founds[] = {
    {"fx/ripple.frag", "", "fx/ripple.frag", "ripple"},
    {"fx/pair.vert,fx/pair.frag", "fx/pair.vert", "fx/pair.frag", "pair"},
    {"fx/pair", "fx/pair.vert", "fx/pair.frag", "pair"},
    {"fx/glow", "fx/glow/glow.vert", "fx/glow/glow.frag", "glow"},
    {"fx/glow/", "fx/glow/glow.vert", "fx/glow/glow.frag", "glow"},
    {"./fx/../fx/glow/glow", "fx/glow/glow.vert", "fx/glow/glow.frag", "glow"},
    {"fx/flat", "", "fx/flat/flat.frag", "flat"},
    {"fx/ripple.frag,name=My ripple (2)", "", "fx/ripple.frag", "My ripple (2)"},
    {"name=Glow,fx/glow", "fx/glow/glow.vert", "fx/glow/glow.frag", "Glow"},
};

TEST_F(EffectOptions, FindTheSourcesEachFormNames) {
    for (const Found& f : founds) {
        SCOPED_TRACE(f.text);
        EffectOption option;
        std::string error;
        ASSERT_TRUE(readEffectOption(f.text, option, error)) << error;
        // An empty vertex must stay an empty path; at("") would give the root with a slash.
        EXPECT_EQ(option.vertex.path, *f.vertex ? at(f.vertex) : "");
        EXPECT_EQ(option.vertex.shown, f.vertex);
        EXPECT_EQ(option.fragment.path, at(f.fragment));
        EXPECT_EQ(option.fragment.shown, f.fragment);
        EXPECT_EQ(option.name, f.name);
        // The state line's text is the same option, wherever it is read.
        EffectOption again;
        ASSERT_TRUE(readEffectOption(effectOptionText(option), again, error)) << error;
        EXPECT_EQ(again.vertex.path, option.vertex.path);
        EXPECT_EQ(again.fragment.path, option.fragment.path);
        EXPECT_EQ(again.name, option.name);
        // Writing the option read back must give the same text, so repeated round trips cannot
        // drift.
        EXPECT_EQ(effectOptionText(again), effectOptionText(option));
    }
}

// The error is the whole message, compared for equality, not a part to search for.
struct Mistake {
    const char* text;
    const char* error;
};

// A lone fx/none.frag is not repeated in its message, but with a second part the message quotes
// the file at fault. A trailing comma counts as one more, empty, part.
const Mistake mistakes[] = {
    {"", "has an empty file name"},
    {"fx/ripple.frag,", "has an empty file name"},
    {"fx/none.frag", "cannot be read: No such file or directory"},
    {"fx/none.frag,name=N", "'fx/none.frag' cannot be read: No such file or directory"},
    {"fx/none", "finds neither 'fx/none.vert' nor 'fx/none.frag'"},
    {"fx/empty", "finds neither 'fx/empty/empty.vert' nor 'fx/empty/empty.frag'"},
    {"fx/lone", "finds 'fx/lone.vert' but no 'fx/lone.frag'"},
    {"fx/lone.vert", "names a vertex source alone: give VERT,FRAG"},
    {"fx/pipe.frag", "cannot be read: is a FIFO, not a regular file"},
    {"fx/none.vert,fx/pair.frag", "'fx/none.vert' cannot be read: No such file or directory"},
    {"fx/pair.vert,fx/pair.frag,fx/ripple.frag", "is not FRAG, VERT,FRAG or DIR/NAME"},
    {"name=x", "is not FRAG, VERT,FRAG or DIR/NAME"},
    {"fx/pair,colour=red", "unknown key 'colour' (the key is name)"},
    {"fx/pair,name=a,name=b", "gives name twice"},
    {"fx/pair,name=", "name='' is not printable ASCII without a comma"},
    {"fx/pair,name=tab\there", "name='tab\there' is not printable ASCII without a comma"},
};

TEST_F(EffectOptions, SayWhatIsWrongInOneMessage) {
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.text);
        // Made anew for each row, so a message left by one mistake cannot pass for the next.
        EffectOption option;
        std::string error;
        EXPECT_FALSE(readEffectOption(m.text, option, error));
        EXPECT_EQ(error, m.error);
    }
}

} // namespace
