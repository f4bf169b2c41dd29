// The grain: burning area and chamber free volume as the grain burns back, for
// the six grain types, and the burn-out test at the end of a step. Type 4, the
// activation-front grain, keeps one radius per cell along the core (frente.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grain/mapa_porta.h"
#include "input/parametros.h"
#include "motor/motor.h"
#include "platform/pastas.h"

class Saida;

/// State of the grain for the whole run: filled by preparar_grao, advanced
/// once per burning step by avancar_grao, frozen after burn-out.
struct EstadoGrao {
  double Re = 0;      ///< outer radius, m
  double Ri = 0;      ///< core radius, m
  double L = 0;       ///< grain length as read, m
  double At = 0;      ///< throat area, m2
  double V0 = 0;      ///< initial free volume (the core), m3
  double x_max = 0;   ///< burn-out distance of types 1 to 4 (and others), m
  double x = 0;       ///< burnt distance, m
  double Ab = 0;      ///< burning surface area, m2
  double Vc = 0;      ///< free volume after the current step's update, m3
  double Vc_ant = 0;  ///< free volume at the start of the current step, m3
  /// Described motors: the propellant volume loaded, m3.
  double volume_carregado = 0;
  /// Described motors: the largest ratio, over the cores, of the burning
  /// area from the head end to that core's end over the core's port area;
  /// rho r times it is the largest mass flux through a core.
  double razao_fluxo = 0;
  /// Described motors, per segment (head end first, sized in the set-up):
  /// the mass flux at its nozzle end over rho r, the burning area from the
  /// head end to there over its port area there (with erosive burning the
  /// flow's own sum over rho r0); and the burnt distance at which it burns
  /// out (or stops at the web threshold), m.
  std::vector<double> razao_segmentos;
  std::vector<double> fim_segmentos;
  /// Motors whose segments burn different propellants, per segment (sized
  /// in their set-up; empty otherwise): its burnt distance, m, and the mass
  /// flux at its nozzle end, kg/(m2 s).
  std::vector<double> x_segmentos;
  std::vector<double> fluxo_segmentos;
  /// With erosive burning, per segment: the largest mass flux over its
  /// slices over rho r0, and the largest rate of its slices over r0.
  std::vector<double> razao_maxima_segmentos;
  std::vector<double> fator_maximo_segmentos;
  /// Described motors: the tables of the shaped ports, one for each
  /// distinct shape, built in the set-up and only read by the steps.
  std::vector<TabelaPorta> portas;
  /// For each segment its table in `portas`; -1 for a closed form.
  std::vector<std::int32_t> porta_do_segmento;
  /// With a web threshold, each segment's burnt distance at which it stops
  /// and the propellant volume it leaves then, m and m3; empty without one.
  std::vector<double> parada;
  std::vector<double> sobra;
  /// Described motors with erosive burning: each BATES or shaped segment's
  /// slices, head end first, their burnt distance (m) and their rate over
  /// the propellant's at the last geometry; each segment's head and nozzle
  /// face burnt back (m). Allocated once in the set-up.
  std::vector<double> x_fatias;
  std::vector<double> fator_fatias;
  std::vector<double> x_faces;
  /// Scratch of a step: each slice's (Re0/1000)^-0.125 of Mukunda-Paul.
  std::vector<double> reynolds_fatias;

  // Activation front, grain type 4 only.
  std::int32_t ativacao = 0;   ///< number of cells N along the length
  double delta_grao = 0;       ///< cell length L / N, m
  /// Radius of the burning core over each cell; frente[k-1] is cell k.
  /// Allocated once in the set-up, updated in place.
  std::vector<double> frente;
  std::int32_t k_queimada = 0; ///< highest cell that burnt through; 0 none
  /// Every ds so far was >= 0, so the radii do not grow along k: cells 1 ..
  /// k_queimada sit at Re and the cells past Re form a run after them.
  bool frente_monotona = true;
  std::int32_t n_quadros = 0;  ///< frame files written so far
  /// A frame every freq steps: the motor's, or 0 for a run that writes no
  /// file (a sweep's case, the Python module).
  std::int32_t freq = 0;
  /// The folder the frame files go into (the run's temp folder).
  std::string pasta_quadros = kPastaTemp;
};

/// Set-up from the motor of entrada.txt. For type 4 also sets up the front
/// and prints "delta_grao = " and "ativacao = " on the console, and writes
/// its frames every freq steps only `com_quadros`; throws ErroES (memoria)
/// when the cell array cannot be allocated.
void preparar_grao(const MotorEspecificado& motor, EstadoGrao& grao, Saida& console,
                   bool com_quadros = true);

/// Outcome of one geometry update.
enum class AvancoGrao {
  queimando,
  frente_esgotada,  ///< type 4: no burning area left; the step ends at once
};

/// Start of burning step i (from 1): Vc_ant := Vc, x += r dt, new Ab and Vc.
/// For type 4 it may write frame file ./temp/NNNNN.txt (every freq steps).
AvancoGrao avancar_grao(EstadoGrao& grao, const MotorEspecificado& motor,
                        std::int32_t i, double r);

/// The same step by a burnt distance ds of its own (the error-controlled
/// step's r h), for every type but 4.
void avancar_grao_por(EstadoGrao& grao, const MotorEspecificado& motor, double ds);
/// The one update of both: step i by ds.
AvancoGrao avancar_grao_em(EstadoGrao& grao, const MotorEspecificado& motor, std::int32_t i,
                           double ds);

/// Mass of propellant loaded, kg, from the grain's dimensions and density;
/// 0 for a grain type outside 1 to 6.
double massa_embarcada(const Motor& motor);

/// End-of-step burn-out test, after the step's row: nullptr while the grain
/// burns on; once it has burnt out, the line the console shows for it,
/// "x > (Re-Ri)" or "x > L/2" for type 6 and "" (no line) for the others.
const char* fim_da_queima(const EstadoGrao& grao, std::int32_t tipo, double tol);

/// Whether burning step i of grain type 4 writes a frame file (every freq
/// steps), which the loop writes only after every row before it.
bool quadro_no_passo(const EstadoGrao& grao, std::int32_t i);
