// Buffered output to a file or to the console. Records are appended to the
// buffer (see registro.h); every failure to create, write, flush or close is
// an ErroES that names the file and gives the system's reason, so a full disk
// never passes for a finished file.
#pragma once

#include <string>

/// Why `caminho` could not be created (errno `erro`), for the message line:
/// the system's reason, and which folder to create when it is missing.
std::string motivo_de_criacao(const std::string& caminho, int erro);

class Saida {
 public:
  /// Creates the file, or truncates an existing one, for writing.
  static Saida criar(const std::string& caminho);
  /// Standard output; it is flushed after every record so that console lines
  /// keep their order with what other programs print.
  static Saida console();
  /// Takes every record and keeps none: the console of a sweep case, whose
  /// lines must not reach standard output.
  static Saida nula();
  /// Keeps every record in its buffer and writes nothing: a text the caller
  /// takes whole from buffer() (the sweep table that the Python module reads).
  static Saida memoria();
  /// A file already open for writing at its end (the sweep's CSV, opened
  /// and locked before it is truncated); closed by the Saida.
  static Saida adotar(int fd, std::string caminho);

  Saida(Saida&& outra) noexcept;
  Saida& operator=(Saida&& outra) noexcept;
  Saida(const Saida&) = delete;
  Saida& operator=(const Saida&) = delete;
  /// Closes without reporting: used only when the run is already failing.
  ~Saida();

  /// Where records are rendered; registro_concluido() must follow.
  std::string& buffer() { return buffer_; }
  /// Flushes when the buffer is full, or at once for the console.
  void registro_concluido();
  /// Writes out the buffer; throws on failure.
  void descarregar();
  /// Flushes and closes; throws on failure. The console is flushed only.
  void fechar();

  const std::string& nome() const { return nome_; }
  bool aberta() const { return fd_ >= 0; }

 private:
  Saida(int fd, std::string nome, bool console);
  [[noreturn]] void falhar(const char* acao, int erro);

  int fd_ = -1;
  std::string nome_;
  bool console_ = false;
  bool memoria_ = false;  ///< the buffer is the destination: nothing flushes it
  std::string buffer_;
};
