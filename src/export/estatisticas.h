// Figures of a thrust curve as motor certification states them (NFPA 1125):
// total impulse, burn time, average and peak thrust, and the motor
// designation built from them ("H127"). Pure functions of the points; they
// know nothing of the run or of any file format.
#pragma once

#include <cstddef>
#include <string>

/// NFPA 1125 figures of a thrust curve given as points after an implied
/// (0, 0). Times must not decrease; thrusts are in N.
struct EstatisticasEmpuxo {
  double impulso_total = 0;  ///< N s, trapezoid rule from the implied (0, 0)
  /// s, from where F first reaches 5 % of the peak to where it last falls to
  /// it, both by linear interpolation between points; 0 when the peak is not
  /// above 0.
  double tempo_queima = 0;
  double empuxo_medio = 0;   ///< N, impulse inside that window / its length; 0 with no window
  double empuxo_maximo = 0;  ///< N, the peak (0 when no point is above 0)
  double inicio_queima = 0;  ///< s, start of the window
  double fim_queima = 0;     ///< s, end of the window
};

EstatisticasEmpuxo estatisticas_empuxo(const double* tempo, const double* empuxo, std::size_t n);

/// NAR letter of the total impulse and the average thrust in whole newtons:
/// "H127", "1/2A3", ... See letra_impulso and empuxo_inteiro.
std::string designacao_motor(double impulso_total, double empuxo_medio);

/// NAR class letter. Each class holds the impulses above the previous bound
/// up to and including its own: 1/8A up to 0.3125 N s (zero, negative and
/// NaN impulses included), 1/4A up to 0.625, 1/2A up to 1.25, A up to 2.5,
/// then each letter doubling the bound before (B 5, ..., M 10240, N 20480,
/// O 40960, ...) through Z, which also holds every larger impulse.
std::string letra_impulso(double impulso_total);

/// The average thrust in whole newtons: rounded to the nearest, halves away
/// from zero (127.5 N gives "128"); 0 for an average that is negative, zero
/// or not finite.
std::string empuxo_inteiro(double empuxo_medio);
