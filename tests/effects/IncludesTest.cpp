// #include "FILE" expanded from real files: the text the GL is given, the map
// of where each of its lines came from (by the text's lines and by the
// numbers its #line directives give), the files named for the watch, and
// each #include that fails as one error at its own line and column. The
// other drivers' logs of an expanded source are placed in its files by
// their numbers. No GL: the real compiler's logs are AddedEffectsTest's.
#include "effects/Includes.h"
#include "live/Diagnostics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Includes : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "includes.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes the file, its folders made; its SourceFile, shown by NAME.
    SourceFile write(const std::string& name, const std::string& text) {
        fs::path path = fs::path(root) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return {path.string(), name};
    }

    Expansion expand(const std::string& name, const std::string& text) {
        return expandIncludes(write(name, text), text);
    }

    std::string root;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Includes, ASourceWithoutOneIsGivenAsItIs) {
    const char* const sources[] = {
        "",
        "void main() {}",
        "#version 120\r\nvoid main() {}\r\n",
        "// #include \"a.glsl\"\nvoid main() {}\n",
        "/* a comment\n#include \"a.glsl\"\n*/ void main() {}\n",
        "#includes \"a.glsl\"\n",
        "#define include 1\n",
    };
    for (const char* source : sources) {
        Expansion e = expand("main.frag", source);
        EXPECT_EQ(e.text, source);
        EXPECT_FALSE(e.error);
        EXPECT_TRUE(e.included.empty());
        EXPECT_EQ(e.map.ofTextLine(2).file, 0);
        EXPECT_EQ(e.map.ofTextLine(2).line, 2);
    }
}

// Every line of the expanded text is the line of the file the map names for
// it, or a #line directive standing at the #include it replaced; and what
// the compiler numbers each line is placed at the same file and line.
void expectMapsEveryLine(const Expansion& e, const std::vector<std::vector<std::string>>& files,
                         bool nextLineIsN) {
    std::vector<std::string> text = linesOf(e.text);
    int number = 0;
    for (int t = 1; t <= (int)text.size(); t++) {
        SCOPED_TRACE("expanded line " + std::to_string(t) + ": " + text[t - 1]);
        SourceMap::Line at = e.map.ofTextLine(t);
        ASSERT_LT(at.file, (int)files.size());
        ASSERT_LE(at.line, (int)files[at.file].size());
        const std::string& original = files[at.file][at.line - 1];
        if (text[t - 1].rfind("#line ", 0) == 0) {
            EXPECT_NE(original.find("#include"), std::string::npos) << original;
            // GLSL before 3.30: the line after "#line N" is N + 1.
            number = std::stoi(text[t - 1].substr(6)) - (nextLineIsN ? 1 : 0);
            continue;
        }
        number++;
        EXPECT_EQ(text[t - 1], original);
        SourceMap::Line numbered = e.map.ofNumber(number);
        EXPECT_EQ(numbered.file, at.file);
        EXPECT_EQ(numbered.line, at.line);
    }
}

TEST_F(Includes, NumberEachFilesLinesApartAndMapThemBack) {
    const std::string tone = "vec3 tone(vec3 c) {\n    return c.bgr;\n}\n";
    const std::string shade = "// two levels down\n#include \"../tone.glsl\"\n"
                              "vec3 shade() {\n    return tone(vec3(1.0));\n}\n";
    write("fx/tone.glsl", tone);
    write("fx/lib/shade.glsl", shade);
    for (const char* version : {"#version 120", "#version 330 compatibility", "#version 300 es"}) {
        SCOPED_TRACE(version);
        const std::string main = std::string(version) +
                                 "\nuniform float heightScale;\n#include \"lib/shade.glsl\"\n"
                                 "void main() {\n    gl_FragColor = vec4(shade(), 1.0);\n}\n";
        Expansion e = expand("fx/main.frag", main);
        ASSERT_FALSE(e.error) << e.error->message;
        ASSERT_EQ(e.map.files().size(), 3u);
        EXPECT_EQ(e.map.files()[1].shown, "fx/lib/shade.glsl");
        EXPECT_EQ(e.map.files()[2].shown, "fx/tone.glsl");
        EXPECT_EQ(e.map.files()[2].path, (fs::path(root) / "fx/tone.glsl").string());
        ASSERT_EQ(e.included.size(), 2u);
        EXPECT_EQ(e.included[1].shown, "fx/tone.glsl");
        bool modern = std::string(version) != "#version 120";
        expectMapsEveryLine(e, {linesOf(main), linesOf(shade), linesOf(tone)}, modern);
        // The main file keeps its own numbers, before the include and after it.
        EXPECT_EQ(e.map.ofNumber(2).file, 0);
        EXPECT_EQ(e.map.ofNumber(5).line, 5);
        EXPECT_EQ(e.map.ofNumber(5).file, 0);
    }
}

