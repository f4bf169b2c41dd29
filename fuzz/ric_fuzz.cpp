// Any bytes as an openMotor .ric: either the one error type, with a
// one-line message (yaml-cpp's own included), or a motor of 1 to
// kMaximoSegmentos segments that its checks pass and whose run parameters
// can be built.
#include <cstdint>
#include <string>

#include "input/motor.h"
#include "input/ric.h"
#include "text/erro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  try {
    const DescricaoMotor m =
        ler_ric_texto("m.ric", std::string(reinterpret_cast<const char*>(dados), tamanho));
    if (m.segmentos.empty() || m.segmentos.size() > static_cast<std::size_t>(kMaximoSegmentos))
      __builtin_trap();
    const Motor motor{.tipo = m};
    if (!(d_garganta(motor) > 0) || !(d_externo_do_motor(motor) > 0) || !(m.bocal.d_saida > 0))
      __builtin_trap();
  } catch (const ErroES& e) {
    const std::string linha = e.what();
    if (linha.find('\n') != std::string::npos || linha.find('\x1b') != std::string::npos ||
        linha.size() > 2000)
      __builtin_trap();
  }
  return 0;
}
