// A described motor's predicted curve beside a measured one: the run in
// memory, the two curves put on one time axis, and the figures a builder
// compares (the thrust's RMS difference, the impulse, the burn time, the peak
// thrust, the mean pressure between 20 and 80 % of the burn).
#pragma once

#include <vector>

#include "calibration/ensaio.h"
#include "input/motor.h"
#include "input/parametros.h"

/// Every row of one run (time, thrust, chamber pressure), after the start
/// at rest (0, 0 N, p_atm).
struct CurvaPrevista {
  std::vector<double> tempo;    ///< s
  std::vector<double> empuxo;   ///< N
  std::vector<double> pressao;  ///< Pa
};

/// Runs `motor` in memory under `modelo` into `curva` (emptied first; its
/// capacity is kept from run to run).
void prever_curva(const DescricaoMotor& motor, ModeloCamara modelo, CurvaPrevista& curva);

/// The thrust's first reach of this fraction of its peak marks the start of
/// a curve: a measured one whose first row is below it (recorded from
/// before the ignition) is shifted so that its start meets the predicted
/// one's; one whose first row is above it (the stand triggered on the
/// thrust) keeps its clock, the ignition at its zero.
inline constexpr double kFracaoInicio = 0.1;
/// The burn lasts while the thrust is above this fraction of its peak.
inline constexpr double kFracaoQueima = 0.05;

/// The time at which a curve's thrust first reaches `fracao` of its peak,
/// between the rows by linear interpolation (the first row's time when it
/// starts above).
double tempo_de_inicio(const std::vector<double>& tempo, const std::vector<double>& empuxo,
                       double fracao);

/// The value of a curve at time t by linear interpolation; `fora` outside it.
double interpolar(const std::vector<double>& tempo, const std::vector<double>& valor, double t,
                  double fora);

/// A curve's figures.
struct FigurasCurva {
  double impulso = 0;         ///< N s, trapezoids over every row
  double tempo_queima = 0;    ///< s, thrust above kFracaoQueima of its peak
  double empuxo_maximo = 0;   ///< N
  double empuxo_medio = 0;    ///< N, over the burn time
  /// Pa, the time average between 20 and 80 % of the burn time; 0 without pressure.
  double pressao_media = 0;
};
FigurasCurva figuras_curva(const std::vector<double>& tempo, const std::vector<double>& empuxo,
                           const std::vector<double>& pressao);

/// The measured curve against a prediction.
struct Comparacao {
  double deslocamento = 0;  ///< s added to the measured times
  double rms_empuxo = 0;    ///< RMS of the thrust difference over the mean measured thrust
  double rms_pressao = 0;   ///< the same for the pressure; 0 without it
  FigurasCurva medida;
  FigurasCurva prevista;
};

/// The differences at every measured row, the measured times shifted by
/// the starts' difference; past the predicted rows the thrust is 0 and the
/// pressure p_atm.
Comparacao comparar(const CurvaMedida& medida, const CurvaPrevista& prevista, double p_atm);

/// The residuals of a fit, one per measured row of the thrust and (when
/// measured) of the pressure, each over its curve's mean and over the
/// square root of the row count, so that each curve weighs as one and the
/// sum of their squares is the squares of the two RMS figures summed.
/// `residuos` is resized to the rows (twice with pressure).
void residuos_curva(const CurvaMedida& medida, const CurvaPrevista& prevista, double p_atm,
                    std::vector<double>& residuos);
