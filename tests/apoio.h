// Shared test support, built once as the library motor_sim_apoio: scratch
// directories, running the motor_sim executable (or another program) as a
// real process under limits, the small tubular motor most tests run, a motor
// run in memory through the program's own phases, reading files byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sys/types.h>
#include <utility>
#include <string>
#include <vector>

#include "ballistics/linhas.h"
#include "ballistics/simulacao.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"

namespace apoio {

/// A fresh directory under the system's temporary directory, holding the
/// subdirectories named, removed with everything in it when the object goes
/// away.
class DiretorioTemporario {
 public:
  explicit DiretorioTemporario(std::initializer_list<const char*> pastas = {});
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

/// Standard output captured into Execucao::saida.
inline constexpr int kSaidaCapturada = -1;
/// Standard output closed: the program starts without descriptor 1.
inline constexpr int kSaidaFechada = -2;

/// Standard error captured into Execucao::erro.
inline constexpr int kErroCapturado = -1;

/// How a program is started. Its standard input is /dev/null, and it keeps
/// the environment of the tests but for PATH.
struct Arranjo {
  std::vector<std::string> argumentos = {};
  /// Replaces PATH when given (a folder with no plotter, or with a stand-in).
  std::optional<std::string> path = {};
  /// kSaidaCapturada, kSaidaFechada, or a descriptor that becomes fd 1 (a
  /// pipe whose reader is gone, a file near its size limit).
  int saida_padrao = kSaidaCapturada;
  std::optional<std::uint64_t> limite_arquivo = {};  ///< RLIMIT_FSIZE, bytes
  std::optional<std::uint64_t> limite_memoria = {};  ///< RLIMIT_AS, bytes
  /// kErroCapturado, or a descriptor that becomes fd 2 (a terminal).
  int erro_padrao = kErroCapturado;
};

/// A program started as arranged and not yet waited for, so that a test can
/// signal it while it runs; killed and waited for if it goes away unwaited.
class Processo {
 public:
  /// `programa` is a path, not looked up on PATH. The limits are set in the
  /// child only, between fork and exec; a child that cannot be started ends
  /// at once with status -1 and the reason in `erro`.
  Processo(const std::string& programa, const std::filesystem::path& diretorio,
           const Arranjo& arranjo = {});
  ~Processo();
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;

  /// Whether it has ended, without waiting.
  bool terminou();
  void sinal(int s);
  /// Waits for the end: the status, and what was captured.
  Execucao esperar();

 private:
  void guardar(int status);

