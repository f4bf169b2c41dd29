// What the machine offers a sweep: its cores, and whether standard error is
// a terminal (the progress line is written only there).
#pragma once

/// The cores this process may run on (its CPU affinity), at least 1.
int nucleos_disponiveis();

/// Whether standard error is a terminal.
bool erro_padrao_e_terminal();
