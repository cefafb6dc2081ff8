#include "live/Diagnostics.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace {

// Mesa reports places in two texts. Its preprocessor counts in the source
// with line continuations removed. Its compiler counts in the preprocessor's
// output, where each run of blanks and comments is one space, macros are
// expanded, the newlines inside a comment or removed with a continuation are
// made up after the line ends, those inside a macro's arguments are lost, and
// #line renumbers. MesaSource preprocesses as Mesa does and keeps, for every
// character of the output, the place in the file it came from.

// A place in the file: 1-based line and column, counted in characters, a tab
// one; column 0 when there is none.
// Line and column numbers are taken up to this, far above any source's, so
// that the sums made of them cannot overflow.
const int largestNumber = 1 << 24;
struct Place {
    int line, column;
};

// A character of the source once continuations are removed.
struct SourceChar {
    char c;
    Place at;
};

// The bytes after the first of a character in UTF-8 are in its column.
bool laterByte(char c) {
    return ((unsigned char)c & 0xC0) == 0x80;
}

std::vector<SourceChar> withoutContinuations(const std::string& source) {
    std::vector<SourceChar> text;
    Place at{1, 1};
    for (size_t i = 0; i < source.size(); i++) {
        char c = source[i];
        if (c == '\\' && i + 1 < source.size() && source[i + 1] == '\n') {
            at = {at.line + 1, 1};
            i++;
        } else if (c == '\n') {
            text.push_back({c, at});
            at = {at.line + 1, 1};
        } else if (laterByte(c) && at.column > 1) {
            text.push_back({c, {at.line, at.column - 1}});
        } else {
            text.push_back({c, at});
            at.column++;
        }
    }
    return text;
}

enum Kind { Word, Number, Punct, Space, Placeholder };

struct Token {
    Kind kind;
    std::string text;
    size_t first; // its first character in the source without continuations
    // Whether its text is the source's from `first` on; a macro's tokens all
    // stand at the macro's name.
    bool spelled;
    std::vector<std::string> hide; // the macros whose expansion made it
};

// The tokens from one line break that is not inside a comment to the next.
struct TokenLine {
    std::vector<Token> tokens;
    int startLine, endLine; // the file's lines it spans
    size_t end;             // its line break in the source without continuations
};

// The punctuators of more than one character that the preprocessor knows.
const char* const longPunctuators[] = {
    "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##", "++", "--"};

bool wordStart(char c) {
    return std::isalpha((unsigned char)c) || c == '_';
}
bool wordChar(char c) {
    return std::isalnum((unsigned char)c) || c == '_';
}
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the blanks and comments at i, which read as one space.
size_t spaceLength(const std::vector<SourceChar>& s, size_t i) {
    size_t j = i;
    for (;;) {
        if (j < s.size() && blank(s[j].c)) {
            j++;
        } else if (j + 1 < s.size() && s[j].c == '/' && s[j + 1].c == '*') {
            j += 2;
            while (j < s.size() && !(s[j].c == '*' && j + 1 < s.size() && s[j + 1].c == '/'))
                j++;
            j = std::min(j + 2, s.size());
        } else if (j + 1 < s.size() && s[j].c == '/' && s[j + 1].c == '/') {
            while (j < s.size() && s[j].c != '\n')
                j++;
        } else {
            return j - i;
        }
    }
}

size_t tokenLength(const std::vector<SourceChar>& s, size_t i, Kind& kind) {
    char c = s[i].c;
    size_t j = i + 1;
    if (wordStart(c)) {
        while (j < s.size() && wordChar(s[j].c))
            j++;
        kind = Word;
        return j - i;
    }
    if (std::isdigit((unsigned char)c) ||
        (c == '.' && j < s.size() && std::isdigit((unsigned char)s[j].c))) {
        while (j < s.size() && (wordChar(s[j].c) || s[j].c == '.'))
            j++;
        kind = Number;
        return j - i;
    }
    kind = Punct;
    if (j < s.size())
        for (const char* p : longPunctuators)
            if (p[0] == c && p[1] == s[j].c)
                return 2;
    return 1;
}

