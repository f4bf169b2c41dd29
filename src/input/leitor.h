// Reading the values of the input files, one read per value: a read starts at
// the beginning of the next line that holds something, takes the first item
// of that line (ended by a blank, a comma or a slash) and leaves the rest of
// the line unread, so that a label may follow every value. Every failure is
// an ErroES that names the file, the line, the field and the text.
//
// The file and its lines come from platform/arquivo_texto: line ends of any
// editor, a byte-order mark, the line limit and the refusal of anything but a
// regular file are the same for every input file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/arquivo_texto.h"

class LeitorValores {
 public:
  /// Reads the whole file. A file that does not exist is created empty, as
  /// the input files always were, so the first read meets its end. Anything
  /// but a regular file (a FIFO, a device, a directory, a symbolic link whose
  /// target does not exist) is refused without blocking and without creating
  /// anything.
  static LeitorValores abrir(const std::string& caminho);
  /// Over text already in memory (tests and fuzzing). Like abrir, refuses a
  /// line longer than kMaximoLinha.
  LeitorValores(std::string nome, std::string conteudo);
  /// The walker looks into the text held here, so a reader stays where it
  /// was made.
  LeitorValores(const LeitorValores&) = delete;
  LeitorValores& operator=(const LeitorValores&) = delete;

  /// Integer: optional sign and decimal digits, within 32 bits.
  std::int32_t ler_inteiro(std::string_view campo);
  /// Real: optional sign, digits with an optional point, optional exponent
  /// with E or D in either case. NaN, Infinity and values beyond the range of
  /// a 64-bit real are read errors; values too small for it become 0 or
  /// subnormal.
  double ler_real(std::string_view campo);
  /// Text: delimited by ' or " (a doubled delimiter stands for one; blanks,
  /// commas and slashes are part of it), or else the first item of the line.
  std::string ler_texto(std::string_view campo);

  /// Skips one whole line, whatever it holds (a header); fails at the end.
  void pular_linha(std::string_view campo);
  /// How many of the lines after the current one hold something other than
  /// blanks, counting no further than `maximo`.
  std::int32_t contar_linhas_preenchidas(std::int32_t maximo) const;
  /// `quantos` reals from as many lines as they need, separated by blanks or
  /// commas; empty lines are passed over and the rest of the line of the last
  /// value is skipped. `campos` names each value for the messages.
  void ler_reais(double* destino, int quantos, const std::string_view* campos);

  /// The text of the last integer or real read when it was a plain run of
  /// digits followed at once by a comma and a digit ("0,010"): a decimal
  /// comma, of which only the part before the comma was read. Empty
  /// otherwise.
  std::string_view virgula_decimal() const { return virgula_decimal_; }

  const std::string& nome() const { return nome_; }
  /// Number of the last line taken (1-based); 0 before the first.
  int linha() const { return linha_; }

 private:
  LeitorValores(std::string nome, std::string conteudo, bool criado_vazio);

  /// Moves to the next line; false at the end of the file.
  bool proxima_linha(std::string_view& linha);
  /// Takes the first item of a line for a number, noting a decimal comma.
  std::string_view item_numerico(std::string_view campo);
  /// Next line that holds something, with its leading blanks removed.
  std::string_view proxima_linha_preenchida(std::string_view campo);
  [[noreturn]] void falhar(std::string_view campo, std::string motivo, std::string_view texto);

  std::string nome_;
  std::string conteudo_;
  LinhasTexto linhas_;  ///< over conteudo_, so declared after it
  int linha_ = 0;
  bool criado_vazio_ = false;
  std::string_view virgula_decimal_;
};
