// A shape definition: the rectangle of cells one kind of piece covers, as read from the
// shape catalogue. Row 0 is the top row as the piece is shown, column 0 the leftmost.
#pragma once

#include <vector>

namespace zel {

struct ShapeData {
    // One row of the rectangle; true marks a square of the piece.
    struct Row {
        std::vector<bool> column;

        Row() = default;
        explicit Row(int size) { CreatRow(size); }
        // A fresh row of `size` empty cells.
        void CreatRow(int size);
        // Empties the cells this row was created with; a row read from storage was not
        // created here and keeps its cells.
        void ClearRow();

    private:
        int _size = 0;
    };

    int columns = 0;
    int rows = 0;
    std::vector<Row> board;

    // Authoring aids: a board of `rows` empty rows of `columns` cells, and emptying it.
    void CreateNewBoard();
    void Clear();
};

}  // namespace zel
