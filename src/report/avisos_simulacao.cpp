// The warnings read only the counters the time loop kept and the figures of
// the report.
#include "report/avisos_simulacao.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "grain/segmentos.h"
#include "input/motor.h"
#include "propellant/constantes.h"
#include "report/resultados.h"

namespace {

/// Six significant digits: enough to find the step, short enough to read.
/// NaN and the infinities as the report shows them; the sign of a NaN means
/// nothing.
std::string numero(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.6g", v);
  return texto;
}

/// What only a described motor can tell: the flow separating in its nozzle
/// while it pushes, pressures outside every band of its propellant, and the
/// limits a .ric sets.
void avisos_do_motor(const DescricaoMotor& m, const TotaisSimulacao& t, Avisos& avisos) {
  // The filling and the tail-off of any nozzle with an exit separate, the
  // first steps already at a good part of the thrust; a separation above half
  // the peak thrust is the nozzle's own, over-expanded in the burn.
  // An exit so wide that every step's relations give a pull leaves no
  // thrust at all: the run is told as what it is, not as a motor with a
  // weak nozzle.
  if (t.passos_separados > 0 && !(t.empuxo_maximo > 0)) {
    const double razao = (m.bocal.d_saida / m.bocal.d_garganta) * (m.bocal.d_saida / m.bocal.d_garganta);
    avisar(avisos, "o bocal nao deu empuxo: impulso total 0 N s; a pressao na saida ficou abaixo de"
                   " 0.4 p_atm em " + std::to_string(t.passos_separados) +
                       " passo(s) da queima, com a razao de areas saida/garganta de " +
                       numero(razao) +
                       " (o escoamento se descola no bocal); reduza a saida");
  } else if (t.passos_separados > 0 && t.empuxo_maximo_separado > 0.5 * t.empuxo_maximo) {
    avisar(avisos, std::to_string(t.passos_separados) +
                       " passo(s) da queima com pressao na saida do bocal abaixo de 0.4 p_atm"
                       " (o escoamento se descola no bocal; " +
                       (m.bocal.separacao == SeparacaoBocal::summerfield
                            ? "o empuxo nesses passos e o do bocal cortado onde a pressao cai"
                              " a 0.4 p_atm"
                            : "o empuxo nesses passos nao e confiavel") +
                       "); o primeiro em t = " +
                       numero(t.tempo_primeiro_separado) + " s, empuxo ate " +
                       numero(t.empuxo_maximo_separado) + " N");
  }
  if (t.passos_erosivos > 0) {
    avisar(avisos, "queima erosiva (" +
                       std::string(m.erosao.modelo == ModeloErosao::mukunda_paul ? "Mukunda-Paul"
                                                                                 : "Lenoir-Robillard") +
                       ") em " + std::to_string(t.passos_erosivos) +
                       " passo(s) da queima; o maior aumento da taxa de uma fatia: " +
                       numero(100 * t.aumento_erosivo_maximo) + " %");
  }
  if (t.passos_queima_bissecados > 0) {
    avisar(avisos, std::to_string(t.passos_queima_bissecados) +
                       " passo(s) da queima sem convergencia da pressao resolvido(s) por"
                       " bissecao entre p_atm e uma pressao em que a vazao do bocal vence a"
                       " producao");
  }
  // The filling below the lowest band is told only when the pressure never
  // reached a band: then it is the whole run.
  const bool enchimento = !t.entrou_em_faixa && t.passos_abaixo_antes_das_faixas > 0;
  const std::int32_t fora = t.passos_fora_faixas + (enchimento ? t.passos_abaixo_antes_das_faixas : 0);
  if (fora > 0) {
    avisar(avisos, std::to_string(fora) +
                       " passo(s) com pressao fora de todas as faixas do propelente, tomados"
                       " com a faixa mais proxima; a primeira: " +
                       numero(enchimento ? t.pressao_primeira_abaixo : t.pressao_primeira_fora) +
                       " Pa");
  }
  const LimitesMotor& l = m.limites;
  if (l.p_max > 0 && t.pressao_maxima > l.p_max) {
    avisar(avisos, "a pressao maxima, " + numero(t.pressao_maxima) +
                       " Pa, passa do limite do arquivo do motor, " + numero(l.p_max) + " Pa");
  }
  if (l.fluxo_massa_max > 0 && t.fluxo_massa_maximo > l.fluxo_massa_max) {
    avisar(avisos, "o fluxo de massa maximo numa alma, " + numero(t.fluxo_massa_maximo) +
                       " kg/(m2 s), passa do limite do arquivo do motor, " +
                       numero(l.fluxo_massa_max) + " kg/(m2 s)");
  }
  for (const std::string& texto : m.nao_modelado) avisar(avisos, texto);
  if (l.porta_garganta_min > 0) {
    const double At = 0.25 * kPi * m.bocal.d_garganta * m.bocal.d_garganta;
    for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
      const Segmento& s = m.segmentos[i];
      if (s.tipo == TipoSegmento::queima_topo) continue;
      const double razao = area_porta_inicial(s) / At;
      if (razao < l.porta_garganta_min) {
        avisar(avisos, "a razao porta/garganta do grao " + std::to_string(i + 1) + ", " +
                           numero(razao) + ", fica abaixo do minimo do arquivo do motor, " +
                           numero(l.porta_garganta_min));
        break;
      }
    }
  } else {
    // A motor file sets no limit of its own: told as for entrada.txt, a
    // throat as wide as the narrowest core, where the core and not the
    // nozzle chokes the flow at the start, which the model does not know.
    for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
      const Segmento& s = m.segmentos[i];
      if (s.tipo != TipoSegmento::bates || s.d_alma > m.bocal.d_garganta) continue;
      avisar(avisos, "a garganta (" + numero(m.bocal.d_garganta) +
                         " m) nao e mais estreita que a alma do grao " + std::to_string(i + 1) +
                         " (" + numero(s.d_alma) +
                         " m): no inicio o escoamento se estrangula na alma, nao no bocal");
      break;
    }
  }
}

}  // namespace

