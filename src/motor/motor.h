// The motor as one value: what a run burns, whichever file described it. It
// is either the motor of entrada.txt (one of the six grain types, a built-in
// propellant or the burn-rate table, the ideal nozzle) or a described motor
// (a stack of segments, its propellants, a nozzle with or without an exit,
// the chamber), each with its numerics, and the chamber model of the run.
// The readers build it; the time loop, the sweep, the report, the exports,
// the calibration and the Python module read it, and nothing keeps a copy
// of one of its fields beside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "motor/porta_segmento.h"

/// How the chamber's gas-mass balance takes the burnt propellant.
enum class ModeloCamara : std::int32_t {
  /// Only the gas fraction (1 - X) of the burnt mass enters the chamber: the
  /// run as it always was.
  gas,
  /// The whole burnt mass enters it: the fits' R and T are already those of
  /// the whole mixture of products, condensed part included.
  mistura,
};

/// The models' names, by their value: what --modelo, a sweep's `modelo`
/// axis, its CSV and the report's echo say.
inline constexpr std::array<std::string_view, 2> kNomesModelo = {"gas", "mistura"};

/// "gas" or "mistura".
const char* nome_modelo(ModeloCamara modelo);

/// The model of that name; false for a name that is none.
bool modelo_do_nome(std::string_view nome, ModeloCamara& modelo);

/// The kind of a segment.
enum class TipoSegmento : std::int32_t {
  bates,        ///< a tube burning on its core, and on the ends not inhibited
  queima_topo,  ///< an end burner: a solid cylinder burning on its nozzle face
  // Ports of other shapes, burnt back on a map (the tube of haste_tubo and
  // the cone of conico in closed form); their dimensions in Segmento::porta.
  finocyl,       ///< a round core with fins
  estrela,       ///< a star
  lua,           ///< a round core off the axis (moon burner)
  fenda_c,       ///< a slot from the casing toward the axis (C grain)
  fenda_d,       ///< no propellant past a chord (D grain)
  cruz,          ///< two crossed slots (X core)
  haste_tubo,    ///< a tube with a rod burning on its outside inside its core
  personalizado, ///< the builder's polygons
  conico,        ///< a round core wider at one end than at the other (in closed form)
};

/// Which end faces of a BATES segment are inhibited (do not burn). The head
/// end is the one away from the nozzle.
enum class FacesInibidas : std::int32_t { nenhuma, cabeca, bocal, ambas };

/// One grain segment, SI units.
struct Segmento {
  TipoSegmento tipo = TipoSegmento::bates;
  double d_externo = 0;  ///< m
  double d_alma = 0;     ///< m; 0 for an end burner
  double comprimento = 0;  ///< m
  FacesInibidas inibidas = FacesInibidas::nenhuma;
  int linha = 0;  ///< where the segment was described, for the messages
  PortaSegmento porta;  ///< the shapes other than BATES and the end burner
  /// The segment's own propellant, an index into DescricaoMotor::propelentes;
  /// -1: the motor's.
  std::int32_t propelente = -1;
};

/// One pressure band of a propellant of the user's.
struct FaixaPropelente {
  double p_min = 0;  ///< Pa
  double p_max = 0;  ///< Pa
  double a = 0;      ///< m/(s Pa^n)
  double n = 0;
  double k = 0;      ///< ratio of specific heats
  double M = 0;      ///< molar mass of the products, condensed phase included, kg/kmol
  double T = 0;      ///< flame temperature, K
};

struct PropelenteMotor {
  /// -1 for a propellant of the user's; 0 to 3 for a built-in one, whose gas
  /// properties come from its fits and its burn rate from a and n below.
  std::int32_t embutido = -1;
  std::string nome;
  double rho = 0;  ///< kg/m3
  double a = 0;    ///< built-in only, m/(s Pa^n)
  double n = 0;    ///< built-in only
  double Et = 1;   ///< built-in only: flame-temperature efficiency
  std::vector<FaixaPropelente> faixas;  ///< user's only, in the order given
  /// User's only: the recipe ("KNO3 65, sorbitol 35") whose equilibrium at
  /// each band's pressure gave the bands' k, M and T; empty when the bands
  /// give them.
  std::string receita;
};

