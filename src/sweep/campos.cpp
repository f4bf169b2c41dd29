#include "sweep/campos.h"

#include <charconv>

#include "export/decimal.h"
#include "input/receita_motor.h"

namespace {

void externo(DescricaoMotor& m, double v) {
  for (Segmento& s : m.segmentos) s.d_externo = v;
}
void alma(DescricaoMotor& m, double v) {
  for (Segmento& s : m.segmentos) s.d_alma = v;
}
void comprimento(DescricaoMotor& m, double v) {
  for (Segmento& s : m.segmentos) s.comprimento = v;
}
void saida(DescricaoMotor& m, double v) {
  m.bocal.d_saida = v;
  m.bocal.com_perdas = true;
}
void massa_especifica(DescricaoMotor& m, double v) { m.propelente.rho = v; }
// The fields of entrada.txt that a described motor has: the case edits the
// motor's own, which the run reads, and not a copy beside it.
void garganta(DescricaoMotor& m, double v) { m.bocal.d_garganta = v; }
void p_atm(DescricaoMotor& m, double v) { m.p_atm = v; }
void dt(DescricaoMotor& m, double v) { m.dt = v; }
void max_passos(DescricaoMotor& m, double v) { m.max_passos = static_cast<std::int32_t>(v); }
void max_iter(DescricaoMotor& m, double v) { m.max_iter = static_cast<std::int32_t>(v); }
void tol(DescricaoMotor& m, double v) { m.tol = v; }
void relax(DescricaoMotor& m, double v) { m.relax = v; }
void ho(DescricaoMotor& m, double v) { m.ho = v; }
void tol_passo(DescricaoMotor& m, double v) { m.tol_passo = v; }
void Cd(DescricaoMotor& m, double v) { m.bocal.Cd = v; }
/// A shaped port's dimension, set on every segment at once (the types that
/// have no such dimension leave it unread).
template <double PortaSegmento::*campo>
void da_porta(DescricaoMotor& m, double v) {
  for (Segmento& s : m.segmentos) s.porta.*campo = v;
}
template <std::int32_t PortaSegmento::*campo>
void contagem_da_porta(DescricaoMotor& m, double v) {
  for (Segmento& s : m.segmentos) s.porta.*campo = static_cast<std::int32_t>(v);
}

/// N copies of the head-end segment; the reader and the case make sure N is
/// 1 or more.
void segmentos(DescricaoMotor& m, double v) {
  const Segmento primeiro = m.segmentos.front();
  m.segmentos.assign(static_cast<std::size_t>(v), primeiro);
}

/// Slices of each segment, for erosive burning; the reader makes
/// sure the values are from 1 to kMaximoFatias.
void fatias(DescricaoMotor& m, double v) { m.erosao.fatias = static_cast<std::int32_t>(v); }
/// The recipe's oxidiser share; the reader of the case checks the range and
/// the recipe and names the sweep file's line.
void fracao_oxidante(DescricaoMotor& m, double v) {
  mudar_fracao_oxidante(m.propelente, v, "varredura", 0);
}

// In the order of entrada.txt, then those of described motors alone.
const CampoVarredura kCampos[] = {
    {"d_garganta", &ValoresEntrada::d_garganta, nullptr, nullptr, garganta, false, false, true},
    {"d_externo", &ValoresEntrada::d_externo, nullptr, nullptr, externo, false, false, true},
    {"d_alma", &ValoresEntrada::d_alma, nullptr, nullptr, alma, false, false, true},
    {"comprimento", &ValoresEntrada::comprimento, nullptr, nullptr, comprimento, false, false, true},
    {"grao", nullptr, &ValoresEntrada::grao},
    {"freq", nullptr, &ValoresEntrada::freq},
    {"taxa_ativacao", &ValoresEntrada::taxa_ativacao, nullptr},
    {"rho_p", &ValoresEntrada::rho_p, nullptr},
    {"a", &ValoresEntrada::a, nullptr},
    {"n", &ValoresEntrada::n, nullptr},
    {"p_atm", &ValoresEntrada::p_atm, nullptr, nullptr, p_atm, false, false, true},
    {"dt", &ValoresEntrada::dt, nullptr, nullptr, dt, false, false, true},
    {"max_passos", nullptr, &ValoresEntrada::max_passos, nullptr, max_passos, false, false, true},
    {"max_iter", nullptr, &ValoresEntrada::max_iter, nullptr, max_iter, false, false, true},
    {"tol", &ValoresEntrada::tol, nullptr, nullptr, tol, false, false, true},
    {"relax", &ValoresEntrada::relax, nullptr, nullptr, relax, false, false, true},
    {"ho", &ValoresEntrada::ho, nullptr, nullptr, ho, false, false, true},
    {"Cd", &ValoresEntrada::Cd, nullptr, nullptr, Cd, false, false, true},
    {"Et", &ValoresEntrada::Et, nullptr},
    {"tab_pq", nullptr, &ValoresEntrada::tab_pq},
    {"prop", nullptr, &ValoresEntrada::prop},
    {"modelo", nullptr, nullptr, &Motor::modelo, nullptr, false, false, true},
    // The step's tolerance: a described motor's own, and for entrada.txt's
    // motor the one --passo gives it, which no line of its file holds.
    {"tol_passo", nullptr, nullptr, nullptr, tol_passo, false, true, true,
     &MotorEspecificado::tol_passo},
    {"segmentos", nullptr, nullptr, nullptr, segmentos, true, false, true},
    {"saida", nullptr, nullptr, nullptr, saida, true, true, true},
    {"massa_especifica", nullptr, nullptr, nullptr, massa_especifica, true, true, true},
    {"aletas", nullptr, nullptr, nullptr, contagem_da_porta<&PortaSegmento::aletas>, true, false,
     true},
    {"largura_aleta", nullptr, nullptr, nullptr, da_porta<&PortaSegmento::largura_aleta>, true,
     true, true},
    {"comprimento_aleta", nullptr, nullptr, nullptr,
     da_porta<&PortaSegmento::comprimento_aleta>, true, true, true},
    {"pontas", nullptr, nullptr, nullptr, contagem_da_porta<&PortaSegmento::pontas>, true, false,
     true},
    {"comprimento_ponta", nullptr, nullptr, nullptr,
     da_porta<&PortaSegmento::comprimento_ponta>, true, true, true},
    {"largura_ponta", nullptr, nullptr, nullptr, da_porta<&PortaSegmento::largura_ponta>, true,
     true, true},
    {"deslocamento_alma", nullptr, nullptr, nullptr,
     da_porta<&PortaSegmento::deslocamento_alma>, true, true, true},
    {"largura_fenda", nullptr, nullptr, nullptr, da_porta<&PortaSegmento::largura_fenda>, true,
     true, true},
    {"deslocamento_fenda", nullptr, nullptr, nullptr,
     da_porta<&PortaSegmento::deslocamento_fenda>, true, true, true},
    {"comprimento_fenda", nullptr, nullptr, nullptr,
     da_porta<&PortaSegmento::comprimento_fenda>, true, true, true},
    {"d_alma_cabeca", nullptr, nullptr, nullptr, da_porta<&PortaSegmento::d_alma_cabeca>, true,
     true, true},
    {"d_alma_bocal", nullptr, nullptr, nullptr, da_porta<&PortaSegmento::d_alma_bocal>, true, true,
     true},
    {"fatias", nullptr, nullptr, nullptr, fatias, true, false, true},
    {"fracao_oxidante", nullptr, nullptr, nullptr, fracao_oxidante, true, true, true},
};

}  // namespace

