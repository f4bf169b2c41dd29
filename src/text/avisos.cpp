#include "text/avisos.h"

#include <cstdio>

void avisar(Avisos& avisos, std::string texto) { avisos.linhas.push_back(std::move(texto)); }

void escrever_avisos(Avisos& avisos) {
  for (const std::string& linha : avisos.linhas)
    std::fprintf(stderr, "motor_sim: aviso: %s\n", linha.c_str());
  std::fflush(stderr);
  avisos.linhas.clear();
}
