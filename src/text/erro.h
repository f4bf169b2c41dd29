// The one failure type of the program: an input or output error, with the
// file, the line, the field and the text it could not handle. It is thrown
// where the failure happens and caught once, in main, which prints it and
// turns it into the exit status.
#pragma once

#include <exception>
#include <string>
#include <string_view>

/// Exit status of a run.
enum CodigoSaida : int {
  kSaidaNormal = 0,
  kSaidaErroEntrada = 2,  ///< entrada.txt or tabela_pq.txt could not be read
  kSaidaErroSaida = 3,    ///< an output file could not be created, written or closed
  kSaidaErroMemoria = 4,  ///< the run state could not be allocated
  /// A sweep that wrote every row, some of them cases whose motor a single
  /// run refuses (fim = recusado).
  kSaidaCasosRecusados = 5,
};

class ErroES : public std::exception {
 public:
  enum class Tipo { entrada, saida, memoria };

  /// linha is the 1-based line of the file, 0 when no line applies; campo
  /// names the value being read ("" for output files), shown escaped and cut
  /// as texto is; texto is the offending text ("" when there is none). The
  /// control bytes of motivo are escaped too.
  ErroES(Tipo tipo, std::string arquivo, int linha, std::string campo,
         std::string motivo, std::string texto = "");

  const char* what() const noexcept override { return mensagem_.c_str(); }
  int codigo_saida() const;

  Tipo tipo;
  std::string arquivo;
  int linha;
  std::string campo;
  std::string motivo;
  std::string texto;

 private:
  std::string mensagem_;
};

/// The text with bytes outside printable ASCII (and the backslash) written
/// as \xNN, cut to a readable length: every text an input file holds (a
/// value, a key, a message of the YAML reader) is shown so in a message.
std::string texto_legivel(const std::string& texto);

/// A path or title for a message line: control bytes (0x00 to 0x1F, 0x7F)
/// written as \xNN, so that no name can move the cursor or clear the
/// user's terminal; every other byte, accents included, as it is.
std::string controles_escapados(std::string_view texto);
