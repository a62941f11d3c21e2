// The programs name every realtime event, return code and answer value through the wire contract:
// outside common/protocol/, no C++ source of client/, server/, common/ or tools/ spells an event
// name or an answer value as a string literal, or compares a refusal code as a bare number.
// Tests, fuzz targets, benchmarks and docs may spell them out.

#include "common/protocol/codes.h"
#include "common/protocol/contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace holdem {
namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(HOLDEM_SOURCE_DIR);

// One lexical unit with the line it starts on. String text is stored without quotes or prefix and
// with escapes left as written, so it can be compared directly with a contract name.
struct Token {
    enum class Kind { String, Number, Word, Punct } kind;
    std::string text;
    int line = 0;
};

bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Just enough of C++'s lexing to tell literals from comments and code.
std::vector<Token> tokens_of(const std::string& src) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    // Moves the position and counts the newlines passed over, so i should change through here
    // alone or the reported lines drift. The end may lie one past the source after an unclosed
    // quote; the count is clamped and the main loop then stops.
    auto advance_to = [&](std::size_t end) {
        line += static_cast<int>(
            std::count(src.begin() + static_cast<std::ptrdiff_t>(i),
                       src.begin() + static_cast<std::ptrdiff_t>(std::min(end, src.size())), '\n'));
        i = end;
    };
    // Finds the closing quote of a literal that opens at i. A backslash skips the character after
    // it, so an escaped quote doesn't end the literal. An unclosed one ends at the line break or
    // at the end of the source.
    auto quoted = [&](char quote) {
        std::size_t end = i + 1;
        while (end < src.size() && src[end] != quote && src[end] != '\n')
            end += src[end] == '\\' ? 2 : 1;
        return end;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (src.compare(i, 2, "//") == 0) {
            advance_to(std::min(src.find('\n', i), src.size()));
        } else if (src.compare(i, 2, "/*") == 0) {
            const auto end = src.find("*/", i + 2);
            advance_to(end == std::string::npos ? src.size() : end + 2);
        } else if (c == '"') {
            const auto end = quoted('"');
            // Tokens are stored before advancing, while line still belongs to their first
            // character.
            tokens.push_back({Token::Kind::String, src.substr(i + 1, end - i - 1), line});
            advance_to(end + 1);
        } else if (c == '\'') {
            // Character literals yield no token, but they must be consumed whole: the quote in '"'
            // would otherwise open a string.
            advance_to(quoted('\'') + 1);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digits also pass word_char, so this branch has to come before the one for words.
            // Taking ' as part of the number keeps 100'000 in one piece instead of starting a
            // character literal in its middle.
            std::size_t end = i;
            while (end < src.size() && (word_char(src[end]) || src[end] == '\'' || src[end] == '.'))
                ++end;
            tokens.push_back({Token::Kind::Number, src.substr(i, end - i), line});
            advance_to(end);
        } else if (word_char(c)) {
            std::size_t end = i;
            while (end < src.size() && word_char(src[end]))
                ++end;
            const std::string word = src.substr(i, end - i);
            if (end < src.size() && src[end] == '"' && word.ends_with('R')) {
                // A raw string: R"delimiter( ... )delimiter".
                const auto open = src.find('(', end);
                // Builds the exact terminator, since quotes and backslashes mean nothing inside a
                // raw string. For R"x(Fail)x" the delimiter is x, the terminator is )x" and the
                // token text is Fail.
                const std::string close = ")" + src.substr(end + 1, open - end - 1) + "\"";
                const auto finish = src.find(close, open);
                tokens.push_back({Token::Kind::String, src.substr(open + 1, finish - open - 1), line});
                advance_to(finish + close.size());
            } else if (end < src.size() && src[end] == '"' &&
                       (word == "u8" || word == "u" || word == "U" || word == "L")) {
                // Drops the encoding prefix and stops at the quote, so the next round reads an
                // ordinary string.
                advance_to(end);
            } else {
                tokens.push_back({Token::Kind::Word, word, line});
                advance_to(end);
            }
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            advance_to(i + 1);
        } else if (src.compare(i, 2, "==") == 0 || src.compare(i, 2, "!=") == 0) {
            // Kept as one token so that compares can recognise them. Other operators come out one
            // character at a time: :: is two colons, and the minus of -5 stands apart from its
            // number.
            tokens.push_back({Token::Kind::Punct, src.substr(i, 2), line});
            advance_to(i + 2);
        } else {
            tokens.push_back({Token::Kind::Punct, std::string(1, c), line});
            advance_to(i + 1);
        }
    }
    return tokens;
}

// Collects the names sent in both directions; a name used by client packets and server events
// alike appears once.
std::set<std::string> event_names() {
    std::set<std::string> names;
    for (const auto& packet : protocol::client_packets())
        names.emplace(packet.name);
    for (const auto& event : protocol::server_events())
        names.emplace(event.name);
    return names;
}

// Takes the digits without their sign, because the lexer delivers the minus separately: "109"
// matches the code -109. The comparison is between texts, so a number written in another form
// doesn't match.
bool is_refusal_code(const std::string& digits) {
    return std::any_of(std::begin(protocol::refusal_codes), std::end(protocol::refusal_codes),
                       [&digits](int code) { return "-" + digits == std::to_string(code); });
}

bool is_answer_value(const std::string& text) {
    return std::any_of(std::begin(protocol::answer_values), std::end(protocol::answer_values),
                       [&text](const char* value) { return text == value; });
}

