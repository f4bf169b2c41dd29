// The run's parameters: the 22 values of entrada.txt, read one per line in a
// fixed order. Nothing after a value on its line is read, so each value may be
// followed by a label for the human reader. No value is refused for its
// size; values a motor cannot have are told as warnings, and the run goes on
// with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Avisos;
struct DescricaoMotor;

/// The fields in the order of the file; an index into Parametros::linhas and
/// kNomesCampos.
enum CampoParametro : std::size_t {
  kCampoTitulo, kCampoDGarganta, kCampoDExterno, kCampoDAlma, kCampoComprimento,
  kCampoGrao, kCampoFreq, kCampoTaxaAtivacao, kCampoRhoP, kCampoA, kCampoN,
  kCampoPAtm, kCampoDt, kCampoMaxPassos, kCampoMaxIter, kCampoTol, kCampoRelax,
  kCampoHo, kCampoCd, kCampoEt, kCampoTabPq, kCampoProp,
  kNumeroCampos
};

/// The names the messages give the fields, in the order of the file.
inline constexpr std::array<std::string_view, kNumeroCampos> kNomesCampos = {
    "titulo", "d_garganta", "d_externo", "d_alma", "comprimento", "grao",
    "freq", "taxa_ativacao", "rho_p", "a", "n", "p_atm", "dt", "max_passos",
    "max_iter", "tol", "relax", "ho", "Cd", "Et", "tab_pq", "prop"};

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

/// The 22 values of entrada.txt, in the order of the file; SI units. After
/// reading only `a` and `n` change, by the burn-rate table lookups.
struct Parametros {
  std::string titulo;       ///< 128 characters, blank-padded on the right
  double d_garganta = 0;    ///< nozzle throat diameter, m
  double d_externo = 0;     ///< grain outer diameter, m
  double d_alma = 0;        ///< grain core diameter, m
  double comprimento = 0;   ///< grain length, m
  std::int32_t grao = 0;    ///< grain type, 1 to 6
  std::int32_t freq = 0;    ///< type 4: a frame every freq steps; <= 0 none
  double taxa_ativacao = 0; ///< type 4: speed of the activation front, m/s
  double rho_p = 0;         ///< propellant density, kg/m3
  double a = 0;             ///< burn-rate coefficient, m/s/Pa^n
  double n = 0;             ///< burn-rate exponent
  double p_atm = 0;         ///< ambient pressure, Pa
  double dt = 0;            ///< time step, s (the first one under tol_passo)
  /// Relative tolerance of the error-controlled step; 0: every step is dt.
  /// A described motor's own, or --passo's; never from entrada.txt.
  double tol_passo = 0;
  std::int32_t max_passos = 0;  ///< step limit, burn and tail-off together
  std::int32_t max_iter = 0;    ///< trial pressures per step
  double tol = 0;           ///< iteration tolerance, Pa (type 5: area threshold, m2)
  double relax = 0;         ///< relaxation factor of the iteration
  double ho = 0;            ///< first trial step, Pa
  double Cd = 0;            ///< nozzle discharge coefficient
  double Et = 0;            ///< flame-temperature efficiency
  std::int32_t tab_pq = 0;  ///< 1: a and n from tabela_pq.txt
  std::int32_t prop = 0;    ///< propellant 0 to 3
  /// From the command line (--modelo) or a sweep, never from entrada.txt.
  ModeloCamara modelo = ModeloCamara::gas;
  /// The motor of --motor, whose grains, propellant and nozzle replace the
  /// values above that they cover; null for the run of entrada.txt.
  const DescricaoMotor* motor = nullptr;
  /// The line of entrada.txt each field was read from, by CampoParametro;
  /// 0 for a field not read from a file.
  std::array<std::int32_t, kNumeroCampos> linhas{};
};

inline constexpr std::size_t kComprimentoTitulo = 128;
inline constexpr const char* kArquivoParametros = "entrada.txt";

/// Reads entrada.txt from the working directory (or the file named).
/// Throws ErroES naming the file, the line and the value on any failure,
/// and on a title that cannot name a file: one that holds a '/' or a control
/// byte once trimmed. A number written with a decimal comma ("0,010") is
/// read up to the comma, as always, and told in `avisos`.
Parametros ler_parametros(const std::string& caminho, Avisos& avisos);
/// The same, forgetting the warnings.
Parametros ler_parametros(const std::string& caminho = kArquivoParametros);

class LeitorValores;
/// The same from a reader already open (for text held in memory).
Parametros ler_parametros(LeitorValores& arquivo, Avisos& avisos);
Parametros ler_parametros(LeitorValores& arquivo);

/// Adds to `avisos` one line for every value a motor cannot have (a time
/// step, a dimension, a pressure, a density or a coefficient not above 0, a
/// core as wide as the grain, a relaxation factor outside (0, 1]) and for a
/// grain type or propellant the program does not know, saying what the run
/// does with it. Lines are named where `linhas` holds them.
void verificar_parametros(const Parametros& parametros, Avisos& avisos);

/// Throws ErroES (input) naming `arquivo` and `linha` when the title, once
/// trimmed, holds a '/' or a control byte (0x00 to 0x1F, 0x7F): it names
/// every output file. ler_parametros checks every title it reads.
void verificar_titulo(const std::string& titulo, const std::string& arquivo, int linha);

/// The title as it names the output files: leading blanks removed, trailing
/// blanks cut.
std::string titulo_aparado(const Parametros& parametros);

/// Whether grain type `grao` has a core that burns (the tubular grains 2, 3,
/// 4 and 6): for them a zero core is no grain.
bool grao_com_alma(std::int32_t grao);

/// The grain type's name in plain ASCII; "desconhecido" outside 1 to 6.
const char* nome_grao(std::int32_t grao);
