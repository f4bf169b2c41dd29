// Reading a text file the program takes as input (entrada.txt, tabela_pq.txt,
// the sweep file), and walking its lines. The whole file is read at once,
// without ever blocking: anything but a regular file (a FIFO, a device, a
// socket, a directory) is refused before a byte is read. CR LF, LF and a lone
// CR each end one line, so files from any editor number their lines alike; a
// UTF-8 byte-order mark at the start is skipped; no line may be longer than
// kMaximoLinha. Every failure is an ErroES naming the file (and the line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The longest line an input file may hold, in bytes without its line end: a
/// file without line ends (a sparse file of zeros) stops there instead of
/// filling the memory.
inline constexpr std::size_t kMaximoLinha = std::size_t{1} << 20;

/// What a file that is missing or cannot be opened is to its reader.
struct AberturaTexto {
  /// A missing file is created empty (never through a symbolic link, so a
  /// link to nothing is refused and its target not created), instead of
  /// being an error.
  bool criar_se_ausente = false;
  /// The message when the file does not open, before the system's reason.
  const char* falha = "nao foi possivel abrir o arquivo";
  /// The message for a directory; null: `falha` with the reason EISDIR.
  const char* diretorio = nullptr;
};

/// The input files: a missing one is created empty, as they always were.
inline constexpr AberturaTexto kAberturaEntrada{true, "nao foi possivel abrir o arquivo", nullptr};

struct ArquivoTexto {
  std::string conteudo;       ///< every byte of the file, the mark and line ends included
  bool criado_vazio = false;  ///< it did not exist and was created empty
};

/// Reads the whole file at `caminho` by the rules of `abertura`; the line
/// limit is checked as the bytes arrive.
ArquivoTexto ler_arquivo_texto(const std::string& caminho, const AberturaTexto& abertura);

/// The lines of a text in memory, one at a time, without their line ends. A
/// copy walks on from the same place without moving the original (to look
/// ahead). The text must outlive the walker.
class LinhasTexto {
 public:
  /// Refuses a line longer than kMaximoLinha, naming `nome` and the line;
  /// skips a byte-order mark at the start.
  LinhasTexto(const std::string& nome, std::string_view texto);

  /// The next line; false at the end of the text.
  bool proxima(std::string_view& linha);
  /// Number of the last line taken (1-based); 0 before the first.
  int numero() const { return numero_; }

 private:
  std::string_view texto_;
  std::size_t pos_ = 0;
  int numero_ = 0;
};