std::vector<TokenLine> tokenLines(const std::vector<SourceChar>& s) {
    std::vector<TokenLine> lines;
    TokenLine line{{}, 1, 1, 0};
    size_t i = 0;
    for (;;) {
        if (i == s.size() || s[i].c == '\n') {
            line.end = i;
            line.endLine = i < s.size() ? s[i].at.line : s.empty() ? 1 : s.back().at.line;
            lines.push_back(line);
            if (i == s.size())
                return lines;
            line = {{}, s[i].at.line + 1, 0, 0};
            i++;
            continue;
        }
        Kind kind = Space;
        size_t n = spaceLength(s, i);
        if (n == 0)
            n = tokenLength(s, i, kind);
        if (kind != Space || line.tokens.empty() || line.tokens.back().kind != Space) {
            std::string text = " ";
            if (kind != Space)
                for (text.clear(); text.size() < n;)
                    text += s[i + text.size()].c;
            line.tokens.push_back({kind, text, i, true, {}});
        }
        i += n;
    }
}

size_t skipSpaces(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && t[i].kind == Space)
        i++;
    return i;
}

void trimTrailingSpaces(std::vector<Token>& t) {
    while (!t.empty() && t.back().kind == Space)
        t.pop_back();
}

bool isPunct(const Token& t, const char* text) {
    return t.kind == Punct && t.text == text;
}

long long numberValue(const std::string& text) {
    return (long long)std::strtoull(text.c_str(), nullptr, 0);
}

// An #if expression after macro expansion, as the preprocessor reckons it:
// integers, names that are left count 0. Arithmetic wraps instead of
// overflowing.
class Condition {
  public:
    explicit Condition(const std::vector<Token>& tokens) {
        for (const Token& t : tokens)
            if (t.kind != Space && t.kind != Placeholder)
                tokens_.push_back(&t);
    }

    long long value() { return binary(1, 0); }

  private:
    // Parentheses deeper than this stop the reckoning: a pathological line
    // must not exhaust the stack.
    static const int deepest = 200;

    const Token* peek() const { return at_ < tokens_.size() ? tokens_[at_] : nullptr; }

