// Marks the tutorial's pointing-hand object; the script shows and hides it.
#pragma once

#include "engine/object.h"

namespace zel {

class Hand : public Behaviour<Hand> {};

}  // namespace zel
