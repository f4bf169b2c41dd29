#include "propellant/propelente_motor.h"

const FaixaPropelente& faixa_na_pressao(const PropelenteMotor& propelente, double p, bool& fora) {
  const FaixaPropelente* perto = &propelente.faixas.front();
  double distancia = -1;
  for (const FaixaPropelente& f : propelente.faixas) {
    if (p >= f.p_min && p <= f.p_max) {
      fora = false;
      return f;
    }
    const double d = p < f.p_min ? f.p_min - p : p - f.p_max;
    if (distancia < 0 || d < distancia) {
      distancia = d;
      perto = &f;
    }
  }
  fora = true;
  return *perto;
}

bool abaixo_das_faixas(const PropelenteMotor& propelente, double p) {
  for (const FaixaPropelente& f : propelente.faixas)
    if (!(p < f.p_min)) return false;
  return true;
}

PropriedadesGas propriedades_faixa(const FaixaPropelente& faixa, double Et) {
  PropriedadesGas g;
  g.k = faixa.k;
  g.R = kConstanteUniversalGases / faixa.M;
  g.T_chama = faixa.T * Et;
  g.fracao_condensada = 0;
  return g;
}
