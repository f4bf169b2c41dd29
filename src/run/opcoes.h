// The command line. With no argument the program does its one run; every
// option goes through ler_opcoes, which reads nothing and writes nothing, so
// a bad argument never touches the working directory.
#pragma once

#include <string>

#include "calibration/calibracao.h"
#include "export/opcoes_exportacao.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "sweep/opcoes_varredura.h"
#include "thermochemistry/opcoes_equilibrio.h"

struct Opcoes {
  enum class Acao { corrida, varredura, calibracao, ajuda, versao, propelentes, equilibrio };
  Acao acao = Acao::corrida;
  OpcoesExportacao exportacao;
  OpcoesVarredura varredura;
  OpcoesEquilibrio equilibrio;  ///< --equilibrio and its options
  ModeloCamara modelo = ModeloCamara::gas;
  /// --motor: the motor file or .ric to run in place of entrada.txt; empty
  /// for the run of entrada.txt.
  std::string motor;  ///< --modelo, for the run and the sweep
  /// --separacao and --erosao: a described motor's models in place of its
  /// file's choices; --passo, the size of the steps (entrada.txt's too).
  EscolhasMotor escolhas;
  /// --calibrar and --ajustar (the threads are --threads).
  OpcoesCalibracao calibracao;
};

/// Reads argv. Returns false with one line in `erro` (without the program
/// prefix or the newline) on an unknown argument, a missing or bad value, or
/// options that do not go together.
bool ler_opcoes(int argc, char** argv, Opcoes& opcoes, std::string& erro);

/// The usage text of --ajuda, ending in a newline.
const char* texto_ajuda();

/// "motor_sim <version>", without a newline.
std::string texto_versao();
