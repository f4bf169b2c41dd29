// Set-up, per-step burn-back and burn-out test of the grain types. Every
// formula is written in the order of operations of its physical relation, with
// squares as products, so that the results are reproducible to the last bit.
#include "grain/grao.h"

#include "grain/frente.h"
#include "grain/segmentos.h"
#include "input/motor.h"
#include "propellant/constantes.h"
#include "text/saida.h"

// pi/4 is taken as kPi / 4 and multiplied from the left by each factor in
// turn: (kPi / 4) * d * d, never a folded constant or d * d first.

void preparar_grao(const MotorEspecificado& motor, EstadoGrao& grao, Saida& console,
                   bool com_quadros) {
  grao = EstadoGrao{};
  grao.freq = com_quadros ? motor.freq : 0;
  grao.Re = motor.d_externo * 0.5;
  grao.Ri = motor.d_alma * 0.5;
  grao.L = motor.comprimento;

  grao.At = (kPi / 4) * motor.d_garganta * motor.d_garganta;
  grao.V0 = (kPi / 4) * motor.d_alma * motor.d_alma * motor.comprimento;
  grao.Vc = grao.V0;
  grao.Ab = (kPi / 4) * motor.d_externo * motor.d_externo;
  grao.x = 0;

  switch (motor.grao) {
    case 2:
      grao.x_max = grao.Re - grao.Ri;
      break;
    case 3:
      grao.x_max = (motor.d_externo - motor.d_alma) * 0.25;
      break;
    default:
      grao.x_max = grao.L;
      break;
  }

  if (motor.grao == 4) preparar_frente(motor, grao, console);
}

AvancoGrao avancar_grao(EstadoGrao& grao, const MotorEspecificado& motor,
                        std::int32_t i, double r) {
  return avancar_grao_em(grao, motor, i, r * motor.dt);
}

void avancar_grao_por(EstadoGrao& grao, const MotorEspecificado& motor, double ds) {
  avancar_grao_em(grao, motor, 0, ds);
}

AvancoGrao avancar_grao_em(EstadoGrao& grao, const MotorEspecificado& motor, std::int32_t i,
                           double ds) {
  grao.Vc_ant = grao.Vc;
  grao.x = grao.x + ds;

  const double x = grao.x;
  const double Re = grao.Re;
  const double Ri = grao.Ri;
  const double L = grao.L;
  const double V0 = grao.V0;
  const double ri = Ri + x;     // current core radius
  const double re = Re - x;     // current outer radius
  const double l = L - 2 * x;   // current length when both end faces burn

  switch (motor.grao) {
    case 1:
      // The end face keeps its area; the grain only gets shorter.
      grao.Vc = V0 + x * grao.Ab;
      break;
    case 2:
      grao.Ab = 2 * kPi * L * ri;
      grao.Vc = V0 + kPi * L * (ri * ri - Ri * Ri);
      break;
    case 3:
      grao.Ab = 2 * kPi * (ri * l + re * l + re * re - ri * ri);
      grao.Vc = V0 + kPi * L * (Re * Re - re * re + ri * ri - Ri * Ri) +
                2 * kPi * x * (re * re - ri * ri);
      break;
    case 4:
      return avancar_frente(grao, i, ds);
    case 5:
      grao.Ab = 2 * kPi * (re * l + re * re);
      grao.Vc = V0 + kPi * L * (Re * Re - re * re) + 2 * kPi * x * re * re;
      break;
    case 6:
      // The free volume grows with the core alone, as for type 2.
      grao.Ab = 2 * kPi * (ri * l + Re * Re - ri * ri);
      grao.Vc = V0 + kPi * L * (ri * ri - Ri * Ri);
      break;
    default:
      break;
  }
  return AvancoGrao::queimando;
}

const char* fim_da_queima(const EstadoGrao& grao, std::int32_t tipo, double tol) {
  switch (tipo) {
    case 5:
      // tol doubles as an area threshold, m2.
      return tol > grao.Ab ? "" : nullptr;
    case 6:
      if (grao.x >= grao.Re - grao.Ri) return "x > (Re-Ri)";
      if (grao.x > grao.L * 0.5) return "x > L/2";
      return nullptr;
    default:
      return grao.x > grao.x_max ? "" : nullptr;
  }
}

bool quadro_no_passo(const EstadoGrao& grao, std::int32_t i) {
  return grao.freq > 0 && i % grao.freq == 0;
}

namespace {

// The two tube forms are equal in exact arithmetic but not always in the last
// bit, and the report prints sixteen digits, so each grain type keeps its own
// order of evaluation.
double massa_do_grao(const MotorEspecificado& p) {
  switch (p.grao) {
    case 1:
    case 5:
      return (kPi / 4) * p.d_externo * p.d_externo * p.comprimento * p.rho_p;
    case 2:
    case 3:
      return (kPi / 4) * p.comprimento * (p.d_externo * p.d_externo - p.d_alma * p.d_alma) *
             p.rho_p;
    case 4:
    case 6:
      return (kPi / 4) * (p.d_externo * p.d_externo - p.d_alma * p.d_alma) * p.comprimento *
             p.rho_p;
    default:
      return 0;
  }
}

}  // namespace

double massa_embarcada(const Motor& m) {
  return conforme_motor(
      m, [](const MotorEspecificado& e) { return massa_do_grao(e); },
      [](const DescricaoMotor& motor) {
        // Segments of several propellants at their own densities.
        if (motor_misto(motor)) return massa_segmentos(motor);
        return volume_segmentos(motor) * motor.propelente.rho;
      });
}

