#include "sweep/preparacao.h"

#include <algorithm>

#include "export/decimal.h"
#include "input/descricao_motor.h"
#include "sweep/caso.h"
#include "text/erro.h"
#include "text/numeros.h"

namespace {

/// Every axis must be a field of the motor swept: those of described motors
/// alone are unknown to the motor of entrada.txt, as they always were, and
/// those a described motor does not have (the grain type, the table) are
/// refused for it, as is a number of segments that is no stack.
void verificar_eixos(const Varredura& varredura, const std::string& arquivo, bool descrito) {
  for (const EixoVarredura& e : varredura.eixos) {
    const std::string nome(e.campo->nome);
    if (!descrito && e.campo->so_motor)
      throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, "", "campo ou diretiva desconhecida",
                   nome);
    if (descrito && !e.campo->vale_no_motor)
      throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, nome,
                   "nao varia num motor descrito (--motor)");
    if (nome == "segmentos")
      for (double v : e.valores)
        if (!(v >= 1 && v <= kMaximoSegmentos))
          throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, "segmentos",
                       "de 1 a " + std::to_string(kMaximoSegmentos) + " segmentos",
                       std::to_string(static_cast<long long>(v)));
    if (nome == "fatias")
      for (double v : e.valores)
        if (!(v >= 1 && v <= kMaximoFatias))
          throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, "fatias",
                       "de 1 a " + std::to_string(kMaximoFatias) + " fatias por segmento",
                       std::to_string(static_cast<long long>(v)));
    if (nome == "fracao_oxidante")
      for (double v : e.valores)
        if (!(v > 0 && v < 1))
          throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, nome,
                       "fracao de massa acima de 0 e abaixo de 1", real_em_texto(v));
    if (nome == "tol_passo")
      for (double v : e.valores)
        if (!(v >= 0 && v < 1))
          throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, nome,
                       "de 0 (o passo fixo dt) ate menos de 1", real_em_texto(v));
  }
}

/// The oxidiser's share varies only a propellant given by its recipe.
void conferir_receita(const Varredura& varredura, const DescricaoMotor& motor,
                      const std::string& arquivo) {
  for (const EixoVarredura& e : varredura.eixos)
    if (e.campo->nome == "fracao_oxidante" && motor.propelente.receita.empty())
      throw ErroES(ErroES::Tipo::entrada, arquivo, e.linha, "fracao_oxidante",
                   "o propelente do motor nao tem receita");
}

/// A peak at or below p_atm cannot be a target: the chamber starts there.
/// Most often a value in bar or MPa written as if it were Pa.
void conferir_alvo(const Varredura& varredura, const Motor& base, const std::string& arquivo) {
  if (!varredura.alvo) return;
  double p_atm = numericos(base).p_atm;
  for (const EixoVarredura& e : varredura.eixos)
    if (e.campo->nome == "p_atm") p_atm = *std::max_element(e.valores.begin(), e.valores.end());
  if (varredura.alvo->p_max > p_atm) return;
  std::string alvo, atm;
  acrescentar_decimal_curto(alvo, varredura.alvo->p_max);
  acrescentar_decimal_curto(atm, p_atm);
  throw ErroES(ErroES::Tipo::entrada, arquivo, varredura.alvo->linha, "alvo p_max",
               "o alvo nao passa de p_atm (" + atm +
                   " Pa), de onde a camara parte: os valores sao em Pa, sem unidade",
               alvo);
}

}  // namespace

VarreduraPreparada preparar_varredura(const PedidoVarredura& pedido, Avisos& avisos_entrada) {
  VarreduraPreparada v;
  v.varredura = pedido.texto ? ler_varredura(pedido.arquivo, *pedido.texto)
                             : ler_varredura(pedido.arquivo);
  const bool descrito = !pedido.arquivo_motor.empty() || pedido.descricao.has_value();
  verificar_eixos(v.varredura, pedido.arquivo, descrito);
  if (descrito) {
    DescricaoMotor motor;
    if (!pedido.arquivo_motor.empty()) {
      Avisos lidos;
      motor = ler_descricao_motor(pedido.arquivo_motor, &lidos);
      for (std::string& a : lidos.linhas) avisos_entrada.linhas.push_back(std::move(a));
    } else {
      verificar_motor(*pedido.descricao);
      motor = *pedido.descricao;
    }
    conferir_receita(v.varredura, motor, pedido.arquivo);
    v.base.tipo = std::move(motor);
  } else if (pedido.parametros) {
    v.base.tipo = motor_especificado(*pedido.parametros);
  } else {
    // The warnings of a file read whole: none of one that failed half-way.
    Avisos avisos;
    v.base.tipo = motor_especificado(ler_parametros(pedido.arquivo_parametros, avisos));
    for (std::string& a : avisos.linhas) avisos_entrada.linhas.push_back(std::move(a));
  }
  v.base.modelo = pedido.modelo;
  // --passo, into the motor, so that a described motor's identity beside the
  // rows carries it.
  if (pedido.tol_passo)
    conforme_motor(
        v.base, [&](MotorEspecificado& m) { m.tol_passo = *pedido.tol_passo; },
        [&](DescricaoMotor& m) { m.tol_passo = *pedido.tol_passo; });
  conferir_alvo(v.varredura, v.base, pedido.arquivo);
  bool usa_tabela = com_tabela(v.base);
  for (const EixoVarredura& e : v.varredura.eixos)
    if (e.campo->nome == "tab_pq")
      for (double valor : e.valores) usa_tabela = usa_tabela || valor == 1;
  if (pedido.ler_tabela) {
    v.tabela = pedido.ler_tabela(usa_tabela);
  } else if (usa_tabela) {
    v.tabela = ler_tabela_pq();
  }
  return v;
}
