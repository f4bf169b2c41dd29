// What every front end of a single run does before it: read the motor
// (entrada.txt, a motor given already read, or the motor file or .ric of
// --motor), check it, and read the burn-rate table when it burns by it. The
// command line and the Python module both prepare a run through this one
// call, so that they read, warn and refuse alike.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/avisos.h"

struct PedidoCorrida {
  /// The motor: a motor file or a .ric (--motor) when not empty, else
  /// `parametros` when given (already read), else the entrada.txt named.
  std::string arquivo_motor;
  std::optional<Parametros> parametros;
  std::string arquivo_parametros = kArquivoParametros;
  ModeloCamara modelo = ModeloCamara::gas;
  /// The models the command line chooses over the motor file's (a
  /// described motor only).
  EscolhasMotor escolhas;
  /// Reads the table, told whether the motor needs it (the Python module
  /// checks rows it is given even when it does not); returns it only when
  /// it does. Unset: tabela_pq.txt of the working directory, when needed.
  std::function<std::optional<TabelaPQ>(bool necessaria)> ler_tabela;
};

struct CorridaPreparada {
  Motor motor;  ///< as read, under the model and the step asked
  std::optional<TabelaPQ> tabela;
};

/// Reads and checks in that order, and throws ErroES at the first failure.
/// The warnings of reading entrada.txt (once it is read whole) and of its
/// values (verificar_parametros) are added to `avisos` before the table is
/// read, so that they are there to print when reading it fails. A
/// described motor is checked as it is read, and refused on any value no
/// motor can have.
CorridaPreparada preparar_corrida(const PedidoCorrida& pedido, Avisos& avisos);
