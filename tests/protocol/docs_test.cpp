// The protocol docs against the wire contract: every event the contract declares has an entry in
// docs/protocol.md or docs/protocol/*.md for its direction, and every link in docs/ resolves.
//
// An entry is a table row whose event cell (the first cell, or the one after a "→"/"←" direction
// cell) starts with the quoted name, in a section headed "Client → server" or "Server → client" or
// with its own direction cell; or, anywhere, an arrow followed by the quoted name ("← `All Ready`").

#include "common/protocol/contract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace holdem {
namespace {

namespace fs = std::filesystem;

// Collects (event name, direction) pairs from the Markdown pages and looks up each contract event
// among them, then separately checks that local links lead to existing files and headings. Each
// page is read whole and split into lines; a line goes through the arrow scan and, if it is a
// table row, through the cell parser, and both take names out with the same quoted-name reader.
// The direction set by the latest heading carries over to the rows below it, so lines must be
// handled from top to bottom.
const fs::path docs_root = fs::path(HOLDEM_SOURCE_DIR) / "docs";

// Part of the set's key, so a name used both ways needs an entry for each direction.
enum class Direction { ClientToServer, ServerToClient };
using Entry = std::pair<std::string, Direction>;

// Strings and not chars, because each arrow takes several bytes in UTF-8; code that skips one must
// advance by its `size()`.
constexpr std::string_view to_server = "→";
constexpr std::string_view to_client = "←";

// A file that cannot be opened yields empty text without an error, so its entries simply go
// missing from the set.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Strips spaces only, not tabs. The result is a view into the caller's text, which must outlive
// it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The quoted names a cell starts with: `"A"`, `"A" **(ours)**, "B"`, `` `A`, `B` ``.
std::vector<std::string> leading_names(std::string_view cell) {
    std::vector<std::string> names;
    cell = trimmed(cell);
    while (!cell.empty() && (cell.front() == '"' || cell.front() == '`')) {
        const char quote = cell.front();
        // The closing quote must be the same character as the opening one. In `"A", "B"` it is
        // found at index 2, so the name is the one character from index 1.
        const auto end = cell.find(quote, 1);
        if (end == std::string_view::npos)
            break;
        names.emplace_back(cell.substr(1, end - 1));
        cell = trimmed(cell.substr(end + 1));
        // The marker is ten characters long, which is the length cut off below; changing its text
        // means changing both.
        if (cell.starts_with("**(ours)**"))
            cell = trimmed(cell.substr(10));
        // Only a comma continues the list, so in `"A" or "B"` just A is taken.
        if (!cell.starts_with(","))
            break;
        cell = trimmed(cell.substr(1));
    }
    return names;
}

// The whole cell must be the arrow; a cell with an arrow and more text counts as an ordinary first
// cell.
std::optional<Direction> arrow(std::string_view text) {
    if (text == to_server)
        return Direction::ClientToServer;
    if (text == to_client)
        return Direction::ServerToClient;
    return std::nullopt;
}

std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    std::string_view rest(row);
    // Drops the leading bar, so the row must not be empty; the caller passes only lines that start
    // with "|".
    rest.remove_prefix(1);
    // Each bar closes the cell before it: "| A | B |" gives A and B, while "| A | B" gives only A,
    // since text after the last bar is not kept.
    for (auto bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
        cells.emplace_back(trimmed(rest.substr(0, bar)));
        rest.remove_prefix(bar + 1);
    }
    return cells;
}

void add_arrow_entries(const std::string& line, std::set<Entry>& entries) {
    for (auto [mark, direction] :
         {std::pair{to_server, Direction::ClientToServer}, std::pair{to_client, Direction::ServerToClient}}) {
        for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 1)) {
            const auto names = leading_names(std::string_view(line).substr(at + mark.size()));
            // Only the first name after an arrow is recorded here, so a comma list in running text
            // documents just its first event.
            if (!names.empty())
                entries.insert({names.front(), direction});
        }
    }
}