    static int precedence(const Token* t) {
        static const std::map<std::string, int> table = {
            {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
            {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
            {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};
        auto found = t && t->kind == Punct ? table.find(t->text) : table.end();
        return found == table.end() ? 0 : found->second;
    }

    static long long apply(const std::string& op, long long a, long long b) {
        unsigned long long ua = (unsigned long long)a, ub = (unsigned long long)b;
        unsigned shift = (unsigned)(ub & 63);
        if (op == "||")
            return a || b;
        if (op == "&&")
            return a && b;
        if (op == "|")
            return a | b;
        if (op == "^")
            return a ^ b;
        if (op == "&")
            return a & b;
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == ">")
            return a > b;
        if (op == "<=")
            return a <= b;
        if (op == ">=")
            return a >= b;
        if (op == "<<")
            return (long long)(ua << shift);
        if (op == ">>")
            return (long long)(ua >> shift);
        if (op == "+")
            return (long long)(ua + ub);
        if (op == "-")
            return (long long)(ua - ub);
        if (op == "*")
            return (long long)(ua * ub);
        if (b == 0 || (a == LLONG_MIN && b == -1))
            return 0;
        return op == "/" ? a / b : a % b;
    }

    long long binary(int lowest, int depth) {
        long long left = unary(depth);
        for (int p; (p = precedence(peek())) >= lowest;) {
            std::string op = peek()->text;
            at_++;
            left = apply(op, left, binary(p + 1, depth));
        }
        return left;
    }

    long long unary(int depth) {
        const Token* t = peek();
        if (!t || depth > deepest)
            return 0;
        at_++;
        if (isPunct(*t, "!"))
            return !unary(depth + 1);
        if (isPunct(*t, "~"))
            return ~unary(depth + 1);
        if (isPunct(*t, "-"))
            return (long long)(0ULL - (unsigned long long)unary(depth + 1));
        if (isPunct(*t, "+"))
            return unary(depth + 1);
        if (isPunct(*t, "(")) {
            long long inner = binary(1, depth + 1);
            if (peek() && isPunct(*peek(), ")"))
                at_++;
            return inner;
        }
        return t->kind == Number ? numberValue(t->text) : 0;
    }

    std::vector<const Token*> tokens_;
    size_t at_ = 0;
};

struct Macro {
    bool function = false;
    std::vector<std::string> params;
    std::vector<Token> body; // spaces only between tokens
};

// A line of the preprocessor's output and the place of each character.
struct OutputLine {
    int number; // as the compiler counts it
    int home;   // the file's line it stands for
    std::vector<Place> at;
};

class MesaSource {
  public:
    explicit MesaSource(const std::string& source)
        : text_(withoutContinuations(source)), lines_(tokenLines(text_)) {
        defineNumber("__VERSION__", 110);
        for (size_t i = 0; i < lines_.size(); i++)
            readLine(i);
    }

    // The file's place of what the compiler reports at LINE and COLUMN.
    Place compilerPlace(int line, int column) const {
        for (const OutputLine& out : output_)
            if (out.number == line)
                return placeIn(out.at, column, out.home);
        return {line, column};
    }

    // The file's place of what the preprocessor reports at LINE and COLUMN.
    Place preprocessorPlace(int line, int column) const {
        int fileLine = preprocessorToFileLine(line);
        auto start = lineStarts_.find(fileLine);
        if (start == lineStarts_.end())
            return {fileLine, column};
        std::vector<Place> at;
        for (size_t i = start->second; i < text_.size() && text_[i].c != '\n'; i++)
            at.push_back(text_[i].at);
        return placeIn(at, column, fileLine);
    }

  private:
    // Output longer than this ends a line's expansion, and arguments nested
    // deeper are left unexpanded: macros that double at each step, or calls
    // nested thousands deep, must not exhaust memory or the stack.
    static const size_t longestLine = 1 << 16;
    static const int deepestArguments = 64;

    // A column past the end of the characters continues from the last one.
    static Place placeIn(const std::vector<Place>& at, int column, int home) {
        if (column <= 0)
            return {at.empty() ? home : at.front().line, 0};
        if ((size_t)column <= at.size())
            return at[column - 1];
        if (at.empty())
            return {home, column};
        return {at.back().line, at.back().column + column - (int)at.size()};
    }

    // The preprocessor's number of a line of the file, which #line changes.
    int preprocessorNumber(int fileLine) const {
        int shift = 0;
        for (const auto& from : renumbered_)
            if (from.first <= fileLine)
                shift = from.second;
        return fileLine + shift;
    }

    int preprocessorToFileLine(int line) const {
        for (size_t k = 0; k < renumbered_.size(); k++) {
            int fileLine = line - renumbered_[k].second;
            bool before = k + 1 == renumbered_.size() || fileLine < renumbered_[k + 1].first;
            if (fileLine >= renumbered_[k].first && before)
                return fileLine;
        }
        return line;
    }

    bool active() const { return groups_.empty() || groups_.back().active; }

    void defineNumber(const std::string& name, long long value) {
        Macro macro;
        macro.body.push_back({Number, std::to_string(value), 0, false, {}});
        macros_[name] = macro;
    }

    void readLine(size_t& i) {
        const TokenLine& line = lines_[i];
        size_t hash = skipSpaces(line.tokens, 0);
        if (hash < line.tokens.size() && isPunct(line.tokens[hash], "#"))
            directive(line, hash);
        else if (active())
            textLine(i);
        else
            emit({}, line.startLine, line.endLine - line.startLine);
    }

    // A line of text, with the lines that a macro's arguments run onto.
    void textLine(size_t& i) {
        std::vector<Token> tokens = lines_[i].tokens;
        int home = lines_[i].startLine;
        int hidden = lines_[i].endLine - lines_[i].startLine;
        while (opensArguments(tokens) && i + 1 < lines_.size()) {
            size_t lineBreak = lines_[i].end;
            const TokenLine& next = lines_[++i];
            // The line break reads as a space; runs of space stay one.
            if (tokens.back().kind != Space)
                tokens.push_back({Space, " ", lineBreak, true, {}});
            size_t from = next.tokens.empty() || next.tokens[0].kind != Space ? 0 : 1;
            tokens.insert(tokens.end(), next.tokens.begin() + from, next.tokens.end());
            hidden += next.endLine - next.startLine;
        }
        std::vector<Token> out = expand(tokens, preprocessorNumber(home), 0);
        trimTrailingSpaces(out);
        emit(placesOf(out), home, hidden);
    }

    // Whether a function-like macro's arguments are still open at the end.
    bool opensArguments(const std::vector<Token>& t) const {
        for (size_t k = 0; k < t.size(); k++) {
            auto macro = macros_.find(t[k].text);
            if (t[k].kind != Word || macro == macros_.end() || !macro->second.function)
                continue;
            size_t j = skipSpaces(t, k + 1);
            if (j == t.size() || !isPunct(t[j], "("))
                continue;
            int depth = 0;
            for (; j < t.size(); j++) {
                depth += isPunct(t[j], "(") ? 1 : isPunct(t[j], ")") ? -1 : 0;
                if (depth == 0)
                    break;
            }
            if (depth > 0)
                return true;
            k = j;
        }
        return false;
    }

    std::vector<Place> placesOf(const std::vector<Token>& tokens) const {
        std::vector<Place> at;
        for (const Token& t : tokens)
            for (size_t k = 0; k < t.text.size() && t.kind != Placeholder; k++)
                at.push_back(text_[t.spelled ? t.first + k : t.first].at);
        return at;
    }

    void emit(std::vector<Place> at, int home, int hidden) {
        output_.push_back({nextNumber_++, home, std::move(at)});
        madeUp(home, hidden);
    }

    // The lines a comment or a continuation hid, made up after the line.
    void madeUp(int home, int count) {
        for (int k = 1; k <= count; k++)
            output_.push_back({nextNumber_++, home + k, {}});
    }

    void directive(const TokenLine& line, size_t hash) {
        const std::vector<Token>& t = line.tokens;
        size_t k = skipSpaces(t, hash + 1);
        std::string name = k < t.size() && t[k].kind == Word ? t[k].text : "";
        std::vector<Token> rest(t.begin() + std::min(k + 1, t.size()), t.end());
        int hidden = line.endLine - line.startLine;
        bool wasActive = active();
        std::vector<Place> out;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            bool holds = wasActive && condition(name, rest, preprocessorNumber(line.startLine));
            groups_.push_back({wasActive, holds, holds});
        } else if (name == "elif" && !groups_.empty()) {
            Group& group = groups_.back();
            group.active = group.enclosingActive && !group.taken &&
                           condition(name, rest, preprocessorNumber(line.startLine));
            group.taken = group.taken || group.active;
        } else if (name == "else" && !groups_.empty()) {
            Group& group = groups_.back();
            group.active = group.enclosingActive && !group.taken;
            group.taken = true;
        } else if (name == "endif" && !groups_.empty()) {
            groups_.pop_back();
        } else if (wasActive && name == "define") {
            define(rest);
        } else if (wasActive && name == "undef") {
            size_t n = skipSpaces(rest, 0);
            if (n < rest.size())
                macros_.erase(rest[n].text);
        } else if (wasActive && (name == "version" || name == "line")) {
            // Passed on to the compiler as "#version 120", "#line 10".
            for (size_t c = 0; c <= name.size(); c++)
                out.push_back(text_[t[hash].first].at);
            for (const Token& word : rest)
                if (word.kind != Space) {
                    out.push_back(text_[word.first].at);
                    std::vector<Place> spelled = placesOf({word});
                    out.insert(out.end(), spelled.begin(), spelled.end());
                }
        } else if (wasActive && (name == "extension" || name == "pragma")) {
            // Passed on as "#" and the rest of the line as written.
            out.push_back(text_[t[hash].first].at);
            for (size_t c = t[k].first; c < line.end; c++)
                out.push_back(text_[c].at);
        }
        output_.push_back({nextNumber_++, line.startLine, out});
        if (wasActive && name == "version")
            version(rest);
        if (wasActive && name == "line")
            renumber(rest, line.endLine);
        madeUp(line.startLine, hidden);
    }

    bool condition(const std::string& name, const std::vector<Token>& rest, int line) {
        if (name != "if" && name != "elif") {
            size_t n = skipSpaces(rest, 0);
            bool defined = n < rest.size() && macros_.count(rest[n].text);
            return name == "ifdef" ? defined : !defined;
        }
        std::vector<Token> tokens;
        for (size_t n = 0; n < rest.size(); n++) {
            if (rest[n].kind != Word || rest[n].text != "defined") {
                tokens.push_back(rest[n]);
                continue;
            }
            size_t m = skipSpaces(rest, n + 1);
            bool parenthesised = m < rest.size() && isPunct(rest[m], "(");
            if (parenthesised)
                m = skipSpaces(rest, m + 1);
            if (m == rest.size())
                break;
            Token known = rest[m];
            known.kind = Number;
            known.text = macros_.count(rest[m].text) ? "1" : "0";
            tokens.push_back(known);
            n = parenthesised ? skipSpaces(rest, m + 1) : m;
        }
        return Condition(expand(tokens, line, 0)).value() != 0;
    }

    void define(const std::vector<Token>& rest) {
        size_t k = skipSpaces(rest, 0);
        if (k == rest.size() || rest[k].kind != Word)
            return;
        std::string name = rest[k++].text;
        Macro macro;
        if (k < rest.size() && isPunct(rest[k], "(")) {
            macro.function = true;
            for (k++; k < rest.size() && !isPunct(rest[k], ")"); k++)
                if (rest[k].kind == Word)
                    macro.params.push_back(rest[k].text);
            k++;
        }
        k = skipSpaces(rest, k);
        if (k < rest.size())
            macro.body.assign(rest.begin() + k, rest.end());
        trimTrailingSpaces(macro.body);
        macros_[name] = macro;
    }

    void version(const std::vector<Token>& rest) {
        size_t n = skipSpaces(rest, 0);
        if (n == rest.size() || rest[n].kind != Number)
            return;
        version_ = (int)std::clamp(numberValue(rest[n].text), 0LL, 100000LL);
        n = skipSpaces(rest, n + 1);
        es_ = version_ == 100 || (n < rest.size() && rest[n].text == "es");
        defineNumber("__VERSION__", version_);
        if (es_)
            defineNumber("GL_ES", 1);
    }

    // "#line N": the preprocessor gives the next line N; the compiler too from
    // GLSL 3.30 and ES 3.00 on, N + 1 before.
    void renumber(const std::vector<Token>& rest, int endLine) {
        size_t n = skipSpaces(rest, 0);
        if (n == rest.size() || rest[n].kind != Number)
            return;
        int number = (int)std::clamp(numberValue(rest[n].text), 0LL, (long long)largestNumber);
        renumbered_.push_back({endLine + 1, number - (endLine + 1)});
        nextNumber_ = (es_ ? version_ >= 300 : version_ >= 330) ? number : number + 1;
    }

    // The tokens with every macro expanded, as the preprocessor expands them;
    // what a macro gives stands at its name.
    std::vector<Token> expand(std::vector<Token> list, int line, int depth) const {
        std::vector<Token> out;
        size_t i = 0;
        while (i < list.size() && list.size() + out.size() < longestLine) {
            size_t end = i + 1;
            std::vector<Token> replacement;
            if (depth > deepestArguments || !expansion(list, i, end, replacement, line, depth)) {
                out.push_back(list[i++]);
                continue;
            }
            // A macro's "-" after a "-" (or "+" after "+") is set apart by a
            // space, so that the two do not read as "--"; only for object-like
            // macros.
            const Macro* macro = findMacro(list[i].text);
            bool object = macro && !macro->function;
            if (object && !out.empty() && out.back().kind == Punct && !replacement.empty() &&
                (out.back().text == "-" || out.back().text == "+") &&
                isPunct(replacement.front(), out.back().text.c_str()))
                replacement.insert(replacement.begin(), made(Space, " ", list[i]));
            list.erase(list.begin() + i, list.begin() + end);
            list.insert(list.begin() + i, replacement.begin(), replacement.end());
        }
        return out;
    }

    const Macro* findMacro(const std::string& name) const {
        auto found = macros_.find(name);
        return found == macros_.end() ? nullptr : &found->second;
    }

    // A token a macro made, standing at its name and hidden from it.
    static Token made(Kind kind, const std::string& text, const Token& name) {
        Token t{kind, text, name.first, false, name.hide};
        t.hide.push_back(name.text);
        return t;
    }

    // What the macro named at list[at] expands to; end is past its arguments.
    bool expansion(const std::vector<Token>& list, size_t at, size_t& end, std::vector<Token>& out,
                   int line, int depth) const {
        const Token& name = list[at];
        if (name.kind != Word ||
            std::find(name.hide.begin(), name.hide.end(), name.text) != name.hide.end())
            return false;
        if (name.text == "__LINE__" || name.text == "__FILE__") {
            out = {made(Number, name.text == "__LINE__" ? std::to_string(line) : "0", name)};
            return true;
        }
        const Macro* macro = findMacro(name.text);
        if (!macro)
            return false;
        std::vector<std::vector<Token>> args;
        if (macro->function && !arguments(list, at + 1, args, end))
            return false;
        if (macro->body.empty()) {
            out = {made(Space, " ", name)};
            return true;
        }
        bool noArguments = macro->params.empty() && args.size() == 1 && args[0].empty();
        if (macro->function && args.size() != macro->params.size() && !noArguments)
            return false;
        for (const Token& t : macro->body) {
            auto param = std::find(macro->params.begin(), macro->params.end(), t.text);
            if (t.kind != Word || param == macro->params.end()) {
                out.push_back(made(t.kind, t.text, name));
                continue;
            }
            const std::vector<Token>& arg = args[param - macro->params.begin()];
            if (arg.empty())
                out.push_back(made(Placeholder, "", name));
            for (Token a : expand(arg, line, depth + 1)) {
                a.hide.push_back(name.text);
                out.push_back(a);
            }
        }
        trimTrailingSpaces(out);
        paste(out, name);
        return true;
    }

    // A function-like macro's arguments from the "(" after `from`, each
    // without its outer spaces; end is past the ")".
    static bool arguments(const std::vector<Token>& list, size_t from,
                          std::vector<std::vector<Token>>& args, size_t& end) {
        size_t j = skipSpaces(list, from);
        if (j == list.size() || !isPunct(list[j], "("))
            return false;
        args.assign(1, {});
        for (int depth = 1; ++j < list.size();) {
            const Token& t = list[j];
            depth += isPunct(t, "(") ? 1 : isPunct(t, ")") ? -1 : 0;
            if (depth == 0) {
                trimTrailingSpaces(args.back());
                end = j + 1;
                return true;
            }
            if (depth == 1 && isPunct(t, ",")) {
                trimTrailingSpaces(args.back());
                args.emplace_back();
            } else if (t.kind != Space || !args.back().empty()) {
                args.back().push_back(t);
            }
        }
        return false;
    }

    // "a ## b" made one token.
    static void paste(std::vector<Token>& t, const Token& name) {
        for (size_t i = 0; i < t.size();) {
            size_t op = skipSpaces(t, i + 1);
            size_t right = op < t.size() && isPunct(t[op], "##") ? skipSpaces(t, op + 1) : t.size();
            if (right == t.size()) {
                i = op;
                continue;
            }
            std::string text = t[i].text + t[right].text;
            Kind kind = text.empty()                           ? Placeholder
                        : wordStart(text[0])                   ? Word
                        : std::isdigit((unsigned char)text[0]) ? Number
                                                               : Punct;
            t[i] = made(kind, text, name);
            t.erase(t.begin() + i + 1, t.begin() + right + 1);
        }
    }

    struct Group {
        bool enclosingActive, taken, active;
    };

    std::vector<SourceChar> text_;
    std::vector<TokenLine> lines_;
    std::map<int, size_t> lineStarts_ = startsOfLines(text_);
    std::map<std::string, Macro> macros_;
    std::vector<Group> groups_;
    int version_ = 110;
    bool es_ = false;
    int nextNumber_ = 1;
    std::vector<OutputLine> output_;
    // From which file line on the preprocessor's numbers differ by how much.
    std::vector<std::pair<int, int>> renumbered_ = {{1, 0}};

    static std::map<int, size_t> startsOfLines(const std::vector<SourceChar>& s) {
        std::map<int, size_t> starts = {{1, 0}};
        for (size_t i = 0; i < s.size(); i++)
            if (s[i].c == '\n')
                starts[s[i].at.line + 1] = i + 1;
        return starts;
    }
};

// The forms of the drivers' log lines.
// Mesa: "0:12(5): error: ...", its preprocessor's "0:1(1): preprocessor error: ...".
const std::regex mesaLine(R"(^\d+:(\d+)\((\d+)\): (preprocessor )?(error|warning): ?(.*)$)");
// NVIDIA: "0(12) : error C1008: ...", "(0) : fatal error C9999: ...".
const std::regex
    nvidiaLine(R"(^\d*\((\d+)\) : (fatal error|error|warning)(?: ([A-Z]\d+))?: ?(.*)$)");
// AMD, Intel, Apple, ANGLE, Adreno, PowerVR: "ERROR: 0:12: ...", and with a
// source name, "ERROR: name.frag:6: ...".
const std::regex upperLine(R"(^(ERROR|WARNING): ([^\s:]+):(\d+): ?(.*)$)");
// Mali: "0:11: L0001: Expected token ...", an error without the word.
const std::regex maliLine(R"(^\d+:(\d+): ([A-Z]\d{4}): ?(.*)$)");
// Any driver's lines without a place: "ERROR: ...", "error: ...".
const std::regex upperNoPlace(R"(^(ERROR|WARNING): ?(.*)$)");
const std::regex plainLine(R"(^(fatal error|error|warning): ?(.*)$)");
// NVIDIA's sections of a link log and their underlines.
const std::regex sectionHeader(
    R"(^(Vertex|Fragment|Geometry|Tessellation control|Tessellation evaluation|Compute) info$)");
const std::regex underline(R"(^-+$)");

// What ends a sentence; a line that starts with it ends the line before.
const char closingMarks[] = ".,;:!?)]}";

int number(const std::string& digits) {
    return (int)std::min(std::strtol(digits.c_str(), nullptr, 10), (long)largestNumber);
}

std::string lowered(std::string word) {
    for (char& c : word)
        c = (char)std::tolower((unsigned char)c);
    return word;
}

// Where a log's lines go: one stage's file and source, or both files of a
// program (no source) when the log does not say which stage; a line number
// then stays in the message.
struct Stage {
    std::string file;
    const MesaSource* source;
};

class Locator {
  public:
    explicit Locator(Stage stage) : stage_(stage) {}