  DiretorioTemporario capturas_;
  bool saida_capturada_;
  bool erro_capturado_;
  pid_t pid_ = -1;
  bool terminou_ = false;
  Execucao resultado_;
};

/// Runs `programa` in `diretorio` as arranged, and waits for it (Processo). The limits are set in the child only, between
/// fork and exec; a child that cannot be started is status -1 with the
/// reason in `erro`.
Execucao executar(const std::string& programa, const std::filesystem::path& diretorio,
                  const Arranjo& arranjo = {});

/// Runs motor_sim, the executable of this build.
Execucao executar_motor_sim(const std::filesystem::path& diretorio, const Arranjo& arranjo = {});
/// Starts motor_sim, the executable of this build, without waiting for it.
Processo iniciar_motor_sim(const std::filesystem::path& diretorio, const Arranjo& arranjo = {});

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

/// Position of each value in entrada.txt (0 for the title).
enum Valor : std::size_t {
  kTitulo, kDGarganta, kDExterno, kDAlma, kComprimento, kGrao, kFreq, kTaxa,
  kRhoP, kA, kN, kPAtm, kDt, kMaxPassos, kMaxIter, kTol, kRelax, kHo, kCd, kEt,
  kTabPq, kProp,
};

/// The small tubular KNSu 65/35 motor that most tests run: 10 mm throat,
/// grain 50 x 20 x 100 mm (type 2), steps of 1 ms; a few MPa at its peak,
/// burnt out after some 600 steps and ended by its tail-off soon after. The
/// 22 values of its entrada.txt, titled teste.
std::vector<std::string> motor_knsu_tubular();
/// The same motor as ler_parametros reads it from those values.
Parametros parametros_knsu_tubular();
/// The motor a run builds from them (motor_especificado).
MotorEspecificado especificado_knsu_tubular();

/// The motor a run burns from these: entrada.txt's values (its record as
/// read, or the motor built from it), or a described motor, under `modelo`.
Motor motor(const Parametros& parametros, ModeloCamara modelo = ModeloCamara::gas);
Motor motor(const MotorEspecificado& motor, ModeloCamara modelo = ModeloCamara::gas);
Motor motor(const DescricaoMotor& motor, ModeloCamara modelo = ModeloCamara::gas);

/// Keeps every row it is handed, as the loop computed it.
struct ColetaLinhas final : DestinoLinhas {
  std::vector<LinhaHistorico> linhas;
  void linha(const LinhaHistorico& l) override { linhas.push_back(l); }
};

/// A motor run in memory through the program's own set-up and phases
/// (preparar_simulacao, the burn phase, the tail-off when it follows), with
/// every row kept as the loop computed it, before any rounding to a file.
struct CorridaEmMemoria {
  Motor motor;                    ///< the motor run, as given
  Simulacao simulacao;            ///< the grain, the chamber, the totals, how the burn ended
  std::size_t linhas_queima = 0;  ///< burning rows; the rest are tail-off rows
  bool despressurizou = false;
  std::vector<LinhaHistorico> linhas;
};

/// Runs `motor` so; `tabela` is null unless tab_pq is 1. Every row also
/// goes to `outros` (a history file, say), after it is kept. The console
/// lines go to `console`, or nowhere.
CorridaEmMemoria correr_em_memoria(const Motor& motor, const TabelaPQ* tabela = nullptr,
                                   DestinosLinhas outros = {}, Saida* console = nullptr);
/// The motor of entrada.txt from its record (the gas model, the fixed
/// step), or of those values, or a described motor, run so.
CorridaEmMemoria correr_em_memoria(const Parametros& parametros,
                                   const TabelaPQ* tabela = nullptr,
                                   DestinosLinhas outros = {}, Saida* console = nullptr);
CorridaEmMemoria correr_em_memoria(const MotorEspecificado& motor,
                                   const TabelaPQ* tabela = nullptr,
                                   DestinosLinhas outros = {}, Saida* console = nullptr);
CorridaEmMemoria correr_em_memoria(const DescricaoMotor& motor,
                                   const TabelaPQ* tabela = nullptr,
                                   DestinosLinhas outros = {}, Saida* console = nullptr);

/// The names of the shipped example motors (the folders of examples/ but
/// motores/, the described motors), sorted.
std::vector<std::string> exemplos();

/// Impulse of a thrust curve of (t, F) points by the trapezoid rule, from an
/// implied (0, 0), as the readers of thrust-curve files take it.
double impulso_trapezio(const std::vector<std::pair<double, double>>& pontos);

/// PATH replaced for the life of the object (a directory with no plotter,
/// or one with a stand-in), and put back as it was afterwards.
class PathTrocado {
 public:
  explicit PathTrocado(const std::string& novo);
  ~PathTrocado();
  PathTrocado(const PathTrocado&) = delete;
  PathTrocado& operator=(const PathTrocado&) = delete;

 private:
  std::optional<std::string> anterior_;
};

/// A lock on a folder as another process holds it: flock on the folder's own
/// descriptor, LOCK_EX as a run takes it or LOCK_SH as a sweep part does.
class TravaAlheia {
 public:
  TravaAlheia(const std::filesystem::path& pasta, int modo);
  ~TravaAlheia();
  TravaAlheia(const TravaAlheia&) = delete;
  TravaAlheia& operator=(const TravaAlheia&) = delete;

 private:
  int fd_;
};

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

/// The figures' part of varredura.csv's header, ",d_garganta_usado,...,alertas",
/// from the one column table.
std::string colunas_varredura();
/// Checks a row of varredura.csv against the one column table: the header
/// ends with the table's names, the row has as many cells, each integer or
/// real column holds a number of its kind; a row without figures (a case
/// refused or without memory, `sem_figuras`) has every figure empty but the
/// throat used, fim, avisos and alertas.
void conferir_linha_varredura(const std::vector<std::string>& cabecalho,
                              const std::vector<std::string>& linha, bool sem_figuras);

}  // namespace apoio
