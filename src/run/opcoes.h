// The command line. With no argument the program does its one run; every
// option goes through ler_opcoes, which reads nothing and writes nothing, so
// a bad argument never touches the working directory.
#pragma once

#include <cstdint>
#include <string>

#include "export/opcoes_exportacao.h"

/// A design sweep over copies of entrada.txt.
struct OpcoesVarredura {
  std::string arquivo;           ///< the sweep file; empty: no sweep
  std::int32_t processos = 0;    ///< worker threads; 0 every core
  /// Part K of N: only the cases whose number modulo N is K - 1. 1/1 is the
  /// whole sweep; `em_partes` says whether --parte was given.
  std::int32_t parte = 1;
  std::int32_t partes = 1;
  bool em_partes = false;
};

struct Opcoes {
  enum class Acao { corrida, varredura, ajuda, versao };
  Acao acao = Acao::corrida;
  OpcoesExportacao exportacao;
  OpcoesVarredura varredura;
};

/// Reads argv. Returns false with one line in `erro` (without the program
/// prefix or the newline) on an unknown argument, a missing or bad value, or
/// options that do not go together.
bool ler_opcoes(int argc, char** argv, Opcoes& opcoes, std::string& erro);

/// The usage text of --ajuda, ending in a newline.
const char* texto_ajuda();

/// "motor_sim <version>", without a newline.
std::string texto_versao();
