// The view a picture carries: written with the pixels and read back, found
// after them too, and taken apart into options that only set the view; a
// line that asks for anything else is refused whole.
#include "record/PictureView.h"
#include "png/PNGWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int side = 4;

// Three bytes a pixel and no padding between rows: 4 * 4 * 3 = 48 bytes, row y starting at byte y
// * 12. writeTextAfterPixels computes its row pointers from this layout.
std::vector<unsigned char> grey() {
    return std::vector<unsigned char>(side * side * 3, 128);
}

// A picture whose text comes after its pixels, as other tools may move it.
void writeTextAfterPixels(const fs::path& file, const char* keyword, const std::string& text) {
    FILE* fp = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, fp);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Writes what info holds so far, ahead of the pixels. The text must not be set before this
    // call, or it would land here and no longer come after them.
    png_write_info(png, info);
    png_set_interlace_handling(png);
    std::vector<unsigned char> pixels = grey();
    std::vector<png_bytep> rows;
    for (int y = 0; y < side; y++)
        rows.push_back(pixels.data() + y * side * 3);
    png_write_image(png, rows.data());
    png_text chunk = {};
    chunk.compression = PNG_TEXT_COMPRESSION_zTXt;
    // png_text has non-const pointers, but png_set_text copies both strings into info, so nothing
    // is written through the casts.
    chunk.key = const_cast<char*>(keyword);
    chunk.text = const_cast<char*>(text.c_str());
    chunk.text_length = text.size();
    png_set_text(png, info, &chunk, 1);
    // Writes the text still waiting in info, after the pixel data and before the closing IEND
    // chunk. With a null info here the picture would carry no text.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
}

// Gives each test an empty folder under the system's temporary one. The process id in the name
// keeps simultaneous runs apart; tests of one process reuse the name in turn, which works because
// TearDown removes the folder in between.
class PictureViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rainwright-view-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(PictureViewTest, TheViewWrittenWithThePixelsReadsBack) {
    // Quoted as for a shell: '\'' closes the quote, adds a literal one and opens it again. The
    // accented letters take more than one byte each in UTF-8. The reader must return all these
    // bytes as they are, still quoted.
    const std::string view = "rainwright --data '/home/ünï côde/it'\\''s' --shader 3 --size 4x4";
    fs::path file = folder / "shot.png";
    std::vector<unsigned char> pixels = grey();
    ASSERT_TRUE(writePNG(file.string(), side, side, 3, pixels.data(), viewTexts(view)));
    std::string read;
    // An empty result means success, and the view comes back through the second argument; a
    // failure returns its reason instead.
    EXPECT_EQ(readPictureView(file.string(), read), "");
    EXPECT_EQ(read, view);
}

TEST_F(PictureViewTest, TheViewAfterThePixelsIsFoundToo) {
    fs::path file = folder / "moved.png";
    writeTextAfterPixels(file, viewKeyword, "rainwright --method 3");
    std::string read;
    EXPECT_EQ(readPictureView(file.string(), read), "");
    EXPECT_EQ(read, "rainwright --method 3");
}

