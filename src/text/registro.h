// Rendering of the records that the program writes: formatted records that
// follow a description (a constant array of items, exact to the column) and
// free records (one blank, then the values in their default fields). Every
// record ends with CR LF; texts are copied byte for byte.
//
//   constexpr ItemRegistro kLinha[] = {inteiro(8), sci(15, 4), texto(" = x")};
//   escrever_registro(saida, kLinha, {i, t});
//
// A description is processed from left to right; group(n) ... fim_grupo()
// repeats its items n times. Processing stops at the first value item for
// which no value is left, after carrying out the items before it; then the
// record ends. Rendering allocates nothing once the buffer has grown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class Saida;

struct ItemRegistro {
  enum class Tipo : std::uint8_t {
    inteiro,     ///< int(w): integer right-aligned in w columns
    sci,         ///< sci(w,d): d.ddddE+xx, d digits after the point
    dfrac,       ///< dfrac(w,d): 0.ddddD+xx, d significant digits
    texto,       ///< a text value, all its characters
    literal,     ///< the text held in `literal`
    col,         ///< move to column `largura` (1-based)
    skip,        ///< move `largura` columns to the right
    nova_linha,  ///< end the record, start the next
    grupo,       ///< repeat the items up to the matching fim_grupo `largura` times
    fim_grupo,
  };
  Tipo tipo;
  int largura = 0;
  int decimais = 0;
  std::string_view literal = {};
};

constexpr ItemRegistro inteiro(int w) { return {ItemRegistro::Tipo::inteiro, w, 0, {}}; }
constexpr ItemRegistro sci(int w, int d) { return {ItemRegistro::Tipo::sci, w, d, {}}; }
constexpr ItemRegistro dfrac(int w, int d) { return {ItemRegistro::Tipo::dfrac, w, d, {}}; }
/// A text value.
constexpr ItemRegistro texto() { return {ItemRegistro::Tipo::texto, 0, 0, {}}; }
/// A literal written into the description.
constexpr ItemRegistro texto(std::string_view s) { return {ItemRegistro::Tipo::literal, 0, 0, s}; }
constexpr ItemRegistro col(int c) { return {ItemRegistro::Tipo::col, c, 0, {}}; }
constexpr ItemRegistro skip(int n) { return {ItemRegistro::Tipo::skip, n, 0, {}}; }
constexpr ItemRegistro nova_linha() { return {ItemRegistro::Tipo::nova_linha, 0, 0, {}}; }
constexpr ItemRegistro grupo(int n) { return {ItemRegistro::Tipo::grupo, n, 0, {}}; }
constexpr ItemRegistro fim_grupo() { return {ItemRegistro::Tipo::fim_grupo, 0, 0, {}}; }

using Descricao = std::span<const ItemRegistro>;

/// One value of a record: a 32-bit integer, a 64-bit real or a text (viewed,
/// not copied: it must outlive the call).
struct ValorRegistro {
  enum class Tipo : std::uint8_t { inteiro, real, texto };
  constexpr ValorRegistro(std::int32_t v) : tipo(Tipo::inteiro), i(v) {}
  constexpr ValorRegistro(double v) : tipo(Tipo::real), r(v) {}
  constexpr ValorRegistro(std::string_view v) : tipo(Tipo::texto), t(v) {}
  constexpr ValorRegistro(const char* v) : tipo(Tipo::texto), t(v) {}
  ValorRegistro(const std::string& v) : tipo(Tipo::texto), t(v) {}

  Tipo tipo;
  std::int32_t i = 0;
  double r = 0;
  std::string_view t = {};
};

using Valores = std::span<const ValorRegistro>;

/// Appends the lines of one formatted record, each ended by CR LF.
void anexar_registro(std::string& destino, Descricao descricao, Valores valores);
/// Appends one free record, ended by CR LF.
void anexar_livre(std::string& destino, Valores valores);

void escrever_registro(Saida& saida, Descricao descricao, Valores valores);
void escrever_registro(Saida& saida, Descricao descricao,
                       std::initializer_list<ValorRegistro> valores);
void escrever_livre(Saida& saida, std::initializer_list<ValorRegistro> valores);

/// Renders the first record of the description into a text of exactly
/// `comprimento` characters: blank-padded, cut when longer.
std::string formatar_texto(std::size_t comprimento, Descricao descricao,
                           std::initializer_list<ValorRegistro> valores);

/// Leading blanks removed, trailing blanks cut.
std::string_view aparar(std::string_view texto);
