// One motor for Python: simulated in memory through the program's own set-up
// and phases, with every row kept in the columns and units of the history CSV
// and the figures of the report and of the thrust curve, nothing written; and,
// when asked, the run's files written into a folder by the program's own run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/colunas_motor.h"
#include "ballistics/simulacao.h"
#include "entrada_python.h"
#include "export/estatisticas.h"
#include "export/opcoes_exportacao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "report/resultados.h"

/// The history's columns (kColunasCsv), one value a row.
struct ColunasHistorico {
  std::vector<std::int64_t> i;
  std::array<std::vector<double>, 11> reais;  ///< t_s to dp_Pa, as reais_csv gives them
  std::vector<std::int64_t> iteracoes;
  std::vector<double> a;
  std::vector<double> n;
  /// A described motor's own columns (ballistics/colunas_motor), as the
  /// CSV names and converts them; none for entrada.txt's run.
  std::vector<ColunaMotor> nomes_motor;
  std::vector<std::vector<double>> motor;
};

/// A motor simulated in memory.
struct CorridaPython {
  Motor motor;                     ///< as given, with the model: what a write runs again
  std::optional<TabelaPQ> tabela;  ///< when tab_pq is 1
  TotaisSimulacao totais;
  FimQueima fim = FimQueima::sem_passos;
  ColunasHistorico historico;
  EstatisticasEmpuxo nfpa;  ///< of the thrust curve, every row, as the .eng states them
  std::string designacao;
  FigurasResultados figuras{};
  std::vector<std::string> avisos_entrada;  ///< of reading the motor and of its values
  std::vector<std::string> avisos;          ///< those, then the simulation's
};

/// The chamber model of that name, as --modelo takes it ("gas" or
/// "mistura"), checked by the program's parser; another is a ValueError with
/// its message.
ModeloCamara modelo_de_nome(const std::string& nome);

/// Simulates the motor, read and checked by the run's preparation
/// (preparar_corrida, whose warnings `motor.avisos` holds), under the model
/// its parameters carry. Touches no Python object, so that the caller may
/// let other Python threads run meanwhile; throws ErroES as the program
/// would.
CorridaPython simular_em_memoria(MotorLido motor, std::optional<TabelaPQ> tabela);

/// The exports of a write from the command-line options that ask for them
/// (--csv, --eng, --fabricante VALOR, ...), checked by the program's one
/// parser; a bad one is a ValueError with its message.
OpcoesExportacao opcoes_de_argumentos(const std::vector<std::string>& argumentos);

/// Runs `corrida`'s motor again, as the program does, into `pasta`/output/
/// (and `pasta`/temp/ for grain type 4), creating them when they are
/// missing (`pasta` itself must exist), the plotter started in `pasta`, the
/// working directory left alone: the same files, the same bytes, the same
/// rows as the simulation in memory. Returns the warnings that run would
/// print.
std::vector<std::string> escrever_em_pasta(const CorridaPython& corrida, const std::string& pasta,
                                           const OpcoesExportacao& exportacao, bool plotar);
