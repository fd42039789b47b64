// The shape catalogue reader. Each entry must fit the piece layout: 1 to 5 rows and
// columns, one board row per row, one cell per column, and at least one square.
#include "game/shape/ShapeCatalogue.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace zel {

namespace {

// Throws with the place in front, for example `a.json: entry 2 ("corner"): the board has no
// square`. Entries count from 0. Since it never returns, the checks below need no else branch.
[[noreturn]] void Fail(const std::string& source, std::size_t index, const std::string& name, const std::string& why) {
    std::string where = source + ": entry " + std::to_string(index);
    if (!name.empty()) where += " (\"" + name + "\")";
    throw ShapeCatalogueError(where + ": " + why);
}

// Looks the key up with contains first, because operator[] on a const JSON object must not be
// given a missing key. A 3.0 or "3" is refused as well as a missing side.
int ReadSide(const nlohmann::json& entry, const char* key, const std::string& source, std::size_t index,
             const std::string& name) {
    if (!entry.contains(key) || !entry[key].is_number_integer())
        Fail(source, index, name, std::string("\"") + key + "\" must be a whole number");
    const int v = entry[key].get<int>();
    // The piece layout has only four places for an even count: at 6 columns, SquareOffset would
    // put columns 0 and 1 both at -1.5 steps. The lift in ConfixOffset likewise knows 1 to 5 rows.
    if (v < 1 || v > 5)
        Fail(source, index, name, std::string("\"") + key + "\" is " + std::to_string(v) + ", must be 1 to 5");
    return v;
}

// Each check relies on those before it, and an entry is returned only when all of them have
// passed.
ShapeData ReadEntry(const nlohmann::json& entry, const std::string& source, std::size_t index) {
    if (!entry.is_object()) Fail(source, index, "", "an entry must be an object");
    // The name is optional and serves only the error messages; it isn't kept in the shape.
    std::string name;
    if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();

    ShapeData data;
    data.columns = ReadSide(entry, "columns", source, index, name);
    data.rows = ReadSide(entry, "rows", source, index, name);
    if (!entry.contains("board") || !entry["board"].is_array())
        Fail(source, index, name, "\"board\" must be a list of row strings");
    const auto& board = entry["board"];
    // CreateShape indexes the board by every row below `rows`, so a shorter board would be read
    // past its end.
    if (board.size() != static_cast<std::size_t>(data.rows))
        Fail(source, index, name,
             "board has " + std::to_string(board.size()) + " rows, \"rows\" says " + std::to_string(data.rows));

    int squares = 0;
    for (std::size_t r = 0; r < board.size(); ++r) {
        if (!board[r].is_string()) Fail(source, index, name, "board row " + std::to_string(r) + " must be a string");
        const std::string cells = board[r].get<std::string>();
        // CreateShape walks the cells of the row but centres them by `columns`, so the two must
        // agree.
        if (cells.size() != static_cast<std::size_t>(data.columns))
            Fail(source, index, name,
                 "board row " + std::to_string(r) + " has " + std::to_string(cells.size()) + " cells, \"columns\" says " +
                     std::to_string(data.columns));
        ShapeData::Row row;
        for (char ch : cells) {
            if (ch != '#' && ch != '.')
                Fail(source, index, name,
                     "board row " + std::to_string(r) + " holds '" + std::string(1, ch) + "'; use '#' or '.'");
            // The rows "#.", "#.", "##" become true/false, true/false, true/true and count 4
            // squares.
            row.column.push_back(ch == '#');
            if (ch == '#') ++squares;
        }
        data.board.push_back(std::move(row));
    }
    // With no square to show, a piece could never count as the selected one, which needs an active
    // square.
    if (squares == 0) Fail(source, index, name, "the board has no square");
    return data;
}

}  // namespace

// The first bad entry throws and ends the reading, so a caller gets every shape, in file order, or
// none.
std::vector<ShapeData> ParseShapeCatalogue(const std::string& text, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Syntax errors are turned into the catalogue's own error type, keeping the parser's
        // account of what went wrong.
        throw ShapeCatalogueError(source + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("shapes") || !doc["shapes"].is_array())
        throw ShapeCatalogueError(source + ": expected an object with a \"shapes\" list");
    const auto& list = doc["shapes"];
    if (list.empty()) throw ShapeCatalogueError(source + ": the \"shapes\" list is empty");
    std::vector<ShapeData> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ReadEntry(list[i], source, i));
    return out;
}

std::vector<ShapeData> LoadShapeCatalogue(const std::string& path) {
    // A catalogue of a few dozen shapes is a few kilobytes.
    constexpr std::size_t kMaxBytes = 1u << 20;
    std::string text;
    // ReadInputFile answers with the reason it failed; an empty answer means `text` holds the
    // file.
    if (const std::string why = ReadInputFile(path, kMaxBytes, text); !why.empty())
        throw ShapeCatalogueError(path + ": the shape catalogue " + why);
    return ParseShapeCatalogue(text, path);
}

std::string DefaultShapeCataloguePath(const std::string& assetDir) { return assetDir + "/shapes/catalogue.json"; }

}  // namespace zel
