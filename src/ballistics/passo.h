// The error-controlled step: the size of each time step chosen from an
// estimate of its local error in the chamber pressure and the burnt
// distance, so that a burn takes small steps where the pressure moves fast
// (the filling, a band change, a segment burning out, the tail-off) and
// large ones where it creeps. The step itself is the fixed step's (burn
// rate at the start pressure, end pressure solved implicitly); only its size
// changes. A step that crosses a segment's burn-out, a band's or a table
// row's bound, or the tail-off's end is cut so that it ends just past it.
#pragma once

#include <cstdint>
#include <vector>

/// The step never shrinks below dt / kDivisorPassoMinimo (a step that small
/// is taken whatever its estimate) nor grows above kMultiploPassoMaximo dt.
inline constexpr double kDivisorPassoMinimo = 64;
inline constexpr double kMultiploPassoMaximo = 200;
/// Below kMultiploPassoReferencia dt, a step's share of the burn time's
/// error is tol times that, not tol times the step.
inline constexpr double kMultiploPassoReferencia = 8;

/// A step grows at most by this factor over the last accepted one, and a
/// rejected step shrinks at least to this fraction of itself.
inline constexpr double kCrescimentoMaximoPasso = 2;
inline constexpr double kReducaoMaximaPasso = 0.2;

/// The controller's state over a run: the step to try next and what the
/// estimate of the next step needs from the last accepted one.
struct ControlePasso {
  double tol = 0;    ///< relative tolerance; 0: the fixed step dt
  double h_min = 0;  ///< s
  double h_max = 0;  ///< s
  double h_referencia = 0;  ///< s, see kMultiploPassoReferencia
  double h = 0;      ///< the step to try next, s
  /// (p1 - p0) / h of the last accepted step, Pa/s: 0 before the first, the
  /// chamber being at rest before ignition.
  double inclinacao = 0;
  double h_anterior = 0;  ///< the last accepted step, s
  /// The thrust (N) and mass flow (kg/s) of the last row, the start of the
  /// next row's trapezoid: 0 before the first, the motor at rest.
  double empuxo_anterior = 0;
  double fluxo_anterior = 0;
  /// The erosive slices' largest enhancement (r/r0 - 1) after the last
  /// accepted step; 0 without them.
  double aumento_erosivo = 0;
  std::int32_t rejeitados = 0;  ///< steps tried again smaller
};

/// The controller at the start of a run with step dt and tolerance tol.
ControlePasso controle_passo(double dt, double tol);

/// The end pressure of a step of h from p0 that the last step's slope
/// predicts, Pa.
double pressao_prevista(const ControlePasso& c, double h, double p0);

/// The rate a burning step of h burns back at, m/s: the mean of its start
/// rate r0 = a p0^n and the rate at the predicted end pressure (never below
/// p_min), so that the burnt distance over a long step is the trapezoid's
/// and its error that of the prediction.
double taxa_do_passo(const ControlePasso& c, double h, double p0, double r0, double n,
                     double p_min);

/// The local error of a step of h from p0 to p1, over its allowance (above 1
/// rejects it). The pressure's error is the implicit step's, h^2 p''/2, with
/// p'' from the slopes of this step and the last, relative to the larger of
/// the two pressures. A burning step adds the shift of the burn by its
/// distance's error, h |r1 - r_prev| / 2 with r = a P^n (the rate at p1
/// against the one at the predicted end pressure the step burnt back at),
/// n |p1 - p_prev| / 2 over p in relative terms (taken so, with no power
/// computed); the row's share of the impulse and the pressure integral is
/// the trapezoid's, whose error is the same curvature's. It is judged
/// against tol max(h, h_ref) (see kMultiploPassoReferencia).
/// `variacao_taxa` adds a change of the rate the pressure does not give, as
/// a fraction of the rate: the erosive slices' enhancement over the step.
double erro_do_passo(const ControlePasso& c, double h, double p0, double p1, bool queimando,
                     double n, double variacao_taxa = 0);

/// The step after one of h whose error ratio was `erro`: grown or shrunk by
/// 0.9 / sqrt(erro), within the growth and shrink limits and the step's
/// bounds. A NaN ratio shrinks the step the most.
double proximo_passo(const ControlePasso& c, double h, double erro);

/// Takes an accepted step of h from p0 to p1, with the thrust and mass flow
/// of its row, into the estimate of the next.
void aceitar_passo(ControlePasso& c, double h, double p0, double p1, double empuxo,
                   double fluxo);

/// A step of h that crosses a bound at the fraction `fracao` of itself
/// (0 to 1, by linear interpolation): 0 when the crossing is within h_min
/// of the step's end (the step is taken), else the shorter step that ends
/// h_min / 2 past the bound.
double passo_ate_fronteira(const ControlePasso& c, double h, double fracao);

/// What a rejected step restores: the grain's scalars are the caller's;
/// these hold the slices of erosive burning, sized once at the set-up.
struct CopiaFatias {
  std::vector<double> x_fatias;
  std::vector<double> fator_fatias;
  std::vector<double> x_faces;
};