void avisos_da_simulacao(const Motor& motor, const TotaisSimulacao& totais,
                         FimQueima fim, Avisos& avisos) {
  if (totais.passos_em_patm > 0) {
    avisar(avisos, std::to_string(totais.passos_em_patm) +
                       " passo(s) da queima sem convergencia da pressao (limite de iteracoes,"
                       " nenhuma tentativa ou tentativa que nao e numero) tomado(s) em p_atm,"
                       " com empuxo nulo; o primeiro: passo " +
                       std::to_string(totais.primeiro_passo_em_patm) + ", t = " +
                       numero(totais.tempo_primeiro_em_patm) + " s");
  }
  if (totais.passos_bissecados > 0) {
    avisar(avisos, std::to_string(totais.passos_bissecados) +
                       " passo(s) da despressurizacao sem convergencia da pressao resolvido(s)"
                       " por bissecao entre p_atm e a pressao do passo anterior");
  }
  if (fim == FimQueima::limite_passos) {
    avisar(avisos, "a queima parou em max_passos = " + std::to_string(numericos(motor).max_passos) +
                       " (t = " + numero(totais.tempo_fim_queima) +
                       " s) antes de o grao queimar por completo: impulso e tempo de queima"
                       " incompletos; aumente max_passos");
  }

  // A burn-out is followed by the tail-off down to 0.3 N (none for grain
  // type 4): a last row above it means max_passos cut the tail-off, or left
  // it no step, and the thrust curve ends in a cliff.
  if (fim == FimQueima::queimou && tipo_de_grao(motor) != 4 &&
      !(totais.empuxo_ultima_linha <= kEmpuxoFimDespressurizacao)) {
    avisar(avisos, "a despressurizacao parou em max_passos = " +
                       std::to_string(numericos(motor).max_passos) + " (t = " +
                       numero(totais.tempo_final) + " s) com empuxo de " +
                       numero(totais.empuxo_ultima_linha) +
                       " N, antes de cair a 0.3 N: a curva de empuxo termina cortada e o impulso"
                       " esta incompleto; aumente max_passos");
  }

  conforme_motor(
      motor, [](const MotorEspecificado&) {},
      [&](const DescricaoMotor& descrito) { avisos_do_motor(descrito, totais, avisos); });

  const FigurasResultados f = figuras_resultados(motor, totais);
  // The gas that left cannot outweigh the propellant loaded; when it does,
  // a dimension is most often in the wrong unit (a throat in mm, not m).
  if (tipo_de_grao(motor) >= 1 && tipo_de_grao(motor) <= 6 && f.massa_embarcada > 0 &&
      f.massa_ejetada > 1.01 * f.massa_embarcada) {
    avisar(avisos, "a massa de gas ejetada (" + numero(f.massa_ejetada) +
                       " kg) passa da massa de propelente embarcada (" +
                       numero(f.massa_embarcada) +
                       " kg) em mais de 1 %: a massa nao se conserva; em geral e uma medida na"
                       " unidade errada (em entrada.txt as medidas sao em m)");
  }
  struct Figura {
    const char* nome;
    double valor;
  };
  const Figura figuras[] = {
      {"Massa de gas ejetada (kg)", f.massa_ejetada},
      {"Massa total embarcada (kg)", f.massa_embarcada},
      {"Tempo de queima total (s)", f.tempo_queima},
      {"Tempo de despressurizacao (s)", f.tempo_despressurizacao},
      {"Empuxo medio (N)", f.empuxo_medio},
      {"Empuxo maximo (N)", f.empuxo_maximo},
      {"Impulso total (N.s)", f.impulso_total},
      {"Pressao media (bar)", f.pressao_media},
      {"Pressao maxima (bar)", f.pressao_maxima},
      {"Impulso especifico (s)", f.impulso_especifico},
      {"Velocidade de ejecao efetiva media (m/s)", f.velocidade_ejecao},
      {"Impulso especifico, massa embarcada (s)", f.impulso_especifico_real},
      {"Velocidade de ejecao efetiva media, massa embarcada (m/s)", f.velocidade_ejecao_real},
  };
  // The masses are printed only for grain types 1 to 6.
  const bool com_massas = com_massa_embarcada(motor);
  std::string lista;
  for (const Figura& figura : figuras) {
    if (!com_massas && (&figura == &figuras[0] || &figura == &figuras[1])) continue;
    if (std::isfinite(figura.valor)) continue;
    if (!lista.empty()) lista += "; ";
    lista += figura.nome;
    lista += " = ";
    lista += numero(figura.valor);
  }
  if (!lista.empty()) avisar(avisos, "o relatorio traz valores que nao sao numeros finitos: " + lista);
}
