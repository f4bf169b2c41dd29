// motor_sim: one batch run of the internal ballistics of a solid-propellant
// motor, from entrada.txt in the working directory to the files of ./output/.
// It takes no arguments. Exit status: 0 at the normal end, 2 when an input
// file could not be read, 3 when an output file could not be created,
// written or closed, 4 when memory ran out (see text/erro.h).
#include <cstdio>
#include <new>

#include "platform/descritores.h"
#include "run/execucao.h"
#include "text/erro.h"
#include "text/saida.h"

int main() {
  garantir_descritores_padrao();
  Saida console = Saida::console();
  int codigo = kSaidaNormal;
  try {
    executar_corrida(console);
    console.fechar();
    return kSaidaNormal;
  } catch (const ErroES& e) {
    std::fprintf(stderr, "%s\n", e.what());
    codigo = e.codigo_saida();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "motor_sim: memoria insuficiente para a corrida\n");
    codigo = kSaidaErroMemoria;
  }
  return codigo;
}
