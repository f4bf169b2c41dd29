#include "ballistics/garganta.h"

GargantaVariavel garganta_inicial(const BocalMotor& bocal, double d_garganta) {
  return {bocal.coef_escoria != 0 || bocal.coef_erosao != 0, d_garganta};
}

void avancar_garganta(GargantaVariavel& g, const BocalMotor& bocal, double p, double dt) {
  const double escoria = p > 0 ? bocal.coef_escoria / p : 0;
  const double erosao = p * bocal.coef_erosao;
  g.d = g.d + dt * (-2 * escoria + 2 * erosao);
}
