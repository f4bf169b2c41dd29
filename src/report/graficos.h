// The five plots of the time history: a gnuplot script for each, written and
// closed, then the plotter run on it before the next one is written.
#pragma once

#include <string>

#include "text/saida.h"

/// The text inside a single-quoted plotter string: each ' written twice.
std::string entre_aspas_plotador(const std::string& texto);

void escrever_graficos(const std::string& titulo_aparado, Saida& console);
