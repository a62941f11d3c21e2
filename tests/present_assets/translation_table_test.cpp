// The committed "TranslationString" asset: well formed, complete for the texts the client shows.
#include "client/core/session/read_only_value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace holdem::present {
namespace {

using Json = nlohmann::ordered_json;

// A file that cannot be opened yields an empty string, which the throwing parse in the fixture's
// SetUp turns into a test failure.
std::string table_text() {
    std::ifstream in(std::filesystem::path(HOLDEM_SOURCE_DIR) /
                     "assets/TranslationString/TranslationString.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses while recording any name repeated inside one object (the parsed value keeps only one).
Json parse_refusing_repeats(const std::string& text, std::vector<std::string>& repeated) {
    // A stack with one set of names per open object, the innermost last. The same name in two
    // different objects is therefore no repeat, which matters here because each entry has its own
    // "Korean" and "Chinese". The second and later uses of a name within one object are recorded,
    // in document order.
    std::vector<std::set<std::string>> names;
    return Json::parse(text, [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start)
            names.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            names.pop_back();
        else if (event == Json::parse_event_t::key && !names.back().insert(parsed.get<std::string>()).second)
            repeated.push_back(parsed.get<std::string>());
        // Returning true keeps the value; false would make the parser drop it from the result.
        return true;
    });
}

// The literal keys of every `TranslationKey` declaration in a source text, in order; adjacent
// literals are joined and escapes read as the compiler reads them.
std::vector<std::string> translation_keys_in(std::string_view source) {
    // The cast to unsigned char is needed because std::isspace is undefined for negative values,
    // and bytes of non-ASCII text can be negative where char is signed.
    auto skip_space = [&](std::size_t at) {
        while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at])))
            ++at;
        return at;
    };
    // One literal from its opening quote; npos when unterminated.
    auto read_literal = [&](std::size_t at, std::string& key) {
        for (++at; at < source.size(); ++at) {
            const char c = source[at];
            if (c == '"')
                return at + 1;
            // An ordinary character is copied as it is, and so is a backslash that ends the text,
            // since no character follows it to be escaped.
            if (c != '\\' || at + 1 == source.size()) {
                key += c;
                continue;
            }
            const char escaped = source[++at];
            key += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        return std::string_view::npos;
    };
    std::vector<std::string> keys;
    constexpr std::string_view marker = "TranslationKey";
    for (std::size_t found = source.find(marker); found != std::string_view::npos;
         found = source.find(marker, found + marker.size())) {
        std::size_t at = skip_space(found + marker.size());
        // Skips the declared variable's name, as in TranslationKey one{...}. A temporary such as
        // TranslationKey{...} has none, and the loop then does nothing.
        while (at < source.size() &&
               (std::isalnum(static_cast<unsigned char>(source[at])) || source[at] == '_'))
            ++at;
        at = skip_space(at);
        // Without an opening brace this is another use of the type, such as a parameter or a
        // return type, and it holds no key.
        if (at >= source.size() || source[at] != '{')
            continue;
        at = skip_space(at + 1);
        std::string key;
        bool literal = false;
        // Each pass appends to the same key, so "Split over " followed by "two literals." on the
        // next line gives "Split over two literals."
        while (at < source.size() && source[at] == '"') {
            at = read_literal(at, key);
            if (at == std::string_view::npos)
                break;
            literal = true;
            at = skip_space(at);
        }
        // Accepts the key only if at least one literal was read and the brace closes right after
        // it. TranslationKey{field->placeholder()} has no literal and is dropped, and an
        // unterminated literal leaves the position at npos, which fails the bounds check.
        if (literal && at < source.size() && source[at] == '}')
            keys.push_back(std::move(key));
    }
    return keys;
}

// Captions of labels that carry a TranslationString, and text-field placeholders (the screens
// translate them), anywhere in a scene or template tree.
void add_scene_texts(const Json& value, std::set<std::string>& keys) {
    if (value.is_array()) {
        for (const auto& item : value)
            add_scene_texts(item, keys);
        return;
    }
    if (!value.is_object())
        return;
    if (value.contains("components") && value["components"].is_array()) {
        // The caption and the translated flag are gathered over the whole component list and
        // judged after the loop, because TranslationString may come before or after the Label it
        // belongs to.
        bool translated = false;
        std::string caption;
        for (const auto& component : value["components"]) {
            const std::string type = component.value("type", "");
            if (type == "TranslationString")
                translated = true;
            else if (type == "Label")
                caption = component.value("text", "");
            else if (type == "TextField" && !component.value("placeholder", "").empty())
                keys.insert(component.value("placeholder", ""));
        }
        if (translated && !caption.empty())
            keys.insert(caption);
    }
    // Recurses into the other members, so "roots", "children" and deeper nesting need no special
    // handling. The components were dealt with above.
    for (const auto& [name, member] : value.items())
        if (name != "components")
            add_scene_texts(member, keys);
}

std::string file_text(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored, with no line-ending conversion.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every text the client shows by key: the declared keys of the client's sources and the
// translated texts of the scene and template files.
std::set<std::string> shown_texts() {
    const std::filesystem::path root(HOLDEM_SOURCE_DIR);
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "client")) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp")
            continue;
        for (auto& key : translation_keys_in(file_text(entry.path())))
            keys.insert(std::move(key));
    }
    for (const char* folder : {"assets/scenes", "assets/prefabbundle"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            // A malformed file becomes a discarded value, which is neither array nor object, so it
            // adds no texts.
            const Json tree = Json::parse(file_text(entry.path()), nullptr, false);
            add_scene_texts(tree, keys);
        }
    }
    return keys;
}

