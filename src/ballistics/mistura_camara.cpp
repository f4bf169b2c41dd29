#include "ballistics/mistura_camara.h"

#include "propellant/matematica.h"
#include "propellant/propelente_motor.h"

void preparar_mistura(const DescricaoMotor& m, EstadoGrao& grao, EstadoMistura& s) {
  s = EstadoMistura{};
  s.grupo_do_segmento.reserve(m.segmentos.size());
  for (const Segmento& seg : m.segmentos) {
    const PropelenteMotor& p = propelente_do_segmento(m, seg);
    std::int32_t k = -1;
    for (std::size_t j = 0; j < s.grupos.size() && k < 0; ++j)
      if (mesmo_propelente(*s.grupos[j].propelente, p)) k = static_cast<std::int32_t>(j);
    if (k < 0) {
      k = static_cast<std::int32_t>(s.grupos.size());
      GrupoPropelente g;
      g.propelente = &p;
      s.grupos.push_back(g);
    }
    s.grupo_do_segmento.push_back(k);
  }
  const std::size_t n = s.grupos.size();
  s.x.assign(n, 0);
  s.Ab.assign(n, 0);
  s.fluxo.assign(n, 0);
  s.parcelas.assign(n, ParcelaProdutos{});
  geometria_grupos(grao, m, s.segmentos(), s.fluxo.data(), s.Ab.data(), false);
}

PropriedadesGas consultar_mistura(EstadoMistura& s, double p, bool mistura_inteira,
                                  FaixasMistura& faixas) {
  faixas = FaixasMistura{.fora = false, .abaixo = true};
  for (std::size_t j = 0; j < s.grupos.size(); ++j) {
    GrupoPropelente& g = s.grupos[j];
    const PropelenteMotor& pr = *g.propelente;
    if (pr.embutido >= 0) {
      g.a = pr.a;
      g.n = pr.n;
      g.gas = propriedades_com_eficiencia(pr.embutido, p, pr.Et);
    } else {
      bool fora = false;
      const FaixaPropelente& f = faixa_na_pressao(pr, p, fora);
      if (fora) {
        faixas.fora = true;
        if (!abaixo_das_faixas(pr, p)) faixas.abaixo = false;
      }
      g.a = f.a;
      g.n = f.n;
      g.gas = propriedades_faixa(f, 1);
    }
    g.r = g.a * potencia(p, g.n);
    g.producao = mistura_inteira ? 1.0 : 1 - g.gas.fracao_condensada;
    s.fluxo[j] = pr.rho * g.r;
    // Weighted by the whole burnt mass: the products' R and X are per unit
    // of it, condensed part included.
    s.parcelas[j] = {.massa = s.fluxo[j] * s.Ab[j], .gas = g.gas};
  }
  if (!faixas.fora) faixas.abaixo = false;
  return mistura_produtos(s.parcelas.data(), s.parcelas.size());
}

double avancar_mistura(EstadoMistura& s, EstadoGrao& grao, const DescricaoMotor& motor,
                       double dt) {
  for (std::size_t j = 0; j < s.grupos.size(); ++j) s.x[j] = s.x[j] + s.grupos[j].r * dt;
  return geometria_grupos(grao, motor, s.segmentos(), s.fluxo.data(), s.Ab.data(), true);
}

namespace {

/// The groups' production into the chamber and the volume they free, per
/// second, at P.
struct ProducaoMistura {
  double massa = 0;   ///< kg/s
  double volume = 0;  ///< m3/s
};

void somar_grupo(const EstadoMistura& s, std::size_t j, double Pn, ProducaoMistura& t) {
  const GrupoPropelente& g = s.grupos[j];
  const double ar = s.Ab[j] * (g.a * Pn);
  t.massa += g.producao * g.propelente->rho * ar;
  t.volume += ar;
}

// The groups' powers two to a call, each with the bits of its own.
ProducaoMistura producao_em(const EstadoMistura& s, double P) {
  ProducaoMistura t;
  const std::size_t n = s.grupos.size();
  std::size_t j = 0;
  for (; j + 1 < n; j += 2) {
    const ParPotencias w = potencias(P, s.grupos[j].n, P, s.grupos[j + 1].n);
    somar_grupo(s, j, w.primeira, t);
    somar_grupo(s, j + 1, w.segunda, t);
  }
  if (j < n) somar_grupo(s, j, potencia(P, s.grupos[j].n), t);
  return t;
}

}  // namespace

double residuo_queima_misto(const EstadoBocal& b, const EstadoMistura& s,
                            const DadosPassoQueima& passo) {
  const double P = b.p;
  const double RT = b.gas.R * b.gas.T_chama;
  const ProducaoMistura t = producao_em(s, P);
  return (t.massa - t.volume * P / RT - b.fluxo_massa) * passo.dt -
         (passo.Vc * P - passo.Vc_ant * passo.p_anterior) / RT;
}

double residuo_queima_misto_inicial(const EstadoBocal& b, const EstadoMistura& s,
                                    const DadosPassoQueima& passo) {
  const double P = b.p;
  const double RT = b.gas.R * b.gas.T_chama;
  const ProducaoMistura t = producao_em(s, P);
  return (t.massa - t.volume * P / RT - b.fluxo_massa) * passo.dt -
         (passo.Vc - passo.Vc_ant) * P / RT;
}
