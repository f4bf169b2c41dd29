// Any bytes as a sweep file: either the one error type, or a sweep whose case
// count is the product of its lists (1 to 10^7), whose integer fields hold
// whole numbers within 32 bits, and whose first and last cases can be built.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "input/parametros.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/caso.h"
#include "text/erro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  try {
    const Varredura v = ler_varredura(
        "v.txt", std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    if (v.casos < 1 || v.casos > kMaximoCasos) __builtin_trap();
    std::int64_t produto = 1;
    for (const EixoVarredura& e : v.eixos) {
      if (e.campo == nullptr || e.valores.empty()) __builtin_trap();
      produto *= static_cast<std::int64_t>(e.valores.size());
      if (produto > kMaximoCasos) __builtin_trap();
      if (e.campo->inteiro) {
        for (double x : e.valores) {
          if (!(x == std::trunc(x)) || x < std::numeric_limits<std::int32_t>::min() ||
              x > std::numeric_limits<std::int32_t>::max())
            __builtin_trap();
        }
      }
    }
    if (produto != v.casos) __builtin_trap();
    const Motor base{};
    (void)motor_do_caso(base, v, 1);
    (void)motor_do_caso(base, v, v.casos);
  } catch (const ErroES&) {
  }
  return 0;
}
