// Test aids for boards and pieces written as text: a shape from its pattern ("10/11") and a
// set of board cells by index.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/rules/PieceShape.h"

namespace zel::testing_aids {

inline PieceShape Shape(const std::string& pattern) {
    ShapeData d;
    EXPECT_EQ(ShapeData::FromPattern(pattern, d), "") << pattern;
    return PieceShape::From(d);
}

inline CellMask Cells(std::initializer_list<int> indices) {
    CellMask m = 0;
    for (int i : indices) m |= CellMask{1} << i;
    return m;
}

}  // namespace zel::testing_aids
