// The exports of one run that the command line asks for: the time history
// as CSV, written row by row beside the history file, and the thrust curve
// for flight simulators (.eng and .rse), written from a copy of the curve
// once the run's own files are complete. With nothing asked it keeps nothing
// and the run's rows go to the history file alone.
#pragma once

#include <optional>
#include <string>

#include "ballistics/linhas.h"
#include "export/csv.h"
#include "export/curva.h"
#include "export/eng.h"
#include "export/opcoes_exportacao.h"
#include "grain/grao.h"
#include "input/parametros.h"
#include "platform/pastas.h"
#include "text/avisos.h"
#include "text/saida.h"

class Exportacao {
 public:
  /// Creates the CSV file when it is asked for (throws ErroES when it cannot
  /// be created). `grao` is read as each row comes, for the burnt volume.
  /// The files go into the output folder of `pasta`.
  /// A described motor's own columns (colunas_do_motor; none for
  /// entrada.txt's run) follow the fifteen in the CSV.
  Exportacao(const OpcoesExportacao& opcoes, const std::string& titulo_aparado,
             const EstadoGrao& grao, const PastaCorrida& pasta = {},
             std::vector<ColunaMotor> colunas_motor = {});
  Exportacao(const Exportacao&) = delete;
  Exportacao& operator=(const Exportacao&) = delete;

  /// Adds the destinations of the rows that the exports asked for need:
  /// the CSV, which reads the row alone, and after it the curve, which also
  /// reads the grain as the row comes and so must have the row when the
  /// loop hands it on; none when nothing is asked for.
  void adicionar_csv(ListaDestinos& destinos);
  void adicionar_curva(ListaDestinos& destinos);

  /// Closes the CSV file, after the history file; throws ErroES on failure.
  void fechar_csv();

  /// Writes <output folder>/<title>.eng and .rse when they are asked for. A curve
  /// the files cannot hold (no thrust above 0.0005 N, a thrust that is not a
  /// number, a loaded mass below 0) leaves both unwritten with a warning; a
  /// choice of points outside 0.5 % of the impulse or 1 % of the peak is
  /// written with a warning. Throws ErroES when a file cannot be written.
  void escrever_curva_motor(const Motor& motor, Avisos& avisos);

 private:
  OpcoesExportacao opcoes_;
  std::string titulo_;
  PastaCorrida pasta_;
  CurvaEmpuxo curva_;
  std::optional<DestinoCurva> destino_curva_;
  std::optional<Saida> csv_;
  std::optional<DestinoCsv> destino_csv_;
};

/// The output folder of `pasta` + trimmed title + ".eng" (and ".rse").
std::string caminho_eng(const std::string& titulo_aparado, const PastaCorrida& pasta = {});
std::string caminho_rse(const std::string& titulo_aparado, const PastaCorrida& pasta = {});

/// The motor data of the files, from the run's motor, the user's options
/// and the full history's curve.
MotorExportado motor_exportado(const OpcoesExportacao& opcoes, const Motor& motor,
                               const std::string& titulo_aparado, const CurvaEmpuxo& curva);
