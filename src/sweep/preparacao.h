// What every front end of a sweep does before its first case: read the sweep
// file (or its text), check its axes against the motor swept, read that
// motor (entrada.txt, or the motor file or .ric of --motor), check the
// target, and read the burn-rate table when the base or a case burns by it.
// The command line and the Python module both prepare a sweep through this
// one call, so that they refuse the same sweeps with the same messages.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "sweep/arquivo_varredura.h"
#include "text/avisos.h"

struct PedidoVarredura {
  /// The sweep file; when `texto` is set, the name its text goes by in the
  /// messages.
  std::string arquivo;
  std::optional<std::string> texto;
  /// The motor swept: a motor file or a .ric (--motor) when not empty, else
  /// `descricao` when given, else `parametros` when given (already read),
  /// else the entrada.txt named.
  std::string arquivo_motor;
  /// A described motor already built (the Python module's Motor), swept as
  /// one read from a file; checked here as a single run checks it.
  std::optional<DescricaoMotor> descricao;
  std::optional<Parametros> parametros;
  std::string arquivo_parametros = kArquivoParametros;
  /// Every case's chamber model, unless the sweep varies it.
  ModeloCamara modelo = ModeloCamara::gas;
  /// --passo: every case's tolerance of the step (0 the fixed step), over
  /// the motor file's, unless the sweep varies tol_passo.
  std::optional<double> tol_passo;
  /// Reads the table, told whether a case needs it (the Python module checks
  /// rows it is given even when none does); returns it only when one does.
  /// Unset: tabela_pq.txt of the working directory, read only when needed.
  std::function<std::optional<TabelaPQ>(bool necessaria)> ler_tabela;
};

/// A sweep ready to run: the motor every case edits a copy of, and the
/// table the cases share.
struct VarreduraPreparada {
  Varredura varredura;
  Motor base;  ///< as read, under the model asked
  std::optional<TabelaPQ> tabela;
};

/// Reads and checks, in the order named above, and throws ErroES (entrada)
/// at the first failure: a field unknown to the motor swept or one it does
/// not vary, a number of segments outside 1 to kMaximoSegmentos, a target
/// at or below p_atm, and the readers' own errors. The warnings of reading
/// entrada.txt are added to `avisos_entrada` as they arise, so that they
/// are there to print when a later check throws.
VarreduraPreparada preparar_varredura(const PedidoVarredura& pedido, Avisos& avisos_entrada);