/// What the thrust of a step whose flow separates in the nozzle is.
enum class SeparacaoBocal : std::int32_t {
  nenhuma,      ///< the full over-expanded loss, the exit at its own pressure
  summerfield,  ///< the nozzle ends where the flow leaves the wall (0.4 p_atm)
};

struct BocalMotor {
  double d_garganta = 0;  ///< m
  double d_saida = 0;     ///< m; 0: no exit, the ideal expansion to p_atm
  double semiangulo = 0;  ///< divergence half-angle, degrees
  double comprimento_garganta = 0;  ///< m
  double eficiencia = 1;
  double Cd = 1;
  /// Whether the losses apply: the file gives the exit or any loss field (a
  /// .ric always does).
  bool com_perdas = false;
  /// The .ric's slagCoeff, (m Pa)/s, and erosionCoeff, m/(s Pa): the throat
  /// narrows by slag and widens by erosion during the burn; 0 for neither.
  double coef_escoria = 0;
  double coef_erosao = 0;
  SeparacaoBocal separacao = SeparacaoBocal::nenhuma;
};

/// Erosive burning: the core flow speeding the burning of each slice of a
/// BATES segment, by its mass flux.
enum class ModeloErosao : std::int32_t {
  nenhum,            ///< every slice at the propellant's rate
  mukunda_paul,      ///< Mukunda and Paul's universal relation (the gas viscosity)
  lenoir_robillard,  ///< Lenoir and Robillard's, with the user's alpha and beta
};

/// Most slices a segment is cut into.
inline constexpr std::int32_t kMaximoFatias = 1000;

struct ErosaoMotor {
  ModeloErosao modelo = ModeloErosao::nenhum;
  std::int32_t fatias = 20;   ///< slices along each segment, 1 to kMaximoFatias
  double viscosidade = 8e-5;  ///< Pa s, of the products (Mukunda-Paul)
  double alfa = 0;            ///< Lenoir-Robillard, SI (m^2.8 / (kg^0.8 s^0.2))
  double beta = 0;            ///< Lenoir-Robillard
  /// Multiplies the enhancement r/r0 - 1 of either relation (what a fit to a
  /// firing moves, --ajustar erosao); 1 as published.
  double coeficiente = 1;
};

/// Limits of the peer's motor files, told as warnings when passed.
struct LimitesMotor {
  double p_max = 0;           ///< Pa; 0: none
  double fluxo_massa_max = 0; ///< kg/(m2 s) through a core; 0: none
  double porta_garganta_min = 0;  ///< core area over throat area; 0: none
};

/// Where its reader found each key of a motor, by the name its check gives
/// it ("massa_especifica", "grao 2: d_alma", "faixa 1: k").
using LinhasMotor = std::map<std::string, int, std::less<>>;

