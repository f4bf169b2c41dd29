// The records the program carries, read once: every species a recipe's
// products may be.
#pragma once

#include <vector>

#include "thermochemistry/termo.h"

/// Read on first use (thread-safe) from dados_termo_embutidos; lives until
/// the program ends.
const std::vector<EspecieTermo>& especies_embutidas();
