#include "text/lexico.h"

#include "text/numeros.h"

std::string_view sem_brancos_iniciais(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && branco(s[i])) ++i;
  return s.substr(i);
}

std::string_view sem_brancos(std::string_view s) {
  s = sem_brancos_iniciais(s);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view item_em(std::string_view s, std::size_t& i) {
  const std::size_t inicio = i;
  while (i < s.size() && !fim_de_item(s[i])) ++i;
  return s.substr(inicio, i - inicio);
}

std::string_view primeiro_item(std::string_view linha) {
  std::size_t i = 0;
  return item_em(linha, i);
}

std::string_view virgula_decimal(std::string_view s, std::size_t inicio, std::size_t fim) {
  std::size_t i = inicio;
  if (i < fim && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == fim) return {};
  for (; i < fim; ++i)
    if (!digito(s[i])) return {};
  if (fim + 1 >= s.size() || s[fim] != ',' || !digito(s[fim + 1])) return {};
  std::size_t ate = fim + 1;
  while (ate < s.size() && digito(s[ate])) ++ate;
  return s.substr(inicio, ate - inicio);
}

const char* falha_real(std::string_view item, double& valor) {
  bool fora = false;
  if (analisar_real(item, valor, fora)) return nullptr;
  return fora ? kRealForaDoAlcance : kRealIlegivel;
}

const char* falha_inteiro(std::string_view item, std::int32_t& valor) {
  bool fora = false;
  if (analisar_inteiro(item, valor, fora)) return nullptr;
  return fora ? kInteiroForaDoAlcance : kInteiroIlegivel;
}

NumeroComUnidade separar_unidade(std::string_view valor) {
  const std::size_t espaco = valor.find_first_of(" \t");
  if (espaco == std::string_view::npos) return {valor, {}};
  return {valor.substr(0, espaco), sem_brancos(valor.substr(espaco))};
}

bool fator_da_unidade(Grandeza grandeza, std::string_view unidade, double& fator) {
  const Unidade* u = unidade_de(grandeza, unidade);
  if (u == nullptr) return false;
  fator = u->fator;
  return true;
}

std::string falha_unidade(Grandeza grandeza) {
  return "unidade desconhecida para esta chave (aceitas: " + unidades_de(grandeza) + ")";
}