struct DescricaoMotor {
  std::string arquivo;  ///< the path as given
  std::string titulo;   ///< the file's name without its folders and its extension
  bool de_ric = false;  ///< read from a .ric
  std::string versao_ric;  ///< the .ric's version, when de_ric
  std::vector<Segmento> segmentos;  ///< head end first
  PropelenteMotor propelente;  ///< the motor's: of every segment that names none
  /// The propellants that segments name as their own (Segmento::propelente),
  /// each with its name; empty when every segment burns the motor's.
  std::vector<PropelenteMotor> propelentes;
  BocalMotor bocal;
  /// The chamber's empty volume at ignition: the stated one, or the case
  /// (of the widest grain's diameter) beyond the grains, plus their cores.
  bool com_volume_livre = false;
  double volume_livre = 0;        ///< m3, when com_volume_livre
  bool com_comprimento_camara = false;
  double comprimento_camara = 0;  ///< m, the case's inner length, when stated
  LimitesMotor limites;
  /// What the reader met and this program does not model (a key it does
  /// not know, a setting away from the value it assumes), one warning each
  /// at the end of the run.
  std::vector<std::string> nao_modelado;
  /// Cells across a segment's diameter in the map of a shaped port.
  std::int32_t dimensao_mapa = kDimensaoMapa;
  /// A segment stops burning when no more than this much of its web is
  /// left, m (the .ric's burnoutWebThres); its sliver stays unburnt. 0:
  /// every segment burns to its end.
  double limiar_teia = 0;
  /// The burn ends, past the peak pressure, at a step whose thrust is at
  /// most this fraction of the largest so far (the .ric's
  /// burnoutThrustThres, a per cent); 0: when the grain is spent.
  double limiar_empuxo = 0;
  ErosaoMotor erosao;
  // Numerics and ambient.
  double dt = 0;
  /// Relative tolerance of the error-controlled step, whose first step is
  /// dt; 0: every step is dt.
  double tol_passo = 0;
  std::int32_t max_passos = 0;
  std::int32_t max_iter = 0;
  double tol = 0;
  double relax = 0;
  double ho = 0;
  double p_atm = 0;
  /// The lines of the keys as its reader found them, shared, not copied,
  /// by the cases of a sweep, whose check names them as the single run's
  /// does; null for a motor not read from a file.
  std::shared_ptr<const LinhasMotor> linhas;
};


/// Most segments a motor has: the motor file's `quantidade`, the .ric's
/// grains and a sweep's `segmentos` are held to it, so that a count is
/// refused before the segments are built.
inline constexpr std::int32_t kMaximoSegmentos = 1000;

/// The defaults of the numerics and the ambient, for a file that leaves
/// them out.
inline constexpr double kDtMotor = 5e-4;
/// A described motor's steps are error-controlled unless its file says
/// `tol_passo = 0`; --passo adaptativo gives entrada.txt the same.
inline constexpr double kTolPassoMotor = 1e-3;
inline constexpr std::int32_t kMaxPassosMotor = 1000000;
inline constexpr std::int32_t kMaxIterMotor = 200;
inline constexpr double kTolMotor = 1.0;
inline constexpr double kRelaxMotor = 0.3;
inline constexpr double kHoMotor = 1000.0;
inline constexpr double kPAtmMotor = 101325.0;

/// The 22 values of entrada.txt, SI units, in the order of the file.
struct ValoresEntrada {
  std::string titulo;       ///< 128 characters, blank-padded on the right
  double d_garganta = 0;    ///< nozzle throat diameter, m
  double d_externo = 0;     ///< grain outer diameter, m
  double d_alma = 0;        ///< grain core diameter, m
  double comprimento = 0;   ///< grain length, m
  std::int32_t grao = 0;    ///< grain type, 1 to 6 (others are warned about and run)
  std::int32_t freq = 0;    ///< type 4: a frame every freq steps; <= 0 none
  double taxa_ativacao = 0; ///< type 4: speed of the activation front, m/s
  double rho_p = 0;         ///< propellant density, kg/m3
  double a = 0;             ///< burn-rate coefficient, m/s/Pa^n
  double n = 0;             ///< burn-rate exponent
  double p_atm = 0;         ///< ambient pressure, Pa
  double dt = 0;            ///< time step, s (the first one under tol_passo)
  std::int32_t max_passos = 0;  ///< step limit, burn and tail-off together
  std::int32_t max_iter = 0;    ///< trial pressures per step
  double tol = 0;           ///< iteration tolerance, Pa (type 5: area threshold, m2)
  double relax = 0;         ///< relaxation factor of the iteration
  double ho = 0;            ///< first trial step, Pa
  double Cd = 0;            ///< nozzle discharge coefficient
  double Et = 0;            ///< flame-temperature efficiency
  std::int32_t tab_pq = 0;  ///< 1: a and n from tabela_pq.txt
  std::int32_t prop = 0;    ///< propellant 0 to 3 (others are warned about and run)
};

