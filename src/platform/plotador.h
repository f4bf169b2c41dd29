// Starting the outside plotter. No command interpreter is involved: the
// plotter is started directly with an argument vector of two entries, the
// program and the script path, so no character of the path is ever taken as
// syntax. It is ./gnuplot/gnuplot below the working directory when that file
// exists, otherwise gnuplot found on PATH.
#pragma once

#include <string>

#include "text/saida.h"

/// Runs the plotter on the script and waits for it; its exit status is not
/// looked at. When no plotter can be started, one line on standard error says
/// that the images of this script were not made and why, and the run goes on.
/// The console is flushed first so its lines keep their order.
void executar_plotador(const std::string& caminho_script, Saida& console);
