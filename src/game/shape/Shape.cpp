// The main piece's drop goes to the main board's placement channel.
#include "game/shape/Shape.h"

namespace zel {

void Shape::RequestPlacement() { GameEvents::Of(scene()).CheckIfShapeCanBePlace.Raise(); }

}  // namespace zel
