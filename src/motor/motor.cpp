#include "motor/motor.h"

#include <bit>
#include <cstdint>

const char* nome_modelo(ModeloCamara modelo) {
  return kNomesModelo[modelo == ModeloCamara::mistura ? 1 : 0].data();
}

bool modelo_do_nome(std::string_view nome, ModeloCamara& modelo) {
  for (std::size_t k = 0; k < kNomesModelo.size(); ++k) {
    if (kNomesModelo[k] != nome) continue;
    modelo = static_cast<ModeloCamara>(k);
    return true;
  }
  return false;
}

NumericosMotor numericos(const Motor& motor) {
  return conforme_motor(
      motor,
      [](const MotorEspecificado& m) {
        return NumericosMotor{m.dt, m.tol_passo, m.max_passos, m.max_iter,
                              m.tol, m.relax, m.ho, m.p_atm};
      },
      [](const DescricaoMotor& m) {
        return NumericosMotor{m.dt, m.tol_passo, m.max_passos, m.max_iter,
                              m.tol, m.relax, m.ho, m.p_atm};
      });
}

double& d_garganta(Motor& motor) {
  return conforme_motor(
      motor, [](MotorEspecificado& m) -> double& { return m.d_garganta; },
      [](DescricaoMotor& m) -> double& { return m.bocal.d_garganta; });
}

double d_garganta(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.d_garganta; },
      [](const DescricaoMotor& m) { return m.bocal.d_garganta; });
}

bool com_tabela(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.tab_pq == 1; },
      [](const DescricaoMotor&) { return false; });
}

std::int32_t tipo_de_grao(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.grao; },
      [](const DescricaoMotor&) { return std::int32_t{0}; });
}

double d_externo_do_motor(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.d_externo; },
      [](const DescricaoMotor& m) {
        double d = 0;
        for (const Segmento& s : m.segmentos)
          if (s.d_externo > d) d = s.d_externo;
        return d;
      });
}

double comprimento_do_motor(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.comprimento; },
      [](const DescricaoMotor& m) {
        double l = 0;
        for (const Segmento& s : m.segmentos) l += s.comprimento;
        return l;
      });
}

double massa_especifica_do_motor(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.rho_p; },
      [](const DescricaoMotor& m) { return m.propelente.rho; });
}

const std::string& titulo_do_motor(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) -> const std::string& { return m.titulo; },
      [](const DescricaoMotor& m) -> const std::string& { return m.titulo; });
}

const PropelenteMotor& propelente_do_segmento(const DescricaoMotor& m, const Segmento& s) {
  return s.propelente < 0 ? m.propelente : m.propelentes[static_cast<std::size_t>(s.propelente)];
}

namespace {

bool mesmos_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

bool mesmo_propelente(const PropelenteMotor& a, const PropelenteMotor& b) {
  if (a.embutido != b.embutido || !mesmos_bits(a.rho, b.rho) || a.faixas.size() != b.faixas.size())
    return false;
  if (a.embutido >= 0 &&
      !(mesmos_bits(a.a, b.a) && mesmos_bits(a.n, b.n) && mesmos_bits(a.Et, b.Et)))
    return false;
  for (std::size_t i = 0; i < a.faixas.size(); ++i) {
    const FaixaPropelente& f = a.faixas[i];
    const FaixaPropelente& g = b.faixas[i];
    if (!(mesmos_bits(f.p_min, g.p_min) && mesmos_bits(f.p_max, g.p_max) &&
          mesmos_bits(f.a, g.a) && mesmos_bits(f.n, g.n) && mesmos_bits(f.k, g.k) &&
          mesmos_bits(f.M, g.M) && mesmos_bits(f.T, g.T)))
      return false;
  }
  return true;
}

bool motor_misto(const DescricaoMotor& m) {
  for (const Segmento& s : m.segmentos)
    if (s.propelente >= 0 && !mesmo_propelente(propelente_do_segmento(m, s), m.propelente))
      return true;
  return false;
}

bool com_massa_embarcada(const Motor& motor) {
  return conforme_motor(
      motor, [](const MotorEspecificado& m) { return m.grao >= 1 && m.grao <= 6; },
      [](const DescricaoMotor&) { return true; });
}
