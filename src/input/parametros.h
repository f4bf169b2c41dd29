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

#include "motor/motor.h"

struct Avisos;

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

/// The line of entrada.txt each field was read from, by CampoParametro;
/// 0 for a field not read from a file.
using LinhasParametros = std::array<std::int32_t, kNumeroCampos>;

/// The record of entrada.txt: its 22 values as read, in the order of the
/// file, SI units, and where each was read. The run burns the motor built
/// from it (motor_da_entrada); the record keeps the lines its checks name.
struct Parametros : ValoresEntrada {
  LinhasParametros linhas{};
};

/// The motor of entrada.txt from its record, with the step's tolerance of
/// --passo (0: the fixed step).
MotorEspecificado motor_especificado(const Parametros& parametros, double tol_passo = 0);
/// The same as the motor a run burns, under the chamber model given.
Motor motor_da_entrada(const Parametros& parametros, ModeloCamara modelo = ModeloCamara::gas,
                       double tol_passo = 0);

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
/// does with it. Lines are named where `linhas` holds them (a sweep's case
/// has its base's). The one check of the single run and of a sweep's case.
void verificar_parametros(const MotorEspecificado& motor, const LinhasParametros& linhas,
                          Avisos& avisos);
/// The same on the record as read.
void verificar_parametros(const Parametros& parametros, Avisos& avisos);

/// Throws ErroES (input) naming `arquivo` and `linha` when the title, once
/// trimmed, holds a '/' or a control byte (0x00 to 0x1F, 0x7F): it names
/// every output file. ler_parametros checks every title it reads.
void verificar_titulo(const std::string& titulo, const std::string& arquivo, int linha);

/// The title as it names the output files: leading blanks removed, trailing
/// blanks cut.
std::string titulo_aparado(const std::string& titulo);
std::string titulo_aparado(const Parametros& parametros);
std::string titulo_aparado(const Motor& motor);

/// Whether grain type `grao` has a core that burns (the tubular grains 2, 3,
/// 4 and 6): for them a zero core is no grain.
bool grao_com_alma(std::int32_t grao);

/// The grain type's name in plain ASCII; "desconhecido" outside 1 to 6.
const char* nome_grao(std::int32_t grao);
