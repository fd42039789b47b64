// Shape definitions: the authoring operations that make and empty a definition's board.
#include "game/shape/ShapeData.h"

namespace zel {

// Builds and empties a shape's grid of cells and converts it to and from text. CreateNewBoard
// makes its rows through CreatRow, which records the size that ClearRow later uses as a limit;
// FromPattern appends cells directly and leaves that size at 0. Text accepted by FromPattern comes
// back unchanged from Pattern.
void ShapeData::Row::CreatRow(int size) {
    _size = size;
    column.assign(size > 0 ? static_cast<std::size_t>(size) : 0u, false);
    ClearRow();
}

void ShapeData::Row::ClearRow() {
    for (int i = 0; i < _size && i < static_cast<int>(column.size()); ++i) column[static_cast<std::size_t>(i)] = false;
}

void ShapeData::CreateNewBoard() {
    board.clear();
    for (int r = 0; r < rows; ++r) board.emplace_back(columns);
}

void ShapeData::Clear() {
    for (int r = 0; r < rows && r < static_cast<int>(board.size()); ++r) board[static_cast<std::size_t>(r)].ClearRow();
}

std::string ShapeData::Pattern() const {
    std::string text;
    for (const Row& row : board) {
        if (!text.empty()) text += '/';
        for (bool cell : row.column) text += cell ? '1' : '0';
    }
    return text;
}

std::string ShapeData::FromPattern(const std::string& pattern, ShapeData& out) {
    std::vector<std::string> rows;
    std::string current;
    for (char ch : pattern) {
        if (ch == '/') {
            rows.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    // The last row has no '/' after it, so it is added here. This also guarantees that rows[0]
    // exists: an empty pattern becomes one empty row and fails the column check.
    rows.push_back(current);
    if (rows.size() > 5) return "a pattern has 1 to 5 rows";
    ShapeData data;
    data.rows = static_cast<int>(rows.size());
    data.columns = static_cast<int>(rows[0].size());
    if (data.columns < 1 || data.columns > 5) return "a pattern has 1 to 5 columns";
    bool any = false;
    for (const std::string& r : rows) {
        // "10/11" passes with 2 rows of 2 columns; "11/" fails because its second row is empty.
        if (static_cast<int>(r.size()) != data.columns) return "pattern rows must be equally long";
        Row row;
        for (char ch : r) {
            if (ch != '0' && ch != '1') return "a pattern holds only 0, 1 and /";
            row.column.push_back(ch == '1');
            any |= ch == '1';
        }
        data.board.push_back(row);
    }
    if (!any) return "a pattern needs at least one square";
    // Assigned only after every check, so a refused pattern leaves the caller's definition as it
    // was.
    out = data;
    return {};
}

}  // namespace zel
