#include "input/descricao_motor.h"

#include "input/motor_arquivo.h"
#include "input/ric.h"

DescricaoMotor ler_descricao_motor(const std::string& caminho, Avisos* avisos) {
  return e_arquivo_ric(caminho) ? ler_ric_arquivo(caminho) : ler_motor_arquivo(caminho, avisos);
}
