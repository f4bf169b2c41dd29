#include "grain/segmentos_mistos.h"

#include "grain/segmentos.h"
#include "propellant/constantes.h"

double geometria_grupos(EstadoGrao& grao, const DescricaoMotor& m, const GruposSegmentos& g,
                        const double* fluxo_grupo, double* Ab_grupo, bool inicio) {
  if (inicio) grao.Vc_ant = grao.Vc;
  for (std::size_t k = 0; k < g.grupos; ++k) Ab_grupo[k] = 0;
  double Ab = 0, restante = 0, vazao = 0, fluxo = 0;
  const std::size_t n = m.segmentos.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Segmento& s = m.segmentos[i];
    const std::size_t grupo = static_cast<std::size_t>(g.grupo_do_segmento[i]);
    const double x = g.x[grupo];
    if (!grao.parada.empty() && !(x < grao.parada[i])) {
      restante += grao.sobra[i];
      continue;
    }
    const std::int32_t t = grao.porta_do_segmento[i];
    const GeometriaSegmento geo =
        t >= 0 ? geometria_na_tabela(s, grao.portas[static_cast<std::size_t>(t)], x)
               : geometria_segmento(s, x);
    Ab += geo.Ab;
    Ab_grupo[grupo] += geo.Ab;
    restante += geo.volume;
    // The mass that flows through this segment's port: all that the
    // segments from the head end to it produce.
    vazao += fluxo_grupo[grupo] * geo.Ab;
    if (!(geo.Ab > 0)) continue;
    double porta = geo.porta;
    if (t < 0 && s.tipo == TipoSegmento::bates) {
      const double ri = s.d_alma * 0.5 + x;
      porta = kPi * ri * ri;
    } else if (t < 0 && s.tipo != TipoSegmento::haste_tubo) {
      continue;  // an end burner has no port
    }
    if (vazao / porta > fluxo) fluxo = vazao / porta;
  }
  grao.Ab = Ab;
  grao.x = g.x[static_cast<std::size_t>(g.grupo_do_segmento[0])];
  grao.Vc = grao.V0 + (grao.volume_carregado - restante);
  return fluxo;
}
