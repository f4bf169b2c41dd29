#include "run/preparacao_corrida.h"

#include "input/descricao_motor.h"

CorridaPreparada preparar_corrida(const PedidoCorrida& pedido, Avisos& avisos) {
  CorridaPreparada c;
  c.motor.modelo = pedido.modelo;
  LinhasParametros linhas{};
  if (!pedido.arquivo_motor.empty()) {
    Avisos lidos;
    DescricaoMotor motor = ler_descricao_motor(pedido.arquivo_motor, &lidos);
    for (std::string& a : lidos.linhas) avisos.linhas.push_back(std::move(a));
    aplicar_escolhas(motor, pedido.escolhas);
    c.motor.tipo = std::move(motor);
  } else {
    Parametros parametros;
    if (pedido.parametros) {
      parametros = *pedido.parametros;
    } else {
      // The warnings of a file read whole: none of one that failed half-way.
      Avisos lidos;
      parametros = ler_parametros(pedido.arquivo_parametros, lidos);
      for (std::string& a : lidos.linhas) avisos.linhas.push_back(std::move(a));
    }
    const double tol_passo = pedido.escolhas.com_passo ? pedido.escolhas.tol_passo : 0;
    if (tol_passo > 0 && parametros.grao == 4)
      avisar(avisos, "--passo: o grao tipo 4 (frente de ativacao) anda no passo fixo dt,"
                     " o das suas celulas");
    c.motor.tipo = motor_especificado(parametros, tol_passo);
    linhas = parametros.linhas;
  }
  // The one check of a run's motor, that every case of a sweep goes
  // through too (a described motor's reader has made it already; the
  // choices of the command line leave it as it passed).
  verificar_motor_da_corrida(c.motor, linhas, avisos);
  const bool usa_tabela = com_tabela(c.motor);
  if (pedido.ler_tabela) {
    c.tabela = pedido.ler_tabela(usa_tabela);
  } else if (usa_tabela) {
    c.tabela = ler_tabela_pq();
  }
  return c;
}
