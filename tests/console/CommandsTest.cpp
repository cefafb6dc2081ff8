// The commands' words without a GL: what each line reads as, and the one
// message for each way a line can be wrong, as the console and -e print it.
#include "options/Commands.h"
#include "options/CommandLine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Wrong {
    const char* line;
    const char* message;
};

// Each line is refused with exactly this message.
const Wrong wrongLines[] = {
    {"bogus", "'bogus' is not a command ('help' lists them)"},
    {"Shader 1", "'Shader' is not a command (did you mean 'shader'? 'help' lists them)"},
    {"shadr 1", "'shadr' is not a command (did you mean 'shader'? 'help' lists them)"},
    {"help shadr", "help: 'shadr' is not a command ('help' lists them)"},
    {"\x01\x02\xff x", "'\\x01\\x02\\xff' is not a command ('help' lists them)"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' is not a command ('help' lists them)"},
    {"   ", "an empty line is not a command"},
    {"shader", "shader: expects 'shader N'"},
    {"shader 1 2", "shader: expects 'shader N'"},
    {"shader 0", "shader: '0' is not a whole number from 1 to 8"},
    {"shader 9", "shader: '9' is not a whole number from 1 to 8"},
    {"shader 2.5", "shader: '2.5' is not a whole number from 1 to 8"},
    {"shader 99999999999999999999",
     "shader: '99999999999999999999' is not a whole number from 1 to 8"},
    {"set 0", "set: '0' is not a whole number from 1 to 2"},
    {"set 3", "set: '3' is not a whole number from 1 to 2"},
    {"set first", "set: 'first' is not a whole number from 1 to 2"},
    {"compare", "compare: expects 'compare A,B|A,reference|off'"},
    {"compare 3", "compare: '3' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare 0,3", "compare: '0,3' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare 3,9", "compare: '3,9' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare 3,4,5", "compare: '3,4,5' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare on", "compare: 'on' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare 9,reference",
     "compare: '9,reference' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare reference", "compare: 'reference' is not off, A,B or A,reference with each from 1 "
                          "to 8"},
    {"compare ,reference",
     "compare: ',reference' is not off, A,B or A,reference with each from 1 to 8"},
    {"compare 7,references",
     "compare: '7,references' is not off, A,B or A,reference with each from 1 to 8"},
    {"accuracy 0", "accuracy: '0' is not a whole number from 1 to 8"},
    {"accuracy 9", "accuracy: '9' is not a whole number from 1 to 8"},
    {"accuracy 7 8", "accuracy: expects 'accuracy [N]'"},
    {"divider 1.5", "divider: '1.5' is not a number from 0 to 1"},
    {"divider", "divider: expects 'divider SHARE'"},
    {"method 4", "method: '4' is not a whole number from 1 to 3"},
    {"frames 0", "frames: '0' is not a whole number from 1 to 100000"},
    {"light 1,2", "light: '1,2' is not X,Y,Z (3 numbers separated by commas)"},
    {"light 1,2,3,4", "light: '1,2,3,4' is not X,Y,Z (3 numbers separated by commas)"},
    {"light 1,,3", "light: '1,,3' is not X,Y,Z (3 numbers separated by commas)"},
    {"light 1,2,3,", "light: '1,2,3,' is not X,Y,Z (3 numbers separated by commas)"},
    {"light nan,0,5", "light: 'nan,0,5' is not X,Y,Z (3 numbers separated by commas)"},
    {"light 1e999,0,5", "light: '1e999,0,5' is not X,Y,Z (3 numbers separated by commas)"},
    {"light 1, 2, 3", "light: expects 'light X,Y,Z'"},
    {"rotate 90,0,1", "rotate: '90,0,1' is not DEG,X,Y,Z (4 numbers separated by commas)"},
    {"orbit yes", "orbit: 'yes' is not on or off"},
    {"animate", "animate: expects 'animate on|off'"},
    {"overlay ON", "overlay: 'ON' is not on or off"},
    {"view w", "view: 'w' is not x, y or z"},
    {"view xy", "view: 'xy' is not x, y or z"},
    {"fov -1", "fov: '-1' is not a number from 0 to 150"},
    {"fov 150.5", "fov: '150.5' is not a number from 0 to 150"},
    {"fov inf", "fov: 'inf' is not a number from 0 to 150"},
    {"fov 45deg", "fov: '45deg' is not a number from 0 to 150"},
    {"depth -0.1", "depth: '-0.1' is not a number from 0 to 1"},
    {"depth 1.5", "depth: '1.5' is not a number from 0 to 1"},
    {"bias -1.5", "bias: '-1.5' is not a number from -1 to 1"},
    {"wait -1", "wait: '-1' is not a number from 0 to 3600"},
    {"wait 3601", "wait: '3601' is not a number from 0 to 3600"},
    {"wait soon", "wait: 'soon' is not a number from 0 to 3600"},
    {"reload now", "reload: expects 'reload'"},
    {"quit 0", "quit: expects 'quit'"},
    {"uniform", "uniform: expects 'uniform NAME [VALUE[,VALUE...]]'"},
    {"uniform a 1 2", "uniform: expects 'uniform NAME [VALUE[,VALUE...]]'"},
    {"uniform 2a 1", "uniform: '2a' is not a uniform's name"},
    {"uniform a-b 1", "uniform: 'a-b' is not a uniform's name"},
    {"uniform a 1,2,3,4,5", "uniform: '1,2,3,4,5' is not one to four numbers separated by commas"},
    {"uniform a x", "uniform: 'x' is not one to four numbers separated by commas"},
    {"uniform a 1,", "uniform: '1,' is not one to four numbers separated by commas"},
    {"screenshot", "screenshot: expects 'screenshot FILE'"},
};

TEST(CommandsTest, EachWrongLineHasItsMessage) {
    for (const Wrong& wrong : wrongLines) {
        Command command;
        EXPECT_EQ(parseCommand(wrong.line, command), wrong.message) << wrong.line;
    }
}

TEST(CommandsTest, ValuesAtTheirLimitsAreRead) {
    Command c;
    ASSERT_EQ(parseCommand("shader 8", c), "");
    EXPECT_EQ(c.verb, Verb::shader);
    EXPECT_EQ(c.number, 8);
    ASSERT_EQ(parseCommand("set 2", c), "");
    EXPECT_EQ(c.number, 2);
    ASSERT_EQ(parseCommand("fov 0", c), "");
    EXPECT_EQ(c.values[0], 0.0f);
    ASSERT_EQ(parseCommand("fov 150", c), "");
    EXPECT_EQ(c.values[0], 150.0f);
    ASSERT_EQ(parseCommand("bias -1", c), "");
    EXPECT_EQ(c.values[0], -1.0f);
    ASSERT_EQ(parseCommand("wait 0", c), "");
    EXPECT_EQ(c.seconds, 0.0);
    ASSERT_EQ(parseCommand("wait 0.25", c), "");
    EXPECT_EQ(c.seconds, 0.25);
    ASSERT_EQ(parseCommand("set next", c), "");
    EXPECT_EQ(c.number, 0) << "the next set, as key s";
    ASSERT_EQ(parseCommand("compare 8,1", c), "");
    EXPECT_TRUE(c.on);
    EXPECT_EQ(c.values[0], 8.0f);
    EXPECT_EQ(c.values[1], 1.0f);
    EXPECT_FALSE(c.reference);
    ASSERT_EQ(parseCommand("compare 7,reference", c), "");
    EXPECT_TRUE(c.on);
    EXPECT_TRUE(c.reference);
    EXPECT_EQ(c.values[0], 7.0f);
    ASSERT_EQ(parseCommand("compare off", c), "");
    EXPECT_FALSE(c.on);
    ASSERT_EQ(parseCommand("accuracy", c), "");
    EXPECT_EQ(c.verb, Verb::accuracy);
    EXPECT_EQ(c.number, 0) << "the selected effect";
    ASSERT_EQ(parseCommand("accuracy 8", c), "");
    EXPECT_EQ(c.number, 8);
    ASSERT_EQ(parseCommand("divider 1", c), "");
    EXPECT_EQ(c.values[0], 1.0f);
}

// Blanks are spaces and tabs, before, between and after the words.
TEST(CommandsTest, WordsAreSeparatedByBlanks) {
    Command c;
    ASSERT_EQ(parseCommand(" \trotate\t  -120,1,1,1  ", c), "");
    EXPECT_EQ(c.verb, Verb::rotate);
    EXPECT_EQ(c.values[0], -120.0f);
    EXPECT_EQ(c.values[3], 1.0f);
    ASSERT_EQ(parseCommand("light 3,-4,-7.5", c), "");
    EXPECT_EQ(c.values[1], -4.0f);
    EXPECT_EQ(c.values[2], -7.5f);
    ASSERT_EQ(parseCommand("orbit off", c), "");
    EXPECT_FALSE(c.on);
    ASSERT_EQ(parseCommand("animate on", c), "");
    EXPECT_TRUE(c.on);
    ASSERT_EQ(parseCommand("view y", c), "");
    EXPECT_EQ(c.axis, 'y');
}

TEST(CommandsTest, UniformTakesOneToFourValuesOrNoneToClear) {
    Command c;
    ASSERT_EQ(parseCommand("uniform tint 0.5,1,0.25,1", c), "");
    EXPECT_EQ(c.text, "tint");
    EXPECT_EQ(c.uniform.count, 4);
    EXPECT_EQ(c.uniform.values[2], 0.25);
    EXPECT_EQ(c.uniform.text, "0.5,1,0.25,1");
    ASSERT_EQ(parseCommand("uniform light.colour[2] -3", c), "");
    EXPECT_EQ(c.text, "light.colour[2]");
    EXPECT_EQ(c.uniform.count, 1);
    ASSERT_EQ(parseCommand("uniform tint", c), "");
    EXPECT_EQ(c.uniform.count, 0);
}

// NAME=VALUE, split at the first '=' and checked as the command checks it.
TEST(CommandsTest, UniformAssignmentsOfTheOption) {
    std::string name;
    UniformValues values;
    EXPECT_EQ(readUniformAssignment("steps=12", name, values), "");
    EXPECT_EQ(name, "steps");
    EXPECT_EQ(values.count, 1);
    EXPECT_EQ(values.values[0], 12.0);
    EXPECT_EQ(readUniformAssignment("steps", name, values), "'steps' is not NAME=VALUE[,VALUE...]");
    EXPECT_EQ(readUniformAssignment("=1", name, values), "'' is not a uniform's name");
    EXPECT_EQ(readUniformAssignment("a=", name, values),
              "'' is not one to four numbers separated by commas");
    EXPECT_EQ(readUniformAssignment("a=1=2", name, values),
              "'1=2' is not one to four numbers separated by commas");
}

// What the command line says after its option's name.
std::string optionError(std::vector<std::string> args) {
    args.insert(args.begin(), "rainwright");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    Options options;
    testing::internal::CaptureStderr();
    int status =
        parseCommandLine((int)argv.size(), argv.data(), options, [] { return std::string(); });
    std::string said = testing::internal::GetCapturedStderr();
    if (status != usageError)
        return "status " + std::to_string(status);
    said = said.substr(0, said.find('\n'));
    return said.substr(said.find(": ", said.find(": ") + 2) + 2);
}

// An option and the command that sets the same read its value with one
// reader: the same message after their names, the same limits.
TEST(CommandsTest, TheOptionsReadTheirValuesAsTheCommandsDo) {
    struct Case {
        std::vector<std::string> option;
        const char* command;
    };
    const Case cases[] = {
        {{"--fov", "151"}, "fov 151"},
        {{"--fov", "wide"}, "fov wide"},
        {{"--depth", "-0.1"}, "depth -0.1"},
        {{"--bias", "2"}, "bias 2"},
        {{"--light", "1e39,0,5"}, "light 1e39,0,5"},
        {{"--light", "1,2"}, "light 1,2"},
        {{"--rotate", "90,0,0,0"}, "rotate 90,0,0,0"},
        {{"--rotate", "90,1,0"}, "rotate 90,1,0"},
        {{"--method", "4"}, "method 4"},
        {{"--shader", "9"}, "shader 9"},
        {{"--compare", "1,2", "--divider", "1.5"}, "divider 1.5"},
    };
    for (const Case& c : cases) {
        Command command;
        std::string said = parseCommand(c.command, command);
        ASSERT_NE(said, "") << c.command;
        EXPECT_EQ(optionError(c.option), said.substr(said.find(": ") + 2)) << c.command;
    }
}

// A value a float cannot hold is no value, and a rotation needs an axis.
TEST(CommandsTest, NumbersAreCheckedAsFloats) {
    const Wrong wrong[] = {
        {"light 1e39,0,5", "light: '1e39,0,5' is not X,Y,Z (3 numbers separated by commas)"},
        {"uniform heightScale 1e39",
         "uniform: '1e39' is not one to four numbers separated by commas"},
        {"rotate 90,1e39,1,0", "rotate: '90,1e39,1,0' is not DEG,X,Y,Z (4 numbers separated by "
                               "commas)"},
        {"rotate 90,0,0,0", "rotate: '90,0,0,0' has no axis: X, Y and Z are all 0"},
    };
    for (const Wrong& w : wrong) {
        Command command;
        EXPECT_EQ(parseCommand(w.line, command), w.message);
    }
    // An axis that a float holds but whose square it does not is scaled.
    Command command;
    ASSERT_EQ(parseCommand("rotate 90,1e30,1e30,0", command), "");
    EXPECT_EQ(command.values[1], 1.0f);
    EXPECT_EQ(command.values[2], 1.0f);
}

// The file is named from the folder the program started in, whatever the
// working directory is now; its folder must exist and it must not be one.
TEST(CommandsTest, ScreenshotFilesAreNamedFromTheStartFolder) {
    fs::path start =
        fs::temp_directory_path() / ("rainwright-commands-" + std::to_string(getpid()));
    fs::create_directories(start / "pictures");
    nameFilesFrom(start.string());
    Command c;
    ASSERT_EQ(parseCommand("screenshot pictures/a shot.png ", c), "");
    EXPECT_EQ(c.verb, Verb::screenshot);
    EXPECT_EQ(c.text, (start / "pictures" / "a shot.png").string());
    ASSERT_EQ(parseCommand("screenshot /dev/null", c), "");
    EXPECT_EQ(c.text, "/dev/null");
    EXPECT_EQ(parseCommand("screenshot missing/a.png", c),
              "screenshot: the folder '" + (start / "missing").string() + "' does not exist");
    EXPECT_EQ(parseCommand("screenshot pictures", c), "screenshot: 'pictures' is a folder");
    nameFilesFrom("");
    fs::remove_all(start);
}

} // namespace
