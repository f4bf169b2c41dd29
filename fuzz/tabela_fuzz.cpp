// Any bytes as tabela_pq.txt: a table of 1 to 10000 rows whose lookups return
// one of its rows, or the one error type.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "input/leitor.h"
#include "input/tabela_pq.h"
#include "text/erro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  try {
    // The constructor refuses a line beyond kMaximoLinha with the same error.
    LeitorValores f("tabela_pq.txt", std::string(reinterpret_cast<const char*>(dados), tamanho));
    TabelaPQ t = ler_tabela_pq(f);
    if (t.n_linhas < 1 || t.n_linhas > kMaximoLinhasTabela) __builtin_trap();
    const double pressoes[] = {0, 1e5, 3e6, -1, NAN, INFINITY};
    for (double p : pressoes) {
      ParametrosQueima q = consulta_tabela(t, p);
      bool achou = false;
      for (int j = 0; j < t.n_linhas; ++j)
        achou |= std::memcmp(&q.a, &t.a_tab[j], sizeof q.a) == 0;
      if (!achou) __builtin_trap();
    }
  } catch (const ErroES&) {
  }
  return 0;
}