    void enter(Stage stage) {
        stage_ = stage;
        pause();
    }

    // A blank line or a section: what follows continues nothing.
    void pause() { continuing_ = false; }

    // One line of the log, trimmed and not blank.
    void take(const std::string& text) {
        if (!placed(text) && !continues(text))
            add({stage_.file, "", text});
    }

    Diagnostics result() const {
        Diagnostics out;
        for (const Entry& e : entries_) {
            std::string line =
                e.place + ": " + (e.severity.empty() ? "" : e.severity + ": ") + e.message;
            out.lines += line + "\n";
            if (e.severity == "error" || e.severity == "fatal error") {
                if (out.errors++ == 0)
                    out.firstError = line;
            }
            out.warnings += e.severity == "warning";
        }
        return out;
    }

  private:
    struct Entry {
        std::string place, severity, message;
    };

    void add(const Entry& e) {
        entries_.push_back(e);
        continuing_ = true;
    }

    // Drivers give line 0 and column 0 for what has no place in the file. A
    // severity word alone (AMD's "WARNING: ") says nothing.
    void located(Place at, const std::string& severity, std::string message) {
        if (at.line <= 0 && message.empty())
            return;
        std::string place = stage_.file;
        if (at.line > 0 && !stage_.source)
            message = "line " + std::to_string(at.line) + ": " + message;
        else if (at.line > 0)
            place += ":" + std::to_string(at.line) +
                     (at.column > 0 ? ":" + std::to_string(at.column) : "");
        add({place, severity, message});
    }

