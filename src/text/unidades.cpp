#include "text/unidades.h"

namespace {

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto minuscula = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (std::size_t k = 0; k < a.size(); ++k)
    if (minuscula(a[k]) != minuscula(b[k])) return false;
  return true;
}

}  // namespace

const Unidade* unidade_de(Grandeza grandeza, std::string_view nome) {
  for (const Unidade& u : kUnidades)
    if (u.grandeza == grandeza && u.nome == nome) return &u;
  return nullptr;
}

const Unidade* unidade_sem_caixa(Grandeza grandeza, std::string_view nome) {
  for (const Unidade& u : kUnidades)
    if (u.grandeza == grandeza && igual_sem_caixa(u.nome, nome)) return &u;
  return nullptr;
}

bool unidade_de_comprimento_ou_pressao(std::string_view palavra) {
  for (const Unidade& u : kUnidades)
    if ((u.grandeza == Grandeza::comprimento || u.grandeza == Grandeza::pressao) &&
        !u.nome.empty() && igual_sem_caixa(u.nome, palavra))
      return true;
  return false;
}

std::string unidades_de(Grandeza grandeza) {
  std::string r;
  for (const Unidade& u : kUnidades) {
    if (u.grandeza != grandeza || u.nome.empty()) continue;
    if (!r.empty()) r += ", ";
    r += u.nome;
  }
  return r.empty() ? "nenhuma" : r;
}
