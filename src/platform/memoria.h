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

/// How many threads the address space leaves room for, beside what the
/// process holds already: each thread takes its stack and, in glibc, an
/// arena of its own that reserves 64 MiB of address space (1 MiB on a
/// 32-bit machine), and half of what is free stays for the work itself. The
/// space is RLIMIT_AS, and at most 3 GiB on a 32-bit machine; 0 when no
/// limit is known (a 64-bit process without ulimit -v).
std::int64_t threads_no_espaco_de_enderecos();
