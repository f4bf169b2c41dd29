// One case of a sweep: the motor of entrada.txt with the case's values, run
// in memory (no time history, report, plot or frame file, no console line),
// its throat solved for the peak-pressure target when there is one, and the
// figures and alertas of its row. A case owns all of its state, so cases run
// side by side in threads; only the burn-rate table is shared, read-only.
#pragma once

#include <cstdint>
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

/// A described motor's case: `base` with the case's value of every axis that
/// is the motor's own (segments, their dimensions, the exit, the density).
/// Throws ErroES when the number of segments is not from 1 to
/// kMaximoSegmentos.
DescricaoMotor motor_do_caso(const DescricaoMotor& base, const Varredura& varredura,
                             std::int64_t caso);

/// The parameters of a described motor's case: those of `motor` (the case's,
/// from motor_do_caso, which must outlive them) under `base`'s model, with
/// the case's value of every other axis (the throat, the numerics).
Parametros parametros_do_caso_motor(const Parametros& base, const DescricaoMotor& motor,
                                    const Varredura& varredura, std::int64_t caso);

/// The whole case: the simulation, or the throat solve of the target, then
/// the limits.
ResultadoCaso executar_caso(const Parametros& parametros, const TabelaPQ* tabela,
                            const Varredura& varredura, TrabalhoCaso& trabalho);

/// The row of a case that could not run for want of memory (its front):
/// `sem_memoria` among its alertas, and the warnings the single run prints
/// before it stops so (those of its parameters).
ResultadoCaso caso_sem_memoria(const Parametros& parametros);

/// The interval of the throat solve for this case, m: the target's own, or
/// 1 % to 100 % of d_externo.
void intervalo_alvo(const AlvoPressao& alvo, const Parametros& parametros, double& de,
                    double& ate);
