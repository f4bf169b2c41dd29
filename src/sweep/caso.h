// One case of a sweep: the motor swept (that of entrada.txt, or a copy of a
// described motor) with the case's values, checked as its single run would
// check it, run in memory (no time history, report, plot or frame file, no
// console line), its throat solved for the peak-pressure target when there
// is one, and the figures and alertas of its row. A case owns all of its
// state, so cases run side by side in threads; only the burn-rate table is
// shared, read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ballistics/simulacao.h"
#include "export/curva.h"
#include "export/estatisticas.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "report/resultados.h"
#include "sweep/arquivo_varredura.h"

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

/// One simulation of `parametros` in memory. `tabela` is null unless
/// parametros.tab_pq is 1.
FigurasCaso simular_caso(const Parametros& parametros, const TabelaPQ* tabela,
                         TrabalhoCaso& trabalho);

/// The value of axis `eixo` in case `caso` (1 .. casos): the cases are every
/// combination in the order of the lines, the last axis varying fastest.
double valor_no_eixo(const Varredura& varredura, std::int64_t caso, std::size_t eixo);

/// The parameters of case `caso` (1 .. casos): `base` with the case's value
/// of every axis (valor_no_eixo).
Parametros parametros_do_caso(const Parametros& base, const Varredura& varredura,
                              std::int64_t caso);


/// The motor of one case: the parameters the time loop reads and, for a
/// described motor, the case's own copy of the description that they point
/// at (and that stays where it is when the case is moved).
struct MotorCaso {
  Parametros parametros;
  std::unique_ptr<DescricaoMotor> descricao;  ///< null for the motor of entrada.txt
};

/// Case `caso` of a sweep over `base`: for the motor of entrada.txt, `base`
/// with the case's value of every axis; for a described motor (base.motor),
/// a copy of it with the case's value of every axis it has (the segments
/// and their dimensions, the exit, the density, the throat, Cd, the
/// numerics, the ambient), and its parameters under `base`'s model or the
/// case's.
MotorCaso motor_do_caso(const Parametros& base, const Varredura& varredura, std::int64_t caso);

/// The same motor with another throat, in the parameters and in the
/// description alike.
MotorCaso com_garganta(const MotorCaso& motor, double d_garganta);

/// Why the single run would refuse this motor, as it prints it (without
/// "motor_sim: "); "" when it would run it. The motor of entrada.txt is never
/// refused (its values are warned about); a described motor is checked as
/// its reader checks it (verificar_motor). `celula` receives the refusal in
/// a form for the alertas cell of its row: no ',', ';' or line end.
std::string recusa_do_caso(const MotorCaso& motor, std::string& celula);

/// The whole case: the simulation, or the throat solve of the target, then
/// the limits.
ResultadoCaso executar_caso(const MotorCaso& motor, const TabelaPQ* tabela,
                            const Varredura& varredura, TrabalhoCaso& trabalho);

/// The case as a sweep runs it: refused (recusa_do_caso) with nothing
/// simulated, or else executar_caso.
ResultadoCaso rodar_caso_verificado(const MotorCaso& motor, const TabelaPQ* tabela,
                                    const Varredura& varredura, TrabalhoCaso& trabalho);

/// The row of a case that could not run for want of memory (its front):
/// `sem_memoria` among its alertas, and the warnings the single run prints
/// before it stops so (those of its parameters).
ResultadoCaso caso_sem_memoria(const Parametros& parametros);

/// The interval of the throat solve for this case, m: the target's own, or
/// 1 % to 100 % of d_externo; for a described motor, no wider than the
/// motor allows a throat: up to its exit, when it has one, and up to its
/// narrowest core.
void intervalo_alvo(const AlvoPressao& alvo, const MotorCaso& motor, double& de, double& ate);
