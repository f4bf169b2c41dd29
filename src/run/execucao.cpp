#include "run/execucao.h"

#include "export/motor_ric.h"
#include "run/corrida.h"
#include "run/preparacao_corrida.h"
#include "text/avisos.h"

void executar_corrida(Saida& console, const OpcoesExportacao& exportacao,
                      ModeloCamara modelo, const std::string& arquivo_motor,
                      const EscolhasMotor& escolhas) {
  // Read: the warnings about the values come before anything is written,
  // and before an error of the table that stops the run.
  PedidoCorrida pedido;
  pedido.arquivo_motor = arquivo_motor;
  pedido.modelo = modelo;
  pedido.escolhas = escolhas;
  Avisos avisos_entrada;
  CorridaPreparada preparada;
  try {
    preparada = preparar_corrida(pedido, avisos_entrada);
  } catch (...) {
    escrever_avisos(avisos_entrada);
    throw;
  }
  escrever_avisos(avisos_entrada);

  // Set up, open, burn, tail off, close, report; the run's own warnings
  // after everything else.
  Avisos avisos;
  const Motor& motor = preparada.motor;
  escrever_corrida(motor, preparada.tabela ? &*preparada.tabela : nullptr, exportacao, true,
                   console, avisos);
  // After every file of the run, as the other motor files (--ric asks a
  // described motor).
  if (exportacao.ric)
    conforme_motor(
        motor, [](const MotorEspecificado&) {},
        [&](const DescricaoMotor& d) { escrever_motor_ric(d, titulo_aparado(motor), avisos); });
  escrever_avisos(avisos);
}
