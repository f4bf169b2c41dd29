#include "ballistics/saida_bocal.h"

#include <bit>
#include <cmath>

#include "propellant/constantes.h"
#include "propellant/matematica.h"

SaidaBocal saida_bocal(const BocalMotor& b, double d_garganta, double p_atm) {
  SaidaBocal s;
  s.p_atm = p_atm;
  s.com_saida = b.d_saida > 0;
  if (s.com_saida) {
    s.Ae = (kPi / 4) * b.d_saida * b.d_saida;
    s.razao_areas = (b.d_saida / d_garganta) * (b.d_saida / d_garganta);
  }
  s.separacao = b.separacao == SeparacaoBocal::summerfield;
  s.com_perdas = b.com_perdas;
  if (s.com_perdas) {
    const double alfa = b.semiangulo * (kPi / 180);
    const double divergencia = 0.5 * (1 + cosseno(alfa));
    s.fator_perdas = divergencia * perda_garganta(b.comprimento_garganta, d_garganta) *
                     b.eficiencia;
  }
  return s;
}

double perda_garganta(double Lt, double Dt) {
  const double razao = Lt / Dt;
  return razao > 0.45 ? 0.95 : 0.99 - 0.0333 * razao;
}

double razao_areas_do_mach(double M, double k) {
  const double expoente = (k + 1) / (2 * (k - 1));
  const double base = (2 / (k + 1)) * (1 + 0.5 * (k - 1) * M * M);
  return potencia(base, expoente) / M;
}

// Newton's method on A(M) - ratio inside a bracket [lo, hi] that holds the
// root (A grows with M past Mach 1): a step that leaves the bracket is
// replaced by its midpoint.
double mach_da_razao_areas(double razao, double k) {
  if (!(razao > 1)) return 1;
  double lo = 1, hi = 2;
  while (razao_areas_do_mach(hi, k) < razao && hi < 1e6) {
    lo = hi;
    hi *= 2;
  }
  double M = 0.5 * (lo + hi);
  for (int i = 0; i < 100; ++i) {
    const double A = razao_areas_do_mach(M, k);
    const double f = A - razao;
    if (f > 0) hi = M; else lo = M;
    const double derivada = A * (M * M - 1) / (M * (1 + 0.5 * (k - 1) * M * M));
    double proximo = M - f / derivada;
    if (!(proximo > lo && proximo < hi)) proximo = 0.5 * (lo + hi);
    const double passo = std::abs(proximo - M);
    M = proximo;
    if (passo <= 1e-13 * M) break;
  }
  return M;
}

DesempenhoBocal desempenho_com_saida(const EstadoBocal& bocal, double Ab, double At,
                                     double fluxo_anterior, const SaidaBocal& s,
                                     MemoriaSaida& memoria, double& pe) {
  DesempenhoBocal d = desempenho_bocal(bocal, Ab, At, fluxo_anterior);
  pe = s.p_atm;
  const double p = bocal.p;
  double F = d.empuxo;
  // Without an exit, or below the pressure that chokes the throat, the flow
  // leaves at p_atm: the ideal expansion as for the specified nozzle.
  if (s.com_saida && bocal.M >= 1) {
    const double k = bocal.gas.k;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(k);
    if (!memoria.guardado || memoria.k_bits != bits) {
      memoria.Me = mach_da_razao_areas(s.razao_areas, k);
      memoria.k_bits = bits;
      memoria.guardado = true;
    }
    const double Me = memoria.Me;
    const double D = 1 + 0.5 * (k - 1) * Me * Me;
    pe = p * potencia(D, -k / (k - 1));
    const double Ve = velocidade_ejecao(Me, k, bocal.gas.R, bocal.gas.T_chama);
    F = d.fluxo_massa * Ve + (pe - s.p_atm) * s.Ae;
    const double p_sep = kRazaoSeparacao * s.p_atm;
    if (s.separacao && pe < p_sep) F = empuxo_separado(d.fluxo_massa, p, p_sep, s.p_atm, At, bocal.gas);
  }
  // Far over-expanded, at the start and at the end, the relations give a
  // pull; the flow has separated there and pushes nothing.
  if (!(F > 0)) F = 0;
  if (s.com_perdas) {
    // The skin term 0.01 is a fit for choked nozzles; below choking it would
    // leave a thrust at p_atm and the tail-off would never end.
    const double Cf = F / (At * p);
    F = bocal.M >= 1 && F > 0 ? s.fator_perdas * (0.99 * Cf + 0.01) * At * p
                              : s.fator_perdas * F;
  }
  d.empuxo = F;
  d.cf = F / (At * p);
  d.velocidade_ejecao = F / d.fluxo_massa;
  if (!std::isfinite(d.velocidade_ejecao)) d.velocidade_ejecao = 0;
  d.impulso_especifico = F / (d.fluxo_massa * kGravidade);
  if (std::isnan(d.impulso_especifico)) d.impulso_especifico = 0;
  return d;
}

double empuxo_separado(double fluxo, double p, double p_sep, double p_atm, double At,
                       const PropriedadesGas& gas) {
  const double k = gas.k;
  // The Mach number of the isentropic expansion from p to p_sep.
  const double razao = potencia(p / p_sep, (k - 1) / k);
  double M = std::sqrt((2 / (k - 1)) * (razao - 1));
  double p_x = p_sep;
  if (!(M > 1)) {
    M = 1;
    p_x = p * potencia(base_fluxo_bloqueado(k), -k / (k - 1));
  }
  const double A_x = At * razao_areas_do_mach(M, k);
  const double V = velocidade_ejecao(M, k, gas.R, gas.T_chama);
  return fluxo * V + (p_x - p_atm) * A_x;
}