std::set<Entry> documented_events() {
    std::set<Entry> entries;
    std::vector<fs::path> files{docs_root / "protocol.md"};
    // Looks at this one directory without descending, and throws if it does not exist.
    for (const auto& file : fs::directory_iterator(docs_root / "protocol"))
        if (file.path().extension() == ".md")
            files.push_back(file.path());
    for (const auto& file : files) {
        // Declared inside the loop so that one page's last heading does not give a direction to
        // the next page's rows.
        std::optional<Direction> section;
        for (const auto& line : lines_of(read(file))) {
            if (line.starts_with("#")) {
                // Any heading replaces the direction, and one that names neither clears it: rows
                // under "### Notes" inside a "Client → server" section need their own direction
                // cell.
                section = line.find("Client → server") != std::string::npos   ? Direction::ClientToServer
                          : line.find("Server → client") != std::string::npos ? Direction::ServerToClient
                                                                              : std::optional<Direction>();
                continue;
            }
            // Runs before the table check so that arrows in plain text count too. For a row such
            // as "| → | `A` |" it finds nothing, as a bar follows the arrow, and the cell logic
            // below picks up A.
            add_arrow_entries(line, entries);
            if (!line.starts_with("|"))
                continue;
            const auto cells = cells_of(line);
            if (cells.empty())
                continue;
            const auto row_direction = arrow(cells[0]);
            const std::size_t event_cell = row_direction ? 1 : 0;
            // The row's own arrow wins over the section's direction.
            const auto direction = row_direction ? row_direction : section;
            // The size check covers a row that holds an arrow cell and nothing after it.
            if (!direction || event_cell >= cells.size())
                continue;
            for (const auto& name : leading_names(cells[event_cell]))
                entries.insert({name, *direction});
        }
    }
    return entries;
}

TEST(ProtocolDocs, EveryDeclaredEventIsDocumentedForItsDirection) {
    const auto documented = documented_events();
    for (const auto& packet : protocol::client_packets())
        EXPECT_TRUE(documented.contains({std::string(packet.name), Direction::ClientToServer}))
            << "client to server \"" << packet.name << "\" has no entry in docs/protocol";
    for (const auto& event : protocol::server_events())
        EXPECT_TRUE(documented.contains({std::string(event.name), Direction::ServerToClient}))
            << "server to client \"" << event.name << "\" has no entry in docs/protocol";
}

// GitHub's heading anchors: lower case, punctuation dropped, spaces as hyphens.
std::set<std::string> anchors_of(const fs::path& file) {
    std::set<std::string> anchors;
    for (const auto& line : lines_of(read(file))) {
        if (!line.starts_with("#"))
            continue;
        std::string anchor;
        for (char c : std::string_view(line).substr(line.find_first_not_of('#'))) {
            // `isalnum` and `tolower` are undefined for negative values, which a plain char can
            // hold for non-ASCII bytes.
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalnum(byte) || byte >= 0x80 || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(byte));
            else if (c == ' ')
                anchor += '-';
        }
        // The space after the hashes has become a leading hyphen, removed here: "## Table play"
        // gives "-table-play", then "table-play".
        anchors.insert(anchor.substr(anchor.find_first_not_of('-')));
    }
    return anchors;
}

// The targets of the Markdown links "[text](target)" in a page.
std::vector<std::string> link_targets(const std::string& text) {
    std::vector<std::string> targets;
    for (auto at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
        const auto end = text.find(')', at + 2);
        if (end == std::string::npos)
            break;
        const std::string target = text.substr(at + 2, end - at - 2);
        // A target with a space or line break in it, such as one followed by a title, is left out
        // and so goes unchecked.
        if (!target.empty() && target.find_first_of(" \n") == std::string::npos)
            targets.push_back(target);
    }
    return targets;
}

TEST(ProtocolDocs, EveryLinkInDocsResolves) {
    int links = 0;
    for (const auto& file : fs::recursive_directory_iterator(docs_root)) {
        if (file.path().extension() != ".md")
            continue;
        for (const std::string& target : link_targets(read(file.path()))) {
            if (target.starts_with("http://") || target.starts_with("https://") ||
                target.starts_with("mailto:"))
                continue;
            ++links;
            const auto hash = target.find('#');
            // Without a hash the position is `npos` and the whole target is the path.
            // "rules.md#bets" splits into "rules.md" and "bets"; "#bets" leaves an empty path,
            // meaning the page itself.
            const std::string path_part = target.substr(0, hash);
            // Links are relative to the page that holds them, not to the docs root.
            const fs::path resolved = path_part.empty() ? file.path() : file.path().parent_path() / path_part;
            const std::string where = fs::relative(file.path(), docs_root).string() + ": " + target;
            if (!fs::exists(resolved)) {
                ADD_FAILURE() << where << " does not resolve";
                continue;
            }
            if (hash != std::string::npos && !anchors_of(resolved).contains(target.substr(hash + 1)))
                ADD_FAILURE() << where << " names a heading the page does not have";
        }
    }
    // Keeps the test from passing on nothing, should the scan stop finding links.
    EXPECT_GT(links, 0) << "the docs link to each other";
}

} // namespace
} // namespace holdem