    bool placed(const std::string& text) {
        std::smatch m;
        if (std::regex_match(text, m, mesaLine)) {
            Place at{number(m[1]), number(m[2])};
            bool preprocessor = m[3].matched;
            if (stage_.source && at.line > 0)
                at = preprocessor ? stage_.source->preprocessorPlace(at.line, at.column)
                                  : stage_.source->compilerPlace(at.line, at.column);
            std::string word = m[4];
            located(at, word, preprocessor ? "preprocessor " + word + ": " + m[5].str() : m[5]);
        } else if (std::regex_match(text, m, nvidiaLine)) {
            located({number(m[1]), 0}, m[2], m[3].matched ? m[3].str() + ": " + m[4].str() : m[4]);
        } else if (std::regex_match(text, m, upperLine)) {
            located({number(m[3]), 0}, lowered(m[1]), m[4]);
        } else if (std::regex_match(text, m, maliLine)) {
            located({number(m[1]), 0}, "error", m[2].str() + ": " + m[3].str());
        } else if (std::regex_match(text, m, upperNoPlace) ||
                   std::regex_match(text, m, plainLine)) {
            located({0, 0}, lowered(m[1]), m[2]);
        } else {
            return false;
        }
        return true;
    }

    // A line that runs on from the one before: leading closing marks end it
    // (Mesa's lone "."; what follows them may be a message of its own), other
    // punctuation continues it after a space (ANGLE's quoted line break).
    bool continues(const std::string& text) {
        if (!continuing_ || !std::ispunct((unsigned char)text[0]))
            return false;
        size_t marks = text.find_first_not_of(closingMarks);
        Entry& last = entries_.back();
        if (marks == 0) {
            last.message += " " + text;
            return true;
        }
        last.message += text.substr(0, marks);
        if (marks == std::string::npos)
            return true;
        std::string rest = text.substr(text.find_first_not_of(" \t", marks));
        if (!placed(rest))
            entries_.back().message += " " + rest;
        return true;
    }