// Tells whether a token next to a number makes it an equality test. Range operators such as < are
// left out on purpose: the fixture expects "code < -5" to pass.
bool compares(const Token& token) {
    return token.text == "==" || token.text == "!=" || token.text == "case";
}

struct Finding {
    std::string file;
    int line = 0;
    std::string what;
};

// Reads one file, lexes it and looks at each token together with its neighbours. Findings come out
// in source order, and a string that is both an event name and an answer value would give two.
std::vector<Finding> findings_in(const fs::path& file, const std::set<std::string>& events) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto tokens = tokens_of(text.str());
    // Relative to the source root, so the report reads the same wherever the tree is checked out.
    const std::string where = fs::relative(file, source_root).string();
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The exemption below matches five tokens in a row, for example : : Betting , "Betting",
        // with the string last. The i > 3 test comes first because i is unsigned and i - 4 would
        // wrap around near the start.
        const Token& t = tokens[i];
        // An enumerator's text beside it ({Kind::Betting, "Betting"}) names the enumerator, not an event.
        const bool enumerator_text = i > 3 && tokens[i - 1].text == "," && tokens[i - 2].text == t.text &&
                                     tokens[i - 3].text == ":" && tokens[i - 4].text == ":";
        if (t.kind == Token::Kind::String && events.contains(t.text) && !enumerator_text)
            findings.push_back(
                {where, t.line,
                 "event \"" + t.text + "\" spelled out; name it from common/protocol/event_names.h"});
        // The enumerator exemption doesn't apply here: an answer value is reported even beside an
        // enumerator of the same name.
        if (t.kind == Token::Kind::String && is_answer_value(t.text))
            findings.push_back(
                {where, t.line,
                 "answer value \"" + t.text + "\" spelled out; name it from common/protocol/codes.h"});
        // A refusal code compared or written bare: "== -5", "-5 !=", "case -5", {"retCode", -5}.
        if (t.text == "-" && i + 1 < tokens.size() && tokens[i + 1].kind == Token::Kind::Number &&
            is_refusal_code(tokens[i + 1].text)) {
            // The minus sits at i and its digits at i + 1, so a comparison is looked for at i - 1,
            // as in "== -109", and at i + 2, as in "-109 ==". The bounds are tested before the
            // neighbours are read.
            const bool after_compare = i > 0 && compares(tokens[i - 1]);
            const bool before_compare = i + 2 < tokens.size() && compares(tokens[i + 2]);
            const bool as_ret_code = i > 1 && tokens[i - 1].text == "," &&
                                     (tokens[i - 2].text == "retCode" || tokens[i - 2].text == "RetCode");
            if (after_compare || before_compare || as_ret_code)
                findings.push_back({where, t.line,
                                    "return code -" + tokens[i + 1].text +
                                        " as a bare number; name it from common/protocol/codes.h"});
        }
    }
    return findings;
}

std::vector<Finding> findings_under(const std::vector<std::string>& folders) {
    const auto events = event_names();
    // Built from source_root just as the walked paths are, so the plain path comparison below
    // matches without normalising either side.
    const fs::path contract = source_root / "common" / "protocol";
    std::vector<Finding> findings;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(source_root / folder)) {
            const auto& path = entry.path();
            const auto ext = path.extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            // Exempts files lying directly in this folder; those in a folder beneath it would
            // still be scanned.
            if (path.parent_path() == contract)
                continue;
            const auto found = findings_in(path, events);
            findings.insert(findings.end(), found.begin(), found.end());
        }
    }
    return findings;
}

// One line per finding in file:line form, each starting with a newline so the list opens below the
// failure message.
std::string listed(const std::vector<Finding>& findings) {
    std::string text;
    for (const auto& finding : findings)
        text += "\n  " + finding.file + ":" + std::to_string(finding.line) + ": " + finding.what;
    return text;
}

TEST(CodeLiterals, EventNamesCodesAndAnswerValuesComeFromTheContract) {
    const auto findings = findings_under({"client", "server", "common", "tools"});
    EXPECT_TRUE(findings.empty()) << findings.size()
                                  << " spelled out outside common/protocol/:" << listed(findings);
}

// The scanner itself, on a fixture that shows each kind of finding and what it lets pass.
TEST(CodeLiterals, TheScannerTellsLiteralsFromCommentsAndNames) {
    const fs::path fixture = fs::temp_directory_path() / "holdem_code_literals_fixture.cpp";
    {
        std::ofstream out(fixture);
        out << "// \"Betting\" in a comment\n"
               "/* \"Betting\" in a block\n comment */\n"
               "emit(\"Betting\");\n"             // line 4
               "if (code == -109) {}\n"           // line 5
               "if (code < -5) {}\n"              // a range check, not a code
               "answer({{\"retCode\", -110}});\n" // line 7
               "auto raw = R\"x(Fail)x\";\n"      // line 8
               "int n = 100'000; char c = '\"';\n"
               "log(\"Betting OK\"); emit(event::Betting);\n"
               "EnumEntry<State_Type>{State_Type::Betting, \"Betting\"},\n";
    }
    const auto findings = findings_in(fixture, event_names());
    fs::remove(fixture);
    std::vector<int> lines;
    for (const auto& finding : findings)
        lines.push_back(finding.line);
    // Comparing the whole list catches both a missed finding and an extra one, as well as a wrong
    // line number.
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 7, 8})) << listed(findings);
}

} // namespace
} // namespace holdem
