// What the machine can hold: the run asks before it allocates an array whose
// size comes from the input, since with memory overcommit a too-large array
// is not refused but kills the process when it is filled. Inside a container
// the limit is that of its control group, and a process may have its own
// address-space limit (ulimit -v): the smallest of these is what counts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

/// Physical memory of the machine in bytes (0 when it cannot be told).
std::uint64_t memoria_fisica();

/// The limit written in a control group's memory file (memory.max, or
/// memory.limit_in_bytes of the older hierarchy): the decimal number of
/// bytes, blanks around it allowed; 0 for "max" or any other text.
std::uint64_t limite_cgroup(std::string_view texto);

/// The smallest of the values that are not 0; 0 when every one is 0 (none
/// known).
std::uint64_t menor_limite(std::initializer_list<std::uint64_t> limites);

/// The memory this process may fill: the smallest of physical memory, the
/// limit of its control group and RLIMIT_AS; 0 when none can be told.
std::uint64_t memoria_disponivel();