TEST_F(Includes, AFileIncludedTwiceIsTwoFilesOfTheMap) {
    write("once.glsl", "float one() { return 1.0; }\n");
    const std::string main = "#include \"once.glsl\"\n#include \"once.glsl\"\nvoid main() {}\n";
    Expansion e = expand("main.frag", main);
    ASSERT_FALSE(e.error);
    ASSERT_EQ(e.map.files().size(), 3u);
    EXPECT_EQ(e.included.size(), 1u); // the watch follows it once
    std::vector<std::string> text = linesOf(e.text);
    expectMapsEveryLine(
        e, {linesOf(main), {"float one() { return 1.0; }"}, {"float one() { return 1.0; }"}},
        false);
}

TEST_F(Includes, LineEndsAndALastLineWithoutOneKeepTheFilesApart) {
    write("crlf.glsl", "float a;\r\nfloat b;"); // no line end after the last line
    Expansion e = expand("main.frag", "#include \"crlf.glsl\"\r\nfloat c;\r\n");
    ASSERT_FALSE(e.error);
    std::vector<std::string> text = linesOf(e.text);
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[2], "float b;");
    EXPECT_EQ(text[3].rfind("#line ", 0), 0u);
    EXPECT_EQ(text[4], "float c;");
    EXPECT_EQ(e.map.ofTextLine(5).file, 0);
    EXPECT_EQ(e.map.ofTextLine(5).line, 2);
}

struct Failure {
    const char* name;
    const char* mainLine2; // the main file's second line
    const char* file;      // where the error is said
    int line, column;
    const char* message;
};