const CampoVarredura* campo_por_nome(std::string_view nome) {
  for (const CampoVarredura& c : kCampos)
    if (c.nome == nome) return &c;
  return nullptr;
}

int valor_do_nome(const CampoVarredura& campo, std::string_view nome) {
  ModeloCamara modelo;
  if (!campo.modelo || !modelo_do_nome(nome, modelo)) return -1;
  return static_cast<int>(modelo);
}

void atribuir_no_motor(const CampoVarredura& campo, DescricaoMotor& motor, double valor) {
  if (campo.no_motor) campo.no_motor(motor, valor);
}

void atribuir(const CampoVarredura& campo, Motor& motor, double valor) {
  if (campo.modelo) {
    motor.*campo.modelo = static_cast<ModeloCamara>(static_cast<std::int32_t>(valor));
    return;
  }
  conforme_motor(
      motor,
      [&](MotorEspecificado& m) {
        // Those of described motors alone are none of its fields.
        if (campo.so_motor) return;
        if (campo.do_especificado) {
          m.*campo.do_especificado = valor;
        } else if (campo.real) {
          m.*campo.real = valor;
        } else {
          m.*campo.inteiro = static_cast<std::int32_t>(valor);
        }
      },
      [&](DescricaoMotor& m) { atribuir_no_motor(campo, m, valor); });
}

void anexar_valor(std::string& destino, const CampoVarredura& campo, double valor) {
  if (campo.modelo) {
    destino += kNomesModelo[static_cast<std::size_t>(valor)];
    return;
  }
  if (campo_real(campo)) {
    acrescentar_decimal_curto(destino, valor);
    return;
  }
  char texto[16];
  const auto r = std::to_chars(texto, texto + sizeof texto, static_cast<std::int32_t>(valor));
  destino.append(texto, r.ptr);
}
