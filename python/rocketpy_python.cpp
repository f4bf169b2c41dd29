#include "rocketpy_python.h"

#include <string>

#include "input/motor.h"

py::dict argumentos_rocketpy(const CorridaPython& c, const py::array_t<double>& curva) {
  double d_externo = 0, d_alma = 0, comprimento = 0;
  int graos = 1;
  double d_saida = 0;
  const auto especificado = [&](const MotorEspecificado& p) {
    d_externo = p.d_externo;
    d_alma = p.d_alma;
    comprimento = p.comprimento;
    // The solid cylinders of entrada.txt.
    if (p.grao == 1 || p.grao == 4 || p.grao == 5) d_alma = 0;
  };
  const auto descrito = [&](const DescricaoMotor& m) {
    if (m.segmentos.empty()) throw py::value_error("rocketpy: o motor nao tem segmentos");
    const Segmento& s0 = m.segmentos[0];
    for (std::size_t i = 1; i < m.segmentos.size(); ++i) {
      const Segmento& s = m.segmentos[i];
      if (s.tipo != s0.tipo || s.d_externo != s0.d_externo || s.d_alma != s0.d_alma ||
          s.comprimento != s0.comprimento)
        throw py::value_error(
            "rocketpy: o segmento " + std::to_string(i + 1) +
            " difere do primeiro, e os graos de um SolidMotor do RocketPy sao uma geometria so");
    }
    if (motor_misto(m))
      throw py::value_error("rocketpy: os segmentos queimam propelentes diferentes, e os graos "
                            "de um SolidMotor do RocketPy sao de uma massa especifica so");
    d_externo = s0.d_externo;
    d_alma = s0.tipo == TipoSegmento::bates ? s0.d_alma : 0;
    comprimento = s0.comprimento;
    graos = static_cast<int>(m.segmentos.size());
    d_saida = m.bocal.d_saida;
  };
  conforme_motor(c.motor, especificado, descrito);
  const double garganta = d_garganta(c.motor);
  const double altura = comprimento * graos;
  py::dict d;
  d["thrust_source"] = curva;
  d["burn_time"] = curva.at(curva.shape(0) - 1, 0);
  d["grain_number"] = graos;
  d["grain_density"] = massa_especifica_do_motor(c.motor);
  d["grain_outer_radius"] = d_externo / 2;
  d["grain_initial_inner_radius"] = d_alma / 2;
  d["grain_initial_height"] = comprimento;
  d["grain_separation"] = 0.0;
  // The nozzle at the origin, the grains stacked from it towards the head
  // end with no gap: their centre of mass half the stack away.
  d["nozzle_position"] = 0.0;
  d["grains_center_of_mass_position"] = altura / 2;
  d["coordinate_system_orientation"] = "nozzle_to_combustion_chamber";
  d["throat_radius"] = garganta / 2;
  // Without an exit the flow expands ideally to p_atm; the exit is then
  // taken as the throat, the smallest a nozzle can be.
  d["nozzle_radius"] = (d_saida > 0 ? d_saida : garganta) / 2;
  return d;
}
