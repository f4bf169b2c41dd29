// One case of a sweep: the motor swept (that of entrada.txt, or a copy of a
// described motor) with the case's values, checked as its single run would
// check it, run in memory (no time history, report, plot or frame file, no
// console line), its throat solved for the peak-pressure target when there
// is one, and the figures and alertas of its row. A case owns all of its
// state, so cases run side by side in threads; only the burn-rate table is
// shared, read-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ballistics/simulacao.h"
#include "export/curva.h"
#include "export/estatisticas.h"
#include "input/motor.h"
#include "motor/motor.h"
#include "input/tabela_pq.h"
#include "report/resultados.h"
#include "sweep/arquivo_varredura.h"
#include "text/avisos.h"

/// The figures of one simulation, as its single run would give them.
struct FigurasCaso {
  double d_garganta = 0;   ///< m, the throat simulated
  TotaisSimulacao totais;  ///< those the report reads
  FimQueima fim = FimQueima::sem_passos;
  std::int64_t passos = 0;      ///< rows of the time history
  EstatisticasEmpuxo curva;     ///< NFPA figures of the thrust curve (the rows)
  double kn_inicial = 0;        ///< Kn of the first row; 0 with no row
  double kn_max = 0;            ///< highest Kn of the rows
  /// Highest mass flow of a row over the core area at the nozzle end, kg/(m2 s):
  /// pi (Ri + x)^2 for grain types 2, 3 and 6, the last cell of the front for
  /// type 4; 0 for the grains with no core (and with no row).
  double fluxo_massa_max = 0;
  /// The report's own figures: the loaded mass, the mean pressure, the two
  /// specific impulses.
  FigurasResultados relatorio{};
  std::int32_t avisos = 0;      ///< warnings the single run would print
};

struct ResultadoCaso {
  FigurasCaso figuras;
  std::string alertas;      ///< targets and limits not met, ';' between them
  std::int32_t simulacoes = 0;  ///< runs of the motor it took
  /// The case could not run: its activation front does not fit in memory
  /// even alone. Only the throat and the warnings of its parameters are set.
  bool sem_memoria = false;
  /// The case is a motor its single run refuses: the refusal as that run
  /// prints it (without "motor_sim: "), and nothing simulated; only the
  /// throat is set, and alertas says why. Empty for a case that ran.
  std::string recusa;
};

/// Scratch space a worker reuses from case to case (the thrust curve).
struct TrabalhoCaso {
  CurvaEmpuxo curva;
};

/// One simulation of `motor` in memory. `tabela` is null unless the motor
/// burns by the table (com_tabela).
FigurasCaso simular_caso(const Motor& motor, const TabelaPQ* tabela, TrabalhoCaso& trabalho);

/// The value of axis `eixo` in case `caso` (1 .. casos): the cases are every
/// combination in the order of the lines, the last axis varying fastest.
double valor_no_eixo(const Varredura& varredura, std::int64_t caso, std::size_t eixo);

/// The motor of one case: a copy of the motor swept, `base`, with the
/// case's value of every axis (valor_no_eixo): entrada.txt's fields, or a
/// described motor's (the segments and their dimensions, the exit, the
/// density, the throat, Cd, the numerics, the ambient), and the model.
Motor motor_do_caso(const Motor& base, const Varredura& varredura, std::int64_t caso);

/// The same motor with another throat: its one throat (d_garganta).
Motor com_garganta(const Motor& motor, double d_garganta);

/// Why the single run would refuse this motor, as it prints it (without
/// "motor_sim: "); "" when it would run it. The case goes through the single
/// run's check (verificar_motor_da_corrida): the motor of entrada.txt is
/// never refused (its values are warned about, into `avisos` when given); a
/// described motor is checked as its reader checks it. `celula` receives the
/// refusal in a form for the alertas cell of its row: no ',', ';' or line
/// end.
std::string recusa_do_caso(const Motor& motor, std::string& celula, Avisos* avisos = nullptr);

/// The whole case: the simulation, or the throat solve of the target, then
/// the limits.
ResultadoCaso executar_caso(const Motor& motor, const TabelaPQ* tabela,
                            const Varredura& varredura, TrabalhoCaso& trabalho);

/// The case as a sweep runs it: refused (recusa_do_caso) with nothing
/// simulated, or else executar_caso.
ResultadoCaso rodar_caso_verificado(const Motor& motor, const TabelaPQ* tabela,
                                    const Varredura& varredura, TrabalhoCaso& trabalho);

/// The row of a case that could not run for want of memory (its front):
/// `sem_memoria` among its alertas, and the warnings the single run prints
/// before it stops so (those of its parameters).
ResultadoCaso caso_sem_memoria(const Motor& motor);

/// The interval of the throat solve for this case, m: the target's own, or
/// 1 % to 100 % of d_externo; for a described motor, no wider than the
/// motor allows a throat: up to its exit, when it has one, and up to its
/// narrowest core.
void intervalo_alvo(const AlvoPressao& alvo, const Motor& motor, double& de, double& ate);
