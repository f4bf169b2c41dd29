#include "input/receita_motor.h"

#include <cstdio>

#include "text/erro.h"
#include "thermochemistry/gas_da_receita.h"
#include "thermochemistry/ingredientes.h"

void gas_das_faixas(PropelenteMotor& propelente, const std::string& arquivo, int linha) {
  const Receita receita = ler_receita(propelente.receita, arquivo, linha);
  // Each band's gas is the equilibrium's at the middle of the band (not
  // below 2 atm): the band is constant in the time loop as it is when the
  // file gives k, M and T, and between 10 and 100 bar a sugar propellant's
  // T moves by 3 % only.
  for (FaixaPropelente& f : propelente.faixas) {
    const double meio = 0.5 * (f.p_min + f.p_max);
    const GasDaReceita g =
        gas_da_receita(receita, meio > 2 * 101325.0 ? meio : 2 * 101325.0, arquivo, linha);
    f.k = g.k;
    f.M = g.M;
    f.T = g.T;
  }
}

void mudar_fracao_oxidante(PropelenteMotor& propelente, double fracao, const std::string& arquivo,
                           int linha) {
  auto erro = [&](const char* motivo) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", fracao);
    throw ErroES(ErroES::Tipo::entrada, arquivo, linha, "fracao_oxidante", motivo, buf);
  };
  if (propelente.receita.empty()) erro("o propelente do motor nao tem receita");
  if (!(fracao > 0 && fracao < 1)) erro("fracao de massa acima de 0 e abaixo de 1");
  const Receita r = ler_receita(propelente.receita, arquivo, linha);
  double oxidantes = 0;
  for (const ParcelaReceita& p : r.parcelas)
    if (p.ingrediente->oxidante) oxidantes += p.fracao;
  if (!(oxidantes < 1)) erro("a receita so tem oxidantes");
  std::string texto;
  char buf[96];
  for (const ParcelaReceita& p : r.parcelas) {
    const double nova = p.ingrediente->oxidante ? p.fracao / oxidantes * fracao
                                                : p.fracao / (1 - oxidantes) * (1 - fracao);
    std::snprintf(buf, sizeof buf, "%s%s %.17g", texto.empty() ? "" : ", ", p.ingrediente->nome,
                  nova);
    texto += buf;
  }
  propelente.receita = texto;
  gas_das_faixas(propelente, arquivo, linha);
}
