// A shape definition: the rectangle of cells one kind of piece covers, as read from the
// shape catalogue. Row 0 is the top row as the piece is shown, column 0 the leftmost.
#pragma once

#include <string>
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

    // The rectangle as text, rows top first with '/' between them, '1' a square and '0'
    // a gap: "111", "1/1/1", "10/10/11". Scripts, kept games and the dump use it.
    std::string Pattern() const;
    // Reads a pattern (1 to 5 rows of 1 to 5 equal columns, at least one square) into
    // `out`; answers what is wrong with it, or an empty text.
    static std::string FromPattern(const std::string& pattern, ShapeData& out);
};

}  // namespace zel
