#include "sweep/campos.h"

#include <charconv>

#include "export/decimal.h"

namespace {

// In the order of entrada.txt.
const CampoVarredura kCampos[] = {
    {"d_garganta", &Parametros::d_garganta, nullptr},
    {"d_externo", &Parametros::d_externo, nullptr},
    {"d_alma", &Parametros::d_alma, nullptr},
    {"comprimento", &Parametros::comprimento, nullptr},
    {"grao", nullptr, &Parametros::grao},
    {"freq", nullptr, &Parametros::freq},
    {"taxa_ativacao", &Parametros::taxa_ativacao, nullptr},
    {"rho_p", &Parametros::rho_p, nullptr},
    {"a", &Parametros::a, nullptr},
    {"n", &Parametros::n, nullptr},
    {"p_atm", &Parametros::p_atm, nullptr},
    {"dt", &Parametros::dt, nullptr},
    {"max_passos", nullptr, &Parametros::max_passos},
    {"max_iter", nullptr, &Parametros::max_iter},
    {"tol", &Parametros::tol, nullptr},
    {"relax", &Parametros::relax, nullptr},
    {"ho", &Parametros::ho, nullptr},
    {"Cd", &Parametros::Cd, nullptr},
    {"Et", &Parametros::Et, nullptr},
    {"tab_pq", nullptr, &Parametros::tab_pq},
    {"prop", nullptr, &Parametros::prop},
    {"modelo", nullptr, nullptr, &Parametros::modelo},
};

}  // namespace

const CampoVarredura* campo_por_nome(std::string_view nome) {
  for (const CampoVarredura& c : kCampos)
    if (c.nome == nome) return &c;
  return nullptr;
}

int valor_do_nome(const CampoVarredura& campo, std::string_view nome) {
  if (!campo.modelo) return -1;
  for (std::size_t k = 0; k < std::size(kNomesModelo); ++k)
    if (kNomesModelo[k] == nome) return static_cast<int>(k);
  return -1;
}

void atribuir(const CampoVarredura& campo, Parametros& parametros, double valor) {
  if (campo.modelo) {
    parametros.*campo.modelo = static_cast<ModeloCamara>(static_cast<std::int32_t>(valor));
  } else if (campo.real) {
    parametros.*campo.real = valor;
  } else {
    parametros.*campo.inteiro = static_cast<std::int32_t>(valor);
  }
}

void anexar_valor(std::string& destino, const CampoVarredura& campo, double valor) {
  if (campo.modelo) {
    destino += kNomesModelo[static_cast<std::size_t>(valor)];
    return;
  }
  if (campo.real) {
    acrescentar_decimal_curto(destino, valor);
    return;
  }
  char texto[16];
  const auto r = std::to_chars(texto, texto + sizeof texto, static_cast<std::int32_t>(valor));
  destino.append(texto, r.ptr);
}
