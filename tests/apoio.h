// Shared test support: scratch directories, running the motor_sim executable
// as a real process, reading files byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace apoio {

/// A fresh, empty directory under the system's temporary directory, removed
/// when the object goes away.
class DiretorioTemporario {
 public:
  DiretorioTemporario();
  ~DiretorioTemporario();
  DiretorioTemporario(const DiretorioTemporario&) = delete;
  DiretorioTemporario& operator=(const DiretorioTemporario&) = delete;
  const std::filesystem::path& caminho() const { return caminho_; }
  std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }

 private:
  std::filesystem::path caminho_;
};

/// A scratch directory, with the subdirectories named, that is the working
/// directory while the object lives: the program's files are relative to it.
class DiretorioDeTrabalho : public DiretorioTemporario {
 public:
  explicit DiretorioDeTrabalho(std::initializer_list<const char*> pastas = {});
  ~DiretorioDeTrabalho();

 private:
  std::filesystem::path anterior_;
};

struct Execucao {
  int status = -1;      ///< exit status, or -signal when killed by a signal
  std::string saida;    ///< standard output
  std::string erro;     ///< standard error
};

/// Runs the program with no arguments in `diretorio` and waits for it.
/// `path_env` replaces PATH when given (to hide or provide a plotter).
Execucao executar(const std::string& programa, const std::filesystem::path& diretorio,
                  const std::string* path_env = nullptr, bool sem_saida_padrao = false,
                  const std::vector<std::string>& argumentos = {});

/// Runs motor_sim (the executable of this build).
/// `sem_saida_padrao` starts it with standard output closed.
Execucao executar_motor_sim(const std::filesystem::path& diretorio,
                            const std::string* path_env = nullptr,
                            bool sem_saida_padrao = false);
/// Runs motor_sim with these command-line arguments.
Execucao executar_motor_sim_com(const std::filesystem::path& diretorio,
                                const std::vector<std::string>& argumentos,
                                const std::string* path_env = nullptr);

std::string ler_arquivo(const std::filesystem::path& caminho);
void escrever_arquivo(const std::filesystem::path& caminho, const std::string& conteudo);

/// Splits on CR LF; fails the test (returns what it has) when a line ends in
/// a bare LF. The last element holds what follows the last CR LF.
std::vector<std::string> linhas_crlf(const std::string& conteudo);

/// Directory of the project's sources (for examples/).
std::filesystem::path fonte();

/// Copies examples/<nome>/ into `destino` and creates output/ (and temp/).
void copiar_exemplo(const std::string& nome, const std::filesystem::path& destino);

/// A 22-line entrada.txt from its values, one per line, each followed by
/// " :: label" so that labels are exercised too.
std::string entrada(const std::vector<std::string>& valores);

struct Gif {
  std::uint32_t largura = 0, altura = 0;
  int imagens = 0;
  bool completo = false;  ///< the walk reached the trailer
};

/// Walks the blocks of a GIF up to its trailer, counting its images.
Gif ler_gif(const std::string& bytes);
/// Width and height from a PNG's IHDR; {0, 0} when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> tamanho_png(const std::string& bytes);
/// Whether a gnuplot can be found on PATH (the image tests need one).
bool gnuplot_no_path();

}  // namespace apoio
