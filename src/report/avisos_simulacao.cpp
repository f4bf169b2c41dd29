// The warnings read only the counters the time loop kept and the figures of
// the report.
#include "report/avisos_simulacao.h"

#include <cmath>
#include <cstdio>
#include <string>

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

}  // namespace

void avisos_da_simulacao(const Parametros& parametros, const TotaisSimulacao& totais,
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
    avisar(avisos, "a queima parou em max_passos = " + std::to_string(parametros.max_passos) +
                       " (t = " + numero(totais.tempo_fim_queima) +
                       " s) antes de o grao queimar por completo: impulso e tempo de queima"
                       " incompletos; aumente max_passos");
  }

  // A burn-out is followed by the tail-off down to 0.3 N (none for grain
  // type 4): a last row above it means max_passos cut the tail-off, or left
  // it no step, and the thrust curve ends in a cliff.
  if (fim == FimQueima::queimou && parametros.grao != 4 &&
      !(totais.empuxo_ultima_linha <= kEmpuxoFimDespressurizacao)) {
    avisar(avisos, "a despressurizacao parou em max_passos = " +
                       std::to_string(parametros.max_passos) + " (t = " +
                       numero(totais.tempo_final) + " s) com empuxo de " +
                       numero(totais.empuxo_ultima_linha) +
                       " N, antes de cair a 0.3 N: a curva de empuxo termina cortada e o impulso"
                       " esta incompleto; aumente max_passos");
  }

  const FigurasResultados f = figuras_resultados(parametros, totais);
  // The gas that left cannot outweigh the propellant loaded; when it does,
  // a dimension is most often in the wrong unit (a throat in mm, not m).
  if (parametros.grao >= 1 && parametros.grao <= 6 && f.massa_embarcada > 0 &&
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
  const bool com_massas = parametros.grao >= 1 && parametros.grao <= 6;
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