const Failure failures[] = {
    {"Missing", "  #include \"lib/none.glsl\"", "fx/main.frag", 2, 12,
     "#include \"lib/none.glsl\": fx/lib/none.glsl cannot be read: No such file or directory"},
    {"AFolder", "#include \"lib\"", "fx/main.frag", 2, 10,
     "#include \"lib\": fx/lib cannot be read: is a folder, not a regular file"},
    {"MissingTwoDown", "#include \"lib/missing.glsl\"", "fx/lib/missing.glsl", 1, 10,
     "#include \"gone.glsl\": fx/lib/gone.glsl cannot be read: No such file or directory"},
    {"ItselfAgain", "#include \"main.frag\"", "fx/main.frag", 2, 10,
     "#include \"main.frag\": an include cycle: fx/main.frag -> fx/main.frag"},
    {"ACycle", "#include \"lib/a.glsl\"", "fx/lib/b.glsl", 2, 10,
     "#include \"a.glsl\": an include cycle: fx/main.frag -> fx/lib/a.glsl -> fx/lib/b.glsl -> "
     "fx/lib/a.glsl"},
    {"TooDeep", "#include \"deep/d1.glsl\"", "fx/deep/d16.glsl", 1, 10,
     "#include \"d17.glsl\": includes nest more than 16 deep"},
    {"AngleBrackets", "#include <lib/a.glsl>", "fx/main.frag", 2, 1,
     "#include takes a file name in double quotes: #include \"FILE\""},
    {"NoName", " # include \"\"", "fx/main.frag", 2, 2,
     "#include takes a file name in double quotes: #include \"FILE\""},
    {"TextAfterTheName", "#include \"lib/a.glsl\" float x;", "fx/main.frag", 2, 1,
     "#include takes a file name in double quotes: #include \"FILE\""},
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class IncludeFailures : public Includes, public ::testing::WithParamInterface<Failure> {};

TEST_P(IncludeFailures, AreOneErrorAtTheirInclude) {
    const Failure& f = GetParam();
    write("fx/lib/a.glsl", "// a\n#include \"b.glsl\"\n");
    write("fx/lib/b.glsl", "// b\n#include \"a.glsl\"\n");
    write("fx/lib/missing.glsl", "#include \"gone.glsl\"\n");
    for (int d = 1; d <= 20; d++)
        write("fx/deep/d" + std::to_string(d) + ".glsl",
              "#include \"d" + std::to_string(d + 1) + ".glsl\"\n");
    write("fx/deep/d21.glsl", "\n");
    Expansion e =
        expand("fx/main.frag", std::string("#version 120\n") + f.mainLine2 + "\nvoid main() {}\n");
    ASSERT_TRUE(e.error);
    EXPECT_EQ(e.error->file, f.file);
    EXPECT_EQ(e.error->line, f.line);
    EXPECT_EQ(e.error->column, f.column);
    EXPECT_EQ(e.error->message, f.message);
}

INSTANTIATE_TEST_SUITE_P(Include, IncludeFailures, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is followed all the same: making it is a save that builds.
TEST_F(Includes, AMissingFileIsAmongTheFilesNamed) {
    Expansion e = expand("main.frag", "#include \"later.glsl\"\n");
    ASSERT_TRUE(e.error);
    ASSERT_EQ(e.included.size(), 1u);
    EXPECT_EQ(e.included[0].path, (fs::path(root) / "later.glsl").string());
}

TEST_F(Includes, AnExpansionBeyondTheLargestSourceIsRefused) {
    write("big.glsl", std::string(3 << 20, ' ') + "\n");
    Expansion e = expand("main.frag", "#include \"big.glsl\"\n#include \"big.glsl\"\n");
    ASSERT_TRUE(e.error);
    EXPECT_EQ(e.error->line, 2);
    EXPECT_EQ(e.error->message, "#include \"big.glsl\": with it the source holds more than 4 MiB");
}

// The drivers that place what they say by line number alone, in an expanded
// source: each line is placed in the file the number belongs to.
TEST_F(Includes, OtherDriversLinesArePlacedByTheirNumbers) {
    write("lib/light.glsl", "// light\nvec3 light() {\n    return vec3(x);\n}\n");
    const std::string main =
        "#version 120\n#include \"lib/light.glsl\"\nvoid main() {\n    y = 1;\n}\n";
    Expansion e = expand("main.frag", main);
    ASSERT_FALSE(e.error);
    // The numbers the #line directives give: main's 4, light's 3.
    int lightLine3 = 0;
    for (int n = 1; n < 100 && !lightLine3; n++)
        if (e.map.ofNumber(n).file == 1 && e.map.ofNumber(n).line == 3)
            lightLine3 = n;
    ASSERT_GT(lightLine3, 5); // beyond the main file's own numbers
    const std::string n = std::to_string(lightLine3);
    struct Log {
        const char* driver;
        std::string log;
    } logs[] = {
        {"NVIDIA", "0(" + n +
                       ") : error C1008: undefined variable \"x\"\n0(4) : error C1008: "
                       "undefined variable \"y\"\n"},
        {"AMD", "ERROR: 0:" + n +
                    ": 'x' : undeclared identifier\nERROR: 0:4: 'y' : undeclared "
                    "identifier\n"},
    };
    for (const Log& l : logs) {
        SCOPED_TRACE(l.driver);
        Diagnostics d = locateCompileLog("main.frag", e.text, l.log, &e.map);
        std::vector<std::string> lines = linesOf(d.lines);
        ASSERT_EQ(lines.size(), 2u) << d.lines;
        EXPECT_EQ(lines[0].rfind("lib/light.glsl:3: error: ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("main.frag:4: error: ", 0), 0u) << lines[1];
        EXPECT_EQ(d.errors, 2);
    }
}

} // namespace
