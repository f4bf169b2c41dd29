// The five plots of the time history: a gnuplot script for each, written and
// closed, and the plotter started on it at once; the five runs go on at the
// same time and all have ended when escrever_graficos returns.
#pragma once

#include <string>

#include "text/saida.h"

/// The text inside a single-quoted plotter string: each ' written twice.
std::string entre_aspas_plotador(const std::string& texto);

void escrever_graficos(const std::string& titulo_aparado, Saida& console);
