// Where the script driver finds the character steps of text entry; they live with the one
// UTF-8 codec now.
#pragma once

#include "protocol/Utf8Codec.h"
