#include "propellant/mistura_produtos.h"

double calor_especifico(const PropriedadesGas& gas) { return gas.k * gas.R / (gas.k - 1); }

PropriedadesGas mistura_produtos(const ParcelaProdutos* parcelas, std::size_t n) {
  double massa = 0, mR = 0, mcp = 0, mcpT = 0, mX = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ParcelaProdutos& p = parcelas[i];
    const double cp = calor_especifico(p.gas);
    massa += p.massa;
    mR += p.massa * p.gas.R;
    mcp += p.massa * cp;
    mcpT += p.massa * cp * p.gas.T_chama;
    mX += p.massa * p.gas.fracao_condensada;
  }
  PropriedadesGas g;
  g.R = mR / massa;
  g.T_chama = mcpT / mcp;
  g.k = mcp / (mcp - mR);
  g.fracao_condensada = mX / massa;
  return g;
}
