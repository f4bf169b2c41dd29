#include "run/execucao.h"

#include <optional>

#include "export/corrida_arquivos.h"
#include "export/motor_ric.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "text/avisos.h"

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao,
                      ModeloCamara modelo, const std::string& arquivo_motor) {
  // Read: the warnings about the values come before anything is written. A
  // described motor is checked as it is read, and refused on any value no
  // motor can have.
  Avisos avisos_entrada;
  std::optional<DescricaoMotor> motor;
  Parametros parametros;
  std::optional<TabelaPQ> tabela;
  if (arquivo_motor.empty()) {
    parametros = ler_parametros(kArquivoParametros, avisos_entrada);
    parametros.modelo = modelo;
    verificar_parametros(parametros, avisos_entrada);
    escrever_avisos(avisos_entrada);
    if (parametros.tab_pq == 1) tabela = ler_tabela_pq();
  } else {
    motor.emplace(ler_descricao_motor(arquivo_motor, &avisos_entrada));
    parametros = parametros_do_motor(*motor);
    parametros.modelo = modelo;
    escrever_avisos(avisos_entrada);
  }

  // Set up, open, burn, tail off, close, report; the run's own warnings
  // after everything else.
  Avisos avisos;
  escrever_corrida(parametros, tabela ? &*tabela : nullptr, exportacao, true, console, avisos);
  // After every file of the run, as the other motor files.
  if (exportacao.ric && motor) escrever_motor_ric(*motor, titulo_aparado(parametros), avisos);
  escrever_avisos(avisos);
}
