#include "input/porta_segmento.h"

#include "input/motor.h"

std::string texto_da_porta(const Segmento& s, std::string (*mm)(double)) {
  const PortaSegmento& p = s.porta;
  switch (s.tipo) {
    case TipoSegmento::finocyl:
      return ", alma " + mm(s.d_alma) + ", " + std::to_string(p.aletas) + " aletas" +
             (p.aletas_invertidas ? " invertidas " : " ") + mm(p.largura_aleta) + " x " +
             mm(p.comprimento_aleta);
    case TipoSegmento::estrela:
      return ", " + std::to_string(p.pontas) + " pontas de base " + mm(p.largura_ponta) +
             " e comprimento " + mm(p.comprimento_ponta);
    case TipoSegmento::lua:
      return ", alma " + mm(s.d_alma) + " deslocada " + mm(p.deslocamento_alma);
    case TipoSegmento::fenda_c:
      return ", fenda " + mm(p.largura_fenda) + " a " + mm(p.deslocamento_fenda) + " do eixo";
    case TipoSegmento::fenda_d: return ", corda a " + mm(p.deslocamento_fenda) + " do eixo";
    case TipoSegmento::cruz:
      return ", fendas " + mm(p.largura_fenda) + " x " + mm(p.comprimento_fenda);
    case TipoSegmento::haste_tubo:
      return ", alma " + mm(s.d_alma) + ", haste " + mm(p.d_haste) + " sobre suporte " +
             mm(p.d_suporte);
    case TipoSegmento::personalizado:
      return ", " + std::to_string(p.poligonos.size()) + " poligono(s)";
    case TipoSegmento::conico:
      return ", alma " + mm(p.d_alma_cabeca) + " na cabeca e " + mm(p.d_alma_bocal) + " no bocal";
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo: break;
  }
  return "";
}
