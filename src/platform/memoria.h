// What the machine can hold: the run asks before it allocates an array whose
// size comes from the input, since with memory overcommit a too-large array
// is not refused but kills the process when it is filled.
#pragma once

#include <cstdint>

/// Physical memory of the machine in bytes (0 when it cannot be told).
std::uint64_t memoria_fisica();
