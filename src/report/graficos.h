// The five plots of the time history: a gnuplot script for each, written and
// closed, and the plotter started on it at once; the five runs go on at the
// same time and all have ended when escrever_graficos returns.
#pragma once

#include <string>

#include "platform/pastas.h"
#include "text/saida.h"

/// The text inside a single-quoted plotter string: each ' written twice.
std::string entre_aspas_plotador(const std::string& texto);

/// Writes the five scripts and, unless `plotar` is false, starts the plotter on
/// each (a caller that only wants the scripts, as the Python module's writing
/// of a run does by default, starts none).
/// The scripts go into the output folder of `pasta`, and the plotter runs
/// in `pasta`.
void escrever_graficos(const std::string& titulo_aparado, Saida& console, bool plotar = true,
                       const PastaCorrida& pasta = {});
