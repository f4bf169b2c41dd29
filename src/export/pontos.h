// The data points of the motor files, chosen from the rows of the time
// history: no point at t = 0 (the readers imply (0, 0)), times on a 10 us
// grid and at least 0.5 ms apart (the strictest reader rejects closer
// points), a thrust above 0.0005 N at every point but the last, whose thrust
// is 0. When the history has more rows than the file may hold, the points
// are chosen to keep the curve's shape: the first and last points, the peak,
// then, one at a time, the row farthest in thrust from the line through the
// points chosen so far, which takes the knees of the burn-out and the
// tail-off early.
#pragma once

#include <cstddef>
#include <vector>

#include "export/curva.h"

struct PontoEng {
  double t = 0;                ///< s, a whole number of 10 us
  double F = 0;                ///< N
  double volume_queimado = 0;  ///< m3, as in CurvaEmpuxo
};

/// Rows whose thrust is at or below this are not data points (the motor
/// starts from p_atm); it is half the last digit the files print.
inline constexpr double kEmpuxoMinimoPonto = 0.0005;
/// Least time between two points and before the first one, s.
inline constexpr double kIntervaloMinimoPontos = 0.0005;

/// Time of the history that the files count as 0, s: the row just before
/// the first thrust above kEmpuxoMinimoPonto, or 0 when the first row has
/// it. A motor whose chamber fills for a while at no thrust would otherwise
/// get a ramp from the implied (0, 0) that it never had; the rows before
/// are left out.
double inicio_da_curva(const CurvaEmpuxo& curva);

/// At most `max_pontos` (3 or more) points of the curve, their times counted
/// from inicio_da_curva, the last one at thrust 0: at the last row when its
/// thrust is exactly 0, else one step `dt` after it. Empty when no row's
/// thrust is finite and above kEmpuxoMinimoPonto 0.5 ms or more after the
/// start.
std::vector<PontoEng> pontos_eng(const CurvaEmpuxo& curva, double dt, std::size_t max_pontos);
