#include "run/simulacao_motor.h"

#include "text/registro.h"

void simular_motor(Parametros& parametros, const TabelaPQ* tabela, Simulacao& s,
                   AberturaLinhas& abertura, Saida& console) {
  preparar_grao(parametros, s.grao, console);
  DestinoLinhas& destino = abertura.abrir_linhas();
  s.camara = estado_inicial(parametros);
  s.totais = TotaisSimulacao{};
  if (tabela) {
    const ParametrosQueima q = consulta_tabela(*tabela, parametros.p_atm);
    parametros.a = q.a;
    parametros.n = q.n;
  }
  escrever_livre(console, {" ::: INCIANDO CALCULOS :::"});

  s.fim = simular_queima(parametros, tabela, s.grao, s.camara, s.totais, destino, console);
  escrever_livre(console, {" ::: DESPRESSURIZOU :::"});
  if (havera_despressurizacao(parametros, s.fim, s.camara))
    simular_despressurizacao(parametros, tabela, s.grao, s.camara, s.totais, destino);
}
