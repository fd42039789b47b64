// Shape definitions: the authoring operations that make and empty a definition's board.
#include "game/shape/ShapeData.h"

namespace zel {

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

}  // namespace zel