// Parses the table afresh for each test. Repeats have to be collected during the parse, because
// the finished value no longer shows them.
class TranslationTable : public ::testing::Test {
protected:
    void SetUp() override { table = parse_refusing_repeats(table_text(), repeated); }
    Json table;
    std::vector<std::string> repeated;
};

TEST_F(TranslationTable, NamesAreUniqueAndEveryEntryHasBothTexts) {
    // front() is safe to write here although the list is normally empty: the streamed message is
    // evaluated only when the expectation fails.
    EXPECT_TRUE(repeated.empty()) << "repeated name: " << repeated.front();
    ASSERT_TRUE(table.is_object());
    for (const auto& [key, columns] : table.items()) {
        ASSERT_TRUE(columns.is_object()) << key;
        for (const char* language : {"Korean", "Chinese"}) {
            // Must be an ASSERT: get<std::string>() below throws when the value is not a string.
            ASSERT_TRUE(columns.contains(language) && columns[language].is_string())
                << key << " " << language;
            EXPECT_FALSE(columns[language].get<std::string>().empty()) << key << " " << language;
        }
    }
}

TEST_F(TranslationTable, HoldsEveryTextTheCodeShows) {
    const std::set<std::string> keys = shown_texts();
    // The scan itself must find something: the login screen's texts and its scene's captions.
    EXPECT_TRUE(keys.contains("Server maintenance in progress."));
    EXPECT_TRUE(keys.contains("Sign in"));
    for (const std::string& key : keys)
        EXPECT_TRUE(table.contains(key)) << key;
}

TEST(TranslationKeyScan, ReadsEveryDeclarationWithItsEscapesAndJoinedLiterals) {
    // In a raw string the backslashes stay as typed, so the scanner sees \n as two characters,
    // just as it would in a source file. The string_view line and the call with an expression are
    // there to be left out of the result.
    const std::string source = R"cpp(
inline constexpr core::TranslationKey one{"Plain."};
inline constexpr core::TranslationKey two{
    "Split over "
    "two literals."};
inline constexpr core::TranslationKey three{"A \"quote\" and \na break."};
constexpr std::string_view not_shown = "Left alone.";
    return translate(core::TranslationKey{field->placeholder()});
)cpp";
    EXPECT_EQ(translation_keys_in(source),
              (std::vector<std::string>{"Plain.", "Split over two literals.", "A \"quote\" and \na break."}));
}

TEST(TranslationKeyScan, ReadsTheTranslatedTextsOfASceneFile) {
    // "Money" has a Label but no TranslationString, so its "0" must not turn up among the keys,
    // while the placeholder must.
    const Json scene = Json::parse(R"({"roots": [{"name": "Canvas", "children": [
        {"name": "Caption", "components": [{"type": "Label", "text": "Sign in"}, {"type": "TranslationString"}]},
        {"name": "Money", "components": [{"type": "Label", "text": "0"}]},
        {"name": "Field", "components": [{"type": "TextField", "placeholder": "E-mail"}]}]}]})");
    std::set<std::string> keys;
    add_scene_texts(scene, keys);
    EXPECT_EQ(keys, (std::set<std::string>{"Sign in", "E-mail"}));
}

TEST_F(TranslationTable, EveryLoadingTipIsAKeyInItsFormattedForm) {
    // The key is the whole formatted line, prefix included; an entry for the bare tip would not
    // satisfy this check.
    for (std::string_view tip : core::Read_Only_Value::LOADING_TIP)
        EXPECT_TRUE(table.contains("[Tip] : " + std::string(tip))) << tip;
}

TEST_F(TranslationTable, LineBreaksAreRealAndTranslatedOnesKeepThem) {
    int with_break = 0;
    for (const auto& [key, columns] : table.items()) {
        // Looks for a backslash followed by the letter n, which is what a doubly escaped break in
        // the JSON would leave in the key.
        EXPECT_EQ(key.find("\\n"), std::string::npos) << "escaped line break in " << key;
        if (key.find('\n') == std::string::npos)
            continue;
        ++with_break;
        EXPECT_NE(columns["Korean"].get<std::string>().find('\n'), std::string::npos) << key;
        EXPECT_NE(columns["Chinese"].get<std::string>().find('\n'), std::string::npos) << key;
    }
    // Guards against an empty pass: if no key held a line break, the checks in the loop would
    // never run.
    EXPECT_GE(with_break, 2);
}

TEST_F(TranslationTable, IdentityVerificationMessageIsNotTranslated) {
    EXPECT_FALSE(
        table.contains("본인인증 기간이 만료되었습니다. 홈페이지에서 다시 본인인증을 해주시기바랍니다."));
}

TEST(TranslationTableCheck, CatchesARepeatedName) {
    std::vector<std::string> repeated;
    // The inner second "Korean" is met before the outer second "A", which fixes the expected
    // order. The first "Korean" and the first "A" are not reported.
    parse_refusing_repeats(R"({"A": {"Korean": "1", "Korean": "2"}, "A": {}})", repeated);
    EXPECT_EQ(repeated, (std::vector<std::string>{"Korean", "A"}));
}

} // namespace
} // namespace holdem::present