/// The motor of entrada.txt: its 22 values as read (a and n those of the
/// file, whatever the table gives the steps) and the step's tolerance,
/// which no file of it gives.
struct MotorEspecificado : ValoresEntrada {
  /// Relative tolerance of the error-controlled step (--passo); 0: every
  /// step is dt.
  double tol_passo = 0;
};

/// The motor a run burns. Which kind it is is the alternative `tipo` holds,
/// never a value of its fields: a grain type or a propellant number outside
/// the known ones is still the motor of entrada.txt.
struct Motor {
  std::variant<MotorEspecificado, DescricaoMotor> tipo;
  /// From the command line (--modelo) or a sweep, never from a motor's file.
  ModeloCamara modelo = ModeloCamara::gas;
};

/// The one place that asks which kind of motor a run burns: calls
/// `especificado(m)` for the motor of entrada.txt or `descrito(m)` for a
/// described one, and returns what it returns. Whatever differs between the
/// two kinds, in the loop, the sweep, the report and the exports, is chosen
/// here.
template <class Especificado, class Descrito>
decltype(auto) conforme_motor(const Motor& motor, Especificado&& especificado,
                              Descrito&& descrito) {
  if (const MotorEspecificado* e = std::get_if<MotorEspecificado>(&motor.tipo))
    return especificado(*e);
  return descrito(std::get<DescricaoMotor>(motor.tipo));
}
/// The same on a motor being edited (a sweep's case).
template <class Especificado, class Descrito>
decltype(auto) conforme_motor(Motor& motor, Especificado&& especificado, Descrito&& descrito) {
  if (MotorEspecificado* e = std::get_if<MotorEspecificado>(&motor.tipo))
    return especificado(*e);
  return descrito(std::get<DescricaoMotor>(motor.tipo));
}

/// The numerics and the ambient of either kind, as the loop reads them.
struct NumericosMotor {
  double dt;
  double tol_passo;
  std::int32_t max_passos;
  std::int32_t max_iter;
  double tol;
  double relax;
  double ho;
  double p_atm;
};
NumericosMotor numericos(const Motor& motor);

/// The motor's one throat diameter, m: the one every kind's run reads and
/// a sweep's target sets.
double& d_garganta(Motor& motor);
double d_garganta(const Motor& motor);

/// Whether the steps take a and n from the burn-rate table: entrada.txt's
/// tab_pq 1.
bool com_tabela(const Motor& motor);

/// The grain type of entrada.txt (1 to 6, or what it holds); 0 for a
/// described motor, whose grain is its segments.
std::int32_t tipo_de_grao(const Motor& motor);

/// The grain's outer diameter, m: entrada.txt's, or a described motor's
/// widest segment's; and its length, m: entrada.txt's, or the stack's.
double d_externo_do_motor(const Motor& motor);
double comprimento_do_motor(const Motor& motor);

/// The propellant's density, kg/m3: entrada.txt's rho_p, or a described
/// motor's own propellant's.
double massa_especifica_do_motor(const Motor& motor);

/// The title that names the run's files: entrada.txt's as read, a described
/// motor's from its file's name.
const std::string& titulo_do_motor(const Motor& motor);

/// The propellant a segment burns: its own or the motor's.
const PropelenteMotor& propelente_do_segmento(const DescricaoMotor& motor, const Segmento& s);

/// Whether two propellants burn alike: every field but the name (and the
/// recipe, whose bands carry what it gave) equal to the bit.
bool mesmo_propelente(const PropelenteMotor& a, const PropelenteMotor& b);

/// Whether the segments burn more than the motor's one propellant: some
/// segment's own propellant does not burn as the motor's does. A motor whose
/// segments name copies of its propellant is not mixed, and runs as one.
bool motor_misto(const DescricaoMotor& motor);

/// Whether the run knows the propellant it loaded (grain types 1 to 6 and
/// every described motor): the report and the warnings show the masses
/// only then.
bool com_massa_embarcada(const Motor& motor);
