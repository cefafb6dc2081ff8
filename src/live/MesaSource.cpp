#include "live/MesaSource.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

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

using OutputLine = MesaSource::OutputLine;

// The preprocessor run over the source as Mesa's runs, line by line; leaves
// the lines of its output and where #line renumbered.
class Replay {
  public:
    explicit Replay(const std::vector<SourceChar>& text) : text_(text), lines_(tokenLines(text_)) {
        defineNumber("__VERSION__", 110);
        for (size_t i = 0; i < lines_.size(); i++)
            readLine(i);
    }

    std::vector<OutputLine> output_;
    // From which file line on the preprocessor's numbers differ by how much.
    std::vector<std::pair<int, int>> renumbered_ = {{1, 0}};

  private:
    // Output longer than this ends a line's expansion, and arguments nested
    // deeper are left unexpanded: macros that double at each step, or calls
    // nested thousands deep, must not exhaust memory or the stack.
    static const size_t longestLine = 1 << 16;
    static const int deepestArguments = 64;

    // The preprocessor's number of a line of the file, which #line changes.
    int preprocessorNumber(int fileLine) const {
        int shift = 0;
        for (const auto& from : renumbered_)
            if (from.first <= fileLine)
                shift = from.second;
        return fileLine + shift;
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

    // A line of text, with the lines that Mesa reads as one with it. The
    // lines that a comment or a continuation hid are made up after the line
    // break that ends a line; those before a line break read as a space are
    // lost with it.
    void textLine(size_t& i) {
        std::vector<Token> tokens = lines_[i].tokens;
        int home = lines_[i].startLine;
        while (lineBreakIsSpace(tokens) && i + 1 < lines_.size()) {
            // The line break reads as a space of its own, beside those of
            // the blanks before and after it.
            tokens.push_back({Space, " ", lines_[i].end, true, {}});
            const TokenLine& next = lines_[++i];
            tokens.insert(tokens.end(), next.tokens.begin(), next.tokens.end());
        }
        std::vector<Token> out = expand(tokens, preprocessorNumber(home), 0);
        trimTrailingSpaces(out);
        emit(placesOf(out), home, lines_[i].endLine - lines_[i].startLine);
    }

    // Whether Mesa's lexer reads the line break after these tokens as a
    // space: it does from a function-like macro's name on, until a token
    // other than "(" follows the name or the parentheses after it close.
    bool lineBreakIsSpace(const std::vector<Token>& t) const {
        bool asSpace = false;
        int depth = 0;
        for (const Token& token : t) {
            if (token.kind == Space)
                continue;
            if (asSpace) {
                if (isPunct(token, "("))
                    depth++;
                else if (isPunct(token, ")"))
                    asSpace = --depth != 0;
                else if (depth == 0)
                    asSpace = false;
            } else if (token.kind == Word) {
                const Macro* macro = findMacro(token.text);
                asSpace = macro && macro->function;
                depth = 0;
            }
        }
        return asSpace;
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

    const std::vector<SourceChar>& text_;
    std::vector<TokenLine> lines_;
    std::map<std::string, Macro> macros_;
    std::vector<Group> groups_;
    int version_ = 110;
    bool es_ = false;
    int nextNumber_ = 1;
};

// A column past the end of the characters continues from the last one.
Place placeIn(const std::vector<Place>& at, int column, int home) {
    if (column <= 0)
        return {at.empty() ? home : at.front().line, 0};
    if ((size_t)column <= at.size())
        return at[column - 1];
    if (at.empty())
        return {home, column};
    return {at.back().line, at.back().column + column - (int)at.size()};
}

} // namespace

MesaSource::MesaSource(const std::string& source) {
    std::vector<SourceChar> text = withoutContinuations(source);
    Replay replay(text);
    output_ = std::move(replay.output_);
    renumbered_ = std::move(replay.renumbered_);
    int line = 1;
    fileLines_[line];
    for (const SourceChar& c : text) {
        if (c.c == '\n')
            fileLines_[line = c.at.line + 1];
        else
            fileLines_[line].push_back(c.at);
    }
}

Place MesaSource::compilerPlace(int line, int column) const {
    for (const OutputLine& out : output_)
        if (out.number == line)
            return placeIn(out.at, column, out.home);
    return {line, column};
}

Place MesaSource::preprocessorPlace(int line, int column) const {
    int fileLine = preprocessorToFileLine(line);
    auto at = fileLines_.find(fileLine);
    if (at == fileLines_.end())
        return {fileLine, column};
    return placeIn(at->second, column, fileLine);
}

int MesaSource::preprocessorToFileLine(int line) const {
    for (size_t k = 0; k < renumbered_.size(); k++) {
        int fileLine = line - renumbered_[k].second;
        bool before = k + 1 == renumbered_.size() || fileLine < renumbered_[k + 1].first;
        if (fileLine >= renumbered_[k].first && before)
            return fileLine;
    }
    return line;
}
