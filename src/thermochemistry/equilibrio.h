// Chemical equilibrium of a mixture of elements by minimising its Gibbs
// energy over gas and condensed species, with the element potentials as
// unknowns (the method of Gordon and McBride's NASA reports on chemical
// equilibrium): at a pressure and an enthalpy (the chamber) or a pressure
// and an entropy (the nozzle). Condensed species enter when they lower the
// Gibbs energy and leave when their amount falls to zero; a phase past its
// temperature range gives way to the next phase of the same compound, and
// at a melting point both phases stay, the temperature held at the melting
// point by their equal potentials. Species below a mole fraction of 1e-8
// stay in the system as trace species, out of the sums, and return when
// their potential calls them. A solve allocates nothing: preparar_sistema
// sizes every array once per mixture.
#pragma once

#include <array>
#include <vector>

#include "thermochemistry/termo.h"

/// R in J/(mol K), the value the records were fitted with.
constexpr double kR = 8.314510;

/// The elements of a mixture, per kilogram: the fixed inputs of every solve.
struct ElementosMistura {
  std::array<double, kNumElementos> b0{};  ///< mol of atoms of each element per kg
  double h0_R = 0;                         ///< enthalpy of the reactants / R, K mol/kg
};

/// The species that can form from a mixture's elements, the current state
/// (kept between solves, so that the nozzle starts from the chamber) and the
/// working arrays. REQUIRES: the records outlive it.
struct SistemaEquilibrio {
  int n_el = 0;                          ///< elements present
  std::array<int, kNumElementos> el{};   ///< element of each row
  std::array<double, kNumElementos> b0{};  ///< mol/kg of each row
  double h0_R = 0;
  std::vector<const EspecieTermo*> gas;
  std::vector<const EspecieTermo*> cond;  ///< every condensed phase
  std::vector<int> composto;  ///< compound of each phase: equal for equal formulas
  std::vector<double> a_gas;  ///< atoms, gas species by row: a_gas[j * n_el + i]
  std::vector<double> a_cond;

  // State.
  double T = 0;       ///< K
  double p = 0;       ///< Pa
  double ln_n = 0;    ///< log of the gas moles per kg
  std::vector<double> ln_nj;   ///< log of each gas species' mol/kg
  std::vector<double> nj;      ///< mol/kg, 0 for trace species
  std::vector<double> nc;      ///< condensed mol/kg, 0 when absent
  std::vector<char> ativa;     ///< condensed phase in the system
  bool iniciado = false;       ///< the state holds a converged solution

  // Per-solve work, sized once.
  std::vector<double> h_gas, s_gas, cp_gas, mu_gas, dln_nj;
  std::vector<double> h_cond, s_cond, cp_cond;
  std::vector<int> ativas;     ///< indexes of the active phases, in matrix order
  std::vector<int> fase_deixada;  ///< per compound: the phase last left, -1
  std::vector<double> matriz, rhs;
  std::array<double, kNumElementos> pi{};  ///< element potentials of the last step
  std::array<double, kNumElementos> b_atual{};  ///< mol/kg of each row in the state
  int iteracoes = 0;           ///< Newton iterations of the last solve
};

/// Builds the system of the species whose elements are all in the mixture.
/// Allocates; call once per mixture.
void preparar_sistema(SistemaEquilibrio& s, const std::vector<EspecieTermo>& especies,
                      const ElementosMistura& mistura);

/// The state and the derivatives of the converged equilibrium.
struct EstadoTermo {
  double T = 0;          ///< K
  double p = 0;          ///< Pa
  double n = 0;          ///< gas mol/kg
  double M = 0;          ///< mixture molar mass, g/mol: the mass over the gas moles
  double M_gas = 0;      ///< molar mass of the gas alone, g/mol
  double fracao_condensada = 0;  ///< mass fraction of condensed species
  double h = 0;          ///< J/kg
  double s = 0;          ///< J/(kg K)
  /// Equilibrium heat capacity, J/(kg K); infinite on a melting point (two
  /// phases of one compound present), where cp/cv is NaN, dlnV_dlnT
  /// infinite and gama_s the isothermal exponent -1/dlnV_dlnP.
  double cp = 0;
  double gama = 0;       ///< cp/cv
  double gama_s = 0;     ///< isentropic exponent, (dln p/dln rho)s
  double a = 0;          ///< speed of sound, m/s
  double dlnV_dlnT = 0;  ///< at constant pressure
  double dlnV_dlnP = 0;  ///< at constant temperature
  double rho = 0;        ///< gas density, kg/m3 (condensed volume neglected)
};

/// Equilibrium at pressure p (Pa) and the mixture's enthalpy. Returns false
/// when it does not converge (the state is then not a solution).
bool equilibrio_ph(SistemaEquilibrio& s, double p, EstadoTermo& estado);

/// Equilibrium at pressure p and entropy s_R (S/R, mol/kg), starting from
/// the system's current state.
bool equilibrio_ps(SistemaEquilibrio& s, double p, double s_R, EstadoTermo& estado);

/// Equilibrium at p and T (no energy equation), from the current state.
bool equilibrio_pt(SistemaEquilibrio& s, double p, double T, EstadoTermo& estado);

/// Mole fraction among all species, condensed ones included (the way the
/// tables of such programs give them), of gas species j and condensed phase c.
double fracao_molar_gas(const SistemaEquilibrio& s, int j);
double fracao_molar_condensada(const SistemaEquilibrio& s, int c);