TEST_F(PictureViewTest, PicturesWithoutAViewSayWhy) {
    fs::path plain = folder / "plain.png", other = folder / "other.png", text = folder / "text.png",
             cut = folder / "cut.png";
    std::vector<unsigned char> pixels = grey();
    ASSERT_TRUE(writePNG(plain.string(), side, side, 3, pixels.data()));
    // The value would do as a view, but it stands under another keyword, so the answer must be the
    // same as for plain.
    writeTextAfterPixels(other, "Comment", "rainwright --method 3");
    std::ofstream(text) << "rainwright --method 3\n";
    std::string whole;
    {
        std::ifstream in(plain, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Forty bytes hold the 8-byte signature, the whole IHDR chunk (4 + 4 + 13 + 4 = 25) and 7
    // bytes of the next chunk. The file thus starts as a PNG and fails later, while being read,
    // which gives it another message than text.png gets.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, 40);
    const std::pair<fs::path, std::string> cases[] = {
        {plain, "it holds no view (no 'rainwright view' text)"},
        {other, "it holds no view (no 'rainwright view' text)"},
        {text, "it is not a PNG picture"},
        {cut, "it is not a PNG picture that can be read"},
        {folder / "missing.png", "cannot read it: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string read;
        EXPECT_EQ(readPictureView(c.first.string(), read), c.second) << c.first;
    }
}

TEST(ViewOptions, TheStateLinesOptionsBecomeOneWordEach) {
    // Name and value are two words here and come out joined by '=', with the shell quoting gone:
    // '/m/it'\''s,depth=0.1' becomes --material=/m/it's,depth=0.1. A value may start with a dash
    // (-0.05) or hold an '=' itself, options such as --orbit take none, and the order and both
    // --uniform are kept.
    const std::string view =
        "rainwright --data '/d/my shaders' --material '/m/it'\\''s,depth=0.1' --compare 7,8 "
        "--divider 0.25 --set 2 --depth 0.07 --bias -0.05 --method 2 --light 2,3,6 --orbit "
        "--frozen --rotate 89.1559,-0.011154735,-0.70637715,-1 --fov 50 --size 240x180 "
        "--uniform heightScale=0.09 --uniform 7:steps=3 --overlay --panel";
    std::vector<std::string> options;
    ASSERT_EQ(viewOptions(view, {}, options), "");
    const std::vector<std::string> expected = {"--data=/d/my shaders",
                                               "--material=/m/it's,depth=0.1",
                                               "--compare=7,8",
                                               "--divider=0.25",
                                               "--set=2",
                                               "--depth=0.07",
                                               "--bias=-0.05",
                                               "--method=2",
                                               "--light=2,3,6",
                                               "--orbit",
                                               "--frozen",
                                               "--rotate=89.1559,-0.011154735,-0.70637715,-1",
                                               "--fov=50",
                                               "--size=240x180",
                                               "--uniform=heightScale=0.09",
                                               "--uniform=7:steps=3",
                                               "--overlay",
                                               "--panel"};
    EXPECT_EQ(options, expected);
}

TEST(ViewOptions, TheCommandLinesOwnOptionsWin) {
    std::vector<std::string> options;
    // The view's --size and both its --uniform are dropped, since the command line names these
    // options, one as two words and one joined by '='. Names decide, not values: c=3 displaces a=1
    // and b=2 as well. The result holds just what the view adds, without the command line's own
    // options.
    ASSERT_EQ(viewOptions("rainwright --shader 3 --size 64x64 --uniform a=1 --uniform b=2 --orbit",
                          {"--size", "100x100", "--uniform=c=3", "--screenshot", "x.png"}, options),
              "");
    EXPECT_EQ(options, (std::vector<std::string>{"--shader=3", "--orbit"}));
}

TEST(ViewOptions, AnythingButTheViewRefusesTheWholeLine) {
    // A character that a state line does not write is reported ahead of the words around it: "; rm
    // x" yields ';', not 'rm'. The joined form --shader=3 is refused as input although viewOptions
    // writes that form itself. A value missing at the end has a message of its own, and a line
    // feed is shown as '?'.
    const std::pair<const char*, const char*> cases[] = {
        {"rainwright --shader 3 --screenshot /home/you/.bashrc",
         "refused: '--screenshot' is not an option of the view"},
        {"rainwright --record /tmp/x.gif --frames 1",
         "refused: '--record' is not an option of the view"},
        {"rainwright -e 'shader 3'", "refused: '-e' is not an option of the view"},
        {"rainwright --exec quit", "refused: '--exec' is not an option of the view"},
        {"rainwright --console", "refused: '--console' is not an option of the view"},
        {"rainwright --watch", "refused: '--watch' is not an option of the view"},
        {"rainwright --json /tmp/x", "refused: '--json' is not an option of the view"},
        {"rainwright -display :0", "refused: '-display' is not an option of the view"},
        {"rainwright --shader=3", "refused: '--shader=3' is not an option of the view"},
        {"rainwright --ticks 5", "refused: '--ticks' is not an option of the view"},
        {"rainwright --shader 3 extra", "refused: 'extra' is not an option of the view"},
        {"rainwright --shader", "refused: --shader has no value"},
        {"rainwright --data $(rm -rf ~)", "refused: '$' is not in what a state line writes"},
        {"rainwright --data `id`", "refused: '`' is not in what a state line writes"},
        {"rainwright --shader 3; rm x", "refused: ';' is not in what a state line writes"},
        {"rainwright --shader 3 > x", "refused: '>' is not in what a state line writes"},
        {"rainwright --data \"/a b\"", "refused: '\"' is not in what a state line writes"},
        {"rainwright --data '/a b", "refused: a quote is not closed"},
        {"rainwright\n--shader 3", "refused: '?' is not in what a state line writes"},
        {"sh -c 'rm x'", "refused: it is not a rainwright command line"},
        {"", "refused: it is not a rainwright command line"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = {"left over"};
        EXPECT_EQ(viewOptions(c.first, {}, options), c.second) << c.first;
    }
}

} // namespace
