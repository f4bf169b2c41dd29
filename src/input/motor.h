// A motor as its builder describes it: a stack of grain segments, a
// propellant (one of the four built-in ones or the builder's own, by pressure
// bands), a nozzle with or without an exit, the chamber and the numerics. It
// comes from a motor file (motor_arquivo.h) or an openMotor .ric file
// (ric.h); both fill this one description, checked by verificar_motor, so
// that they give the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/parametros.h"
#include "input/porta_segmento.h"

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

/// The models of a described motor that the command line chooses over its
/// file's (--separacao, --erosao).
struct EscolhasMotor {
  bool com_separacao = false;
  SeparacaoBocal separacao = SeparacaoBocal::nenhuma;
  bool com_erosao = false;
  ModeloErosao erosao = ModeloErosao::nenhum;
  /// --passo: the tolerance of the error-controlled step, 0 for the fixed
  /// step; for entrada.txt as well.
  bool com_passo = false;
  double tol_passo = 0;
};

/// `motor` with the choices; throws ErroES naming the motor's file when
/// Lenoir-Robillard is chosen without its alfa and beta.
void aplicar_escolhas(DescricaoMotor& motor, const EscolhasMotor& escolhas);

const char* nome_erosao(ModeloErosao modelo);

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

/// Sets the numerics and the ambient to those defaults: what every reader
/// of a described motor starts from before the file states its own.
void por_numericos_padrao(DescricaoMotor& motor);

/// Checks what no motor can have (a dimension not above 0, a core as wide as
/// its grain, no grain or more than kMaximoSegmentos, no band or overlapping
/// bands, a band with a value not above 0, an exit narrower than the throat,
/// numerics out of range) and throws ErroES naming the file, the line (that
/// of the key in `linhas`, when given, else the segment's), the field and
/// the value.
void verificar_motor(const DescricaoMotor& motor, const LinhasMotor* linhas = nullptr);

/// The title from a path: the name without its folders and its last
/// extension.
std::string titulo_do_arquivo(const std::string& caminho);

/// The run's parameters for a described motor: the numerics and the ambient,
/// the throat, Cd, the density and, for a built-in propellant, a, n, Et and
/// its number (-1 for the user's). d_externo is the widest segment's,
/// comprimento the stack's, d_alma the first segment's core; grao is 0, the
/// segments being the motor's grain. `motor` points at the description,
/// which must outlive the run.
Parametros parametros_do_motor(const DescricaoMotor& motor);

/// The propellant a segment burns: its own or the motor's.
const PropelenteMotor& propelente_do_segmento(const DescricaoMotor& motor, const Segmento& s);

/// The prefix by which the checks and the reader's lines name the fields of
/// DescricaoMotor::propelentes[indice]: "propelente 2: " for the first, the
/// file's second [propelente].
std::string prefixo_propelente(std::size_t indice);

/// Whether two propellants burn alike: every field but the name (and the
/// recipe, whose bands carry what it gave) equal to the bit.
bool mesmo_propelente(const PropelenteMotor& a, const PropelenteMotor& b);

/// Whether the segments burn more than the motor's one propellant: some
/// segment's own propellant does not burn as the motor's does. A motor whose
/// segments name copies of its propellant is not mixed, and runs as one.
bool motor_misto(const DescricaoMotor& motor);

const char* nome_tipo_segmento(TipoSegmento tipo);
const char* nome_faces_inibidas(FacesInibidas faces);
const char* nome_separacao(SeparacaoBocal separacao);

/// The one place that asks which kind of motor a run burns: calls
/// `especificado()` for the motor of entrada.txt (one of the six grain
/// types, a built-in propellant or the table, the ideal nozzle) or
/// `descrito(motor)` for a described one, and returns what it returns.
/// Whatever differs between the two kinds, in the loop, the sweep, the
/// report and the exports, is chosen here.
template <class Especificado, class Descrito>
decltype(auto) conforme_motor(const Parametros& parametros, Especificado&& especificado,
                              Descrito&& descrito) {
  if (!parametros.motor) return especificado();
  return descrito(*parametros.motor);
}

/// Whether the run knows the propellant it loaded (grain types 1 to 6 and
/// every described motor): the report and the warnings show the masses
/// only then.
bool com_massa_embarcada(const Parametros& parametros);
