/*
 * Puts the state line into a PNG's text and turns it back into command line options. On the way
 * back, readPictureView extracts the raw text, and viewOptions splits it into words, checks each
 * option against a fixed table and rewrites it as a single word. Both report by string: empty
 * means success, anything else is the reason to show.
 */
#include "record/PictureView.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace {

// Far more than any state line: six materials by absolute path and uniforms.
const size_t longestView = 65536;
// Bytes libpng may allocate for one chunk. It is well above longestView, so a view somewhat too
// long is still read and gets the message about its length.
const png_alloc_size_t largestChunk = 1 << 20;
const int largestSide = 16384; // pixels, of a picture read through for its view

// The options the state line writes, and whether each takes a value: what a
// view may set. Nothing else is taken from a picture.
struct ViewOption {
    const char* name;
    bool takesValue;
};
// An option newly written to the state line needs a row here, or viewOptions refuses every line
// that holds it. takesValue must be right too, since it decides whether the next word is a value
// or an option.
const ViewOption viewOptionTable[] = {
    {"--data", true},     {"--material", true}, {"--compare", true}, {"--divider", true},
    {"--shader", true},   {"--set", true},      {"--depth", true},   {"--bias", true},
    {"--method", true},   {"--light", true},    {"--orbit", false},  {"--frozen", false},
    {"--rotate", true},   {"--fov", true},      {"--size", true},    {"--uniform", true},
    {"--overlay", false}, {"--panel", false},
};

// Compares the whole word, so abbreviations and the joined "--shader=3" are not found; in a state
// line the value is a word of its own.
const ViewOption* findViewOption(const std::string& word) {
    for (const ViewOption& option : viewOptionTable)
        if (word == option.name)
            return &option;
    return nullptr;
}

// The characters the state line leaves unquoted.
bool isPlain(char c) {
    return std::isalnum((unsigned char)c) || std::strchr("_-+=.,/:@%", c) != nullptr;
}

// Makes text from a picture fit for a message: unprintable bytes, such as a terminal's escape
// codes, become '?', and only the first 40 characters are kept, with "..." after them.
std::string shown(const std::string& text) {
    const size_t longest = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < longest; i++)
        out += std::isprint((unsigned char)text[i]) ? text[i] : '?';
    return "'" + out + (text.size() > longest ? "...'" : "'");
}

// Words as a POSIX shell reads them, of what the state line writes: plain
// characters, '...' quoted, and \' between quotes.
std::string splitShellWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            i++;
            continue;
        }
        // Pieces that touch join into one word: 'it'\''s' is read as it, then a quote, then s,
        // giving it's.
        std::string word;
        while (i < line.size() && line[i] != ' ') {
            char c = line[i];
            if (c == '\'') {
                size_t end = line.find('\'', i + 1);
                if (end == std::string::npos)
                    return "a quote is not closed";
                // Everything up to the closing quote is literal, spaces and backslashes included.
                word += line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '\'') {
                word += '\'';
                i += 2;
            } else if (isPlain(c)) {
                word += c;
                i++;
            } else {
                // An unquoted $, ;, > or tab ends up here and refuses the line.
                return shown(std::string(1, c)) + " is not in what a state line writes";
            }
        }
        // A bare '' arrives as an empty word and is kept, so an option can have an empty value.
        words.push_back(word);
    }
    return "";
}

// Whether the command line's own words set the option themselves.
bool givenAlso(const std::vector<std::string>& given, const std::string& name) {
    return std::any_of(given.begin(), given.end(), [&name](const std::string& word) {
        // The "=" in the prefix keeps longer names apart: "--size=800x600" counts as --size,
        // "--sizes" would not.
        return word == name || word.rfind(name + "=", 0) == 0;
    });
}

// Keeps libpng from printing its warnings on standard error.
void ignoreWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler does not return; this one jumps back to the setjmp in
// readPictureView, which words the message itself.
void stopAtError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Takes the first text with the keyword. The texts belong to info, so the view is copied out
// before info is destroyed.
bool findView(png_structp png, png_infop info, std::string& view) {
    png_textp texts = nullptr;
    int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; i++)
        if (std::strcmp(texts[i].key, viewKeyword) == 0) {
            // libpng keeps an iTXt chunk's length in itxt_length and that of tEXt and zTXt in
            // text_length. Both constants tested here mark iTXt, uncompressed and compressed.
            size_t length = texts[i].compression == PNG_ITXT_COMPRESSION_NONE ||
                                    texts[i].compression == PNG_ITXT_COMPRESSION_zTXt
                                ? texts[i].itxt_length
                                : texts[i].text_length;
            view.assign(texts[i].text, length);
            return true;
        }
    return false;
}

// The text before the pixels, where this program writes it; past them only
// when it is not there, a row at a time.
bool readView(png_structp png, png_infop info, std::string& view) {
    png_read_info(png, info);
    if (findView(png, info, view))
        return true;
    // Must come before png_read_update_info, and the row size after it. An interlaced picture
    // takes 7 passes, others 1; the pixels are read into the same row and dropped, only to reach
    // the chunks behind them.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; pass++)
        for (png_uint_32 y = 0; y < height; y++)
            png_read_row(png, row.data(), nullptr);
    png_read_end(png, info);
    return findView(png, info, view);
}

} // namespace

std::vector<PNGText> viewTexts(const std::string& view) {
    if (view.empty())
        return {};
    return {{viewKeyword, view}};
}

std::string readPictureView(const std::string& file, std::string& view) {
    FILE* fp = std::fopen(file.c_str(), "rb");
    if (!fp)
        return std::string("cannot read it: ") + std::strerror(errno);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, fp) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(fp);
        return "it is not a PNG picture";
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopAtError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Both change only after the last call that can jump back to setjmp, so after an error they
    // still hold these values.
    bool found = false;
    bool broken = true;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, fp);
        // The signature has already been read from fp, so libpng must be told not to expect it.
        png_set_sig_bytes(png, sizeof signature);
        png_set_user_limits(png, largestSide, largestSide);
        png_set_chunk_malloc_max(png, largestChunk);
        found = readView(png, info, view);
        broken = false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    if (found && view.size() > longestView)
        return "its view is longer than " + std::to_string(longestView) + " characters";
    if (found)
        return "";
    return broken ? "it is not a PNG picture that can be read"
                  : std::string("it holds no view (no '") + viewKeyword + "' text)";
}

// "rainwright --shader 3 --orbit" gives "--shader=3" and "--orbit". After a refusal options may
// hold those accepted before the bad word, so the caller must look at the result first.
std::string viewOptions(const std::string& view, const std::vector<std::string>& given,
                        std::vector<std::string>& options) {
    options.clear();
    std::vector<std::string> words;
    std::string problem = splitShellWords(view, words);
    if (!problem.empty())
        return "refused: " + problem;
    if (words.empty() || words[0] != "rainwright")
        return "refused: it is not a rainwright command line";
    for (size_t i = 1; i < words.size(); i++) {
        const ViewOption* option = findViewOption(words[i]);
        if (!option)
            return "refused: " + shown(words[i]) + " is not an option of the view";
        if (option->takesValue && i + 1 == words.size())
            return std::string("refused: ") + option->name + " has no value";
        std::string word = option->name;
        // One word with its value, so that no value is read as an option.
        if (option->takesValue)
            word += "=" + words[++i];
        // The value has been stepped over by now, so leaving the option out does not make its
        // value the next word to check.
        if (!givenAlso(given, option->name))
            options.push_back(word);
    }
    return "";
}
