// The chamber of a described motor whose segments burn different
// propellants. The segments are grouped by propellant (two that burn alike
// are one group); each group burns at its own propellant's rate at the
// chamber pressure and produces its own products. A step takes the gas of
// the chamber as the mixture (propellant/mistura_produtos) of what the
// groups produce at its start pressure over their areas at its start, and
// keeps it over the step, as a band's gas is kept; the mass balance of every
// trial sums each group's production at the trial's pressure.
#pragma once

#include <cstdint>
#include <vector>

#include "ballistics/bocal.h"
#include "grain/grao.h"
#include "grain/segmentos_mistos.h"
#include "input/motor.h"
#include "propellant/mistura_produtos.h"

/// One propellant of the stack and what it does in the current step.
struct GrupoPropelente {
  const PropelenteMotor* propelente = nullptr;
  double a = 0;  ///< at the step's start pressure, m/(s Pa^n)
  double n = 0;
  double r = 0;  ///< burn rate at the start pressure, m/s
  /// The share of the burnt mass produced into the chamber: 1 under the
  /// whole-mixture model, 1 - X (its products' condensed fraction) under
  /// the gas model.
  double producao = 1;
  PropriedadesGas gas;  ///< its products at the start pressure, T with Et
};

/// The groups of a mixed motor, sized once in the set-up.
struct EstadoMistura {
  std::vector<GrupoPropelente> grupos;
  std::vector<std::int32_t> grupo_do_segmento;
  std::vector<double> x;       ///< each group's burnt distance, m
  std::vector<double> Ab;      ///< each group's burning area, m2
  std::vector<double> fluxo;   ///< each group's rho r, kg/(m2 s)
  std::vector<ParcelaProdutos> parcelas;

  GruposSegmentos segmentos() const {
    return {grupo_do_segmento.data(), x.data(), grupos.size()};
  }
};

/// The groups of `motor` (the first segment's first) and their areas at
/// ignition; `grao` from preparar_segmentos.
void preparar_mistura(const DescricaoMotor& motor, EstadoGrao& grao, EstadoMistura& s);

/// Whether a pressure lies outside the bands of a group's propellant, and
/// whether every group it lies outside of it lies below.
struct FaixasMistura {
  bool fora = false;
  bool abaixo = false;
};

/// The step at start pressure p: each group's a, n, rate and gas, and the
/// chamber's gas, the mixture of the groups' burnt mass rho Ab r over the
/// areas the step starts from.
PropriedadesGas consultar_mistura(EstadoMistura& s, double p, bool mistura_inteira,
                                  FaixasMistura& faixas);

/// Burns each group back by its rate over dt: the new areas, grao's Ab, Vc
/// and x; returns the largest mass flux through a core.
double avancar_mistura(EstadoMistura& s, EstadoGrao& grao, const DescricaoMotor& motor,
                       double dt);

/// The burning residual of a mixed motor at the nozzle's pressure b.p:
///   [sum(producao rho Ab a P^n) - sum(Ab a P^n) P / (R T) - mdot] dt
///     - (Vc P - Vc_ant p_anterior) / (R T)
/// the sums over the groups, R and T the mixture's; the start's storage term
/// is (Vc - Vc_ant) P / (R T), as for one propellant. passo's rho_p, a, n
/// and Ab are not read.
double residuo_queima_misto(const EstadoBocal& b, const EstadoMistura& s,
                            const DadosPassoQueima& passo);
double residuo_queima_misto_inicial(const EstadoBocal& b, const EstadoMistura& s,
                                    const DadosPassoQueima& passo);
