// Any bytes as a recipe: the reader either returns parts that are
// fractions summing to 1, of ingredients of the table, or throws its one
// error type naming the recipe's origin; a recipe that reads is then solved
// at 20 bar and expanded to Ae/At 8, and the solve either converges to a
// state inside the records' range, with finite figures, or says it did not.
// Nothing crashes or hangs.
#include <cmath>
#include <cstdint>
#include <string>

#include "text/erro.h"
#include "thermochemistry/desempenho.h"
#include "thermochemistry/especies.h"
#include "thermochemistry/ingredientes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho > 4096) return 0;
  Receita r;
  try {
    r = ler_receita(std::string(reinterpret_cast<const char*>(dados), tamanho), "receita", 0);
  } catch (const ErroES& e) {
    if (e.arquivo != "receita") __builtin_trap();
    return 0;
  }
  double soma = 0;
  for (const ParcelaReceita& p : r.parcelas) {
    if (!(p.fracao >= 0 && p.fracao <= 1)) __builtin_trap();
    soma += p.fracao;
  }
  if (!(std::fabs(soma - 1) < 1e-9) || !(r.densidade > 0)) __builtin_trap();
  SistemaEquilibrio s;
  preparar_sistema(s, especies_embutidas(), r.elementos);
  Desempenho d;
  if (calcular_desempenho(s, 20e5, Expansao{false, 8.0}, d) != FalhaDesempenho::nenhuma) return 0;
  for (const EstadoTermo* e : {&d.camara, &d.garganta, &d.saida})
    if (!(e->T >= 150 && e->T <= 20000) || !std::isfinite(e->M) || !(e->gama_s > 0) ||
        !std::isfinite(e->a) || !(e->fracao_condensada >= 0 && e->fracao_condensada < 1))
      __builtin_trap();
  if (!std::isfinite(d.c_estrela) || !(d.c_estrela > 0) || !std::isfinite(d.Cf)) __builtin_trap();
  return 0;
}