    Stage stage_;
    std::vector<Entry> entries_;
    bool continuing_ = false;
};

// The log's lines without line ends (Windows drivers end them in "\r\n") or
// surrounding blanks; a blank line is given as "".
template <typename Visit> void eachLine(const std::string& log, Visit visit) {
    std::istringstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        size_t first = text.find_first_not_of(" \t\r");
        size_t last = text.find_last_not_of(" \t\r");
        visit(first == std::string::npos ? std::string() : text.substr(first, last - first + 1));
    }
}

} // namespace

Diagnostics& Diagnostics::operator+=(const Diagnostics& more) {
    lines += more.lines;
    errors += more.errors;
    warnings += more.warnings;
    if (firstError.empty())
        firstError = more.firstError;
    return *this;
}

Diagnostics locateCompileLog(const std::string& file, const std::string& source,
                             const std::string& log) {
    MesaSource mesa(source);
    Locator locator({file, &mesa});
    eachLine(log, [&](const std::string& text) {
        if (text.empty() || std::regex_match(text, sectionHeader))
            locator.pause();
        else if (!std::regex_match(text, underline))
            locator.take(text);
    });
    return locator.result();
}

Diagnostics locateLinkLog(const std::string& vertexFile, const std::string& vertexSource,
                          const std::string& fragmentFile, const std::string& fragmentSource,
                          const std::string& log) {
    MesaSource vertex(vertexSource), fragment(fragmentSource);
    const Stage both{vertexFile + ", " + fragmentFile, nullptr};
    Locator locator(both);
    eachLine(log, [&](const std::string& text) {
        std::smatch m;
        if (text.empty())
            locator.pause();
        else if (std::regex_match(text, underline))
            return;
        else if (!std::regex_match(text, m, sectionHeader))
            locator.take(text);
        else if (m[1] == "Vertex")
            locator.enter({vertexFile, &vertex});
        else if (m[1] == "Fragment")
            locator.enter({fragmentFile, &fragment});
        else
            locator.enter(both);
    });
    return locator.result();
}
