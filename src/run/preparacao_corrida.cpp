#include "run/preparacao_corrida.h"

#include "input/descricao_motor.h"

CorridaPreparada preparar_corrida(const PedidoCorrida& pedido, Avisos& avisos) {
  CorridaPreparada c;
  if (!pedido.arquivo_motor.empty()) {
    Avisos lidos;
    DescricaoMotor motor = ler_descricao_motor(pedido.arquivo_motor, &lidos);
    for (std::string& a : lidos.linhas) avisos.linhas.push_back(std::move(a));
    aplicar_escolhas(motor, pedido.escolhas);
    c.motor = std::make_shared<const DescricaoMotor>(std::move(motor));
    c.parametros = parametros_do_motor(*c.motor);
    c.parametros.modelo = pedido.modelo;
  } else {
    if (pedido.parametros) {
      c.parametros = *pedido.parametros;
    } else {
      // The warnings of a file read whole: none of one that failed half-way.
      Avisos lidos;
      c.parametros = ler_parametros(pedido.arquivo_parametros, lidos);
      for (std::string& a : lidos.linhas) avisos.linhas.push_back(std::move(a));
    }
    c.parametros.modelo = pedido.modelo;
    if (pedido.escolhas.com_passo) {
      c.parametros.tol_passo = pedido.escolhas.tol_passo;
      if (c.parametros.tol_passo > 0 && c.parametros.grao == 4)
        avisar(avisos, "--passo: o grao tipo 4 (frente de ativacao) anda no passo fixo dt,"
                       " o das suas celulas");
    }
    verificar_parametros(c.parametros, avisos);
  }
  const bool usa_tabela = c.parametros.tab_pq == 1;
  if (pedido.ler_tabela) {
    c.tabela = pedido.ler_tabela(usa_tabela);
  } else if (usa_tabela) {
    c.tabela = ler_tabela_pq();
  }
  return c;
}
