// The shape catalogue: reads the tray's shape definitions from a JSON data file
// (format in assets/shapes/README.md) and refuses any definition a piece can't show.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "game/shape/ShapeData.h"

namespace zel {

// A catalogue that can't be used; the message names the file and the entry.
class ShapeCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses catalogue text; `source` names it in error messages (usually the file path).
std::vector<ShapeData> ParseShapeCatalogue(const std::string& text, const std::string& source);
// Reads and parses a catalogue file.
std::vector<ShapeData> LoadShapeCatalogue(const std::string& path);
// The catalogue that ships with the game, under the asset directory.
std::string DefaultShapeCataloguePath(const std::string& assetDir);

}  // namespace zel
