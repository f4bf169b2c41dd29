#include "apoio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "sweep/csv.h"

#include "input/parametros.h"

extern char** environ;

namespace fs = std::filesystem;

namespace apoio {

DiretorioTemporario::DiretorioTemporario(std::initializer_list<const char*> pastas) {
  std::random_device rd;
  for (int tentativa = 0; tentativa < 100 && caminho_.empty(); ++tentativa) {
    fs::path p = fs::temp_directory_path() /
                 ("motor_sim_teste_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) caminho_ = p;
  }
  if (caminho_.empty()) throw std::runtime_error("no temporary directory");
  for (const char* pasta : pastas) fs::create_directory(caminho_ / pasta);
}

DiretorioTemporario::~DiretorioTemporario() {
  std::error_code ec;
  // Tests may remove permissions; restore them so the removal succeeds.
  fs::permissions(caminho_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(caminho_, ec);
}

DiretorioDeTrabalho::DiretorioDeTrabalho(std::initializer_list<const char*> pastas)
    : DiretorioTemporario(pastas), anterior_(fs::current_path()) {
  fs::current_path(caminho());
}

DiretorioDeTrabalho::~DiretorioDeTrabalho() {
  std::error_code ec;
  fs::current_path(anterior_, ec);
}

namespace {

/// What the child could not do before exec, sent back through a pipe that
/// exec closes: nothing arrives when the program started.
struct FalhaFilho {
  int passo;  ///< index into kPassos
  int erro;   ///< errno
};

constexpr const char* kPassos[] = {"open", "dup2", "chdir", "setrlimit(RLIMIT_FSIZE)",
                                   "setrlimit(RLIMIT_AS)", "execve"};

[[noreturn]] void falhar_no_filho(int aviso, int passo) {
  const FalhaFilho f{passo, errno};
  [[maybe_unused]] const ssize_t n = ::write(aviso, &f, sizeof f);
  ::_exit(127);
}

}  // namespace

Processo::Processo(const std::string& programa, const fs::path& diretorio,
                   const Arranjo& arranjo)
    : saida_capturada_(arranjo.saida_padrao == kSaidaCapturada),
      erro_capturado_(arranjo.erro_padrao == kErroCapturado) {
  const std::string f_saida = (capturas_ / "stdout").string();
  const std::string f_erro = (capturas_ / "stderr").string();

  // Everything the child needs is built here: between fork and exec it only
  // makes system calls.
  std::vector<std::string> ambiente;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (arranjo.path && v.rfind("PATH=", 0) == 0) continue;
    ambiente.push_back(v);
  }
  if (arranjo.path) ambiente.push_back("PATH=" + *arranjo.path);
  std::vector<char*> envp;
  for (auto& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string prog = programa;
  std::vector<std::string> args = arranjo.argumentos;
  std::vector<char*> argv{prog.data()};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string dir = diretorio.string();
  const auto limite = [](std::uint64_t bytes) {
    return rlimit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  };

  terminou_ = true;  // until the program has started
  int aviso[2];
  if (::pipe2(aviso, O_CLOEXEC) != 0) {
    resultado_.erro = std::string("pipe2: ") + std::strerror(errno);
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(aviso[0]);
    // Opened close-on-exec: the program gets them as 0, 1 and 2 only.
    const int entrada = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int erro = erro_capturado_
                         ? ::open(f_erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                         : arranjo.erro_padrao;
    const int saida =
        saida_capturada_
            ? ::open(f_saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
            : arranjo.saida_padrao;
    if (entrada < 0 || erro < 0 || (saida < 0 && saida != kSaidaFechada))
      falhar_no_filho(aviso[1], 0);
    if (::dup2(entrada, 0) < 0 || ::dup2(erro, 2) < 0) falhar_no_filho(aviso[1], 1);
    if (saida == kSaidaFechada) ::close(1);
    else if (::dup2(saida, 1) < 0) falhar_no_filho(aviso[1], 1);
    if (::chdir(dir.c_str()) != 0) falhar_no_filho(aviso[1], 2);
    if (arranjo.limite_arquivo) {
      const rlimit l = limite(*arranjo.limite_arquivo);
      if (::setrlimit(RLIMIT_FSIZE, &l) != 0) falhar_no_filho(aviso[1], 3);
    }
    if (arranjo.limite_memoria) {
      const rlimit l = limite(*arranjo.limite_memoria);
      if (::setrlimit(RLIMIT_AS, &l) != 0) falhar_no_filho(aviso[1], 4);
    }
    ::execve(prog.c_str(), argv.data(), envp.data());
    falhar_no_filho(aviso[1], 5);
  }
  ::close(aviso[1]);
  if (pid < 0) {
    ::close(aviso[0]);
    resultado_.erro = std::string("fork: ") + std::strerror(errno);
    return;
  }
  // The pipe closes on exec: nothing to read means the program started.
  FalhaFilho falha{};
  ssize_t lidos;
  while ((lidos = ::read(aviso[0], &falha, sizeof falha)) < 0 && errno == EINTR) {
  }
  ::close(aviso[0]);
  if (lidos == static_cast<ssize_t>(sizeof falha)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    resultado_.erro = prog + ": " + kPassos[falha.passo] + ": " + std::strerror(falha.erro);
    return;
  }
  pid_ = pid;
  terminou_ = false;
}

Processo::~Processo() {
  if (terminou_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void Processo::guardar(int status) {
  terminou_ = true;
  if (WIFEXITED(status)) resultado_.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) resultado_.status = -WTERMSIG(status);
  if (saida_capturada_) resultado_.saida = ler_arquivo(capturas_ / "stdout");
  if (erro_capturado_) resultado_.erro = ler_arquivo(capturas_ / "stderr");
}

bool Processo::terminou() {
  if (terminou_) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) guardar(status);
  return terminou_;
}

void Processo::sinal(int s) {
  if (!terminou_) ::kill(pid_, s);
}

Execucao Processo::esperar() {
  while (!terminou_) {
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) guardar(status);
    else if (errno != EINTR) break;
  }
  return resultado_;
}

Execucao executar(const std::string& programa, const fs::path& diretorio, const Arranjo& arranjo) {
  return Processo(programa, diretorio, arranjo).esperar();
}

Execucao executar_motor_sim(const fs::path& diretorio, const Arranjo& arranjo) {
  return executar(MOTOR_SIM_EXE, diretorio, arranjo);
}

Processo iniciar_motor_sim(const fs::path& diretorio, const Arranjo& arranjo) {
  return Processo(MOTOR_SIM_EXE, diretorio, arranjo);
}

std::string ler_arquivo(const fs::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void escrever_arquivo(const fs::path& caminho, const std::string& conteudo) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << conteudo;
}

std::vector<std::string> linhas_crlf(const std::string& conteudo) {
  std::vector<std::string> r;
  std::size_t inicio = 0;
  for (;;) {
    std::size_t p = conteudo.find('\n', inicio);
    if (p == std::string::npos) {
      r.push_back(conteudo.substr(inicio));
      return r;
    }
    EXPECT_TRUE(p > inicio && conteudo[p - 1] == '\r') << "line " << r.size() + 1 << " ends in a bare LF";
    std::size_t fim = (p > inicio && conteudo[p - 1] == '\r') ? p - 1 : p;
    r.push_back(conteudo.substr(inicio, fim - inicio));
    inicio = p + 1;
  }
}

fs::path fonte() { return MOTOR_SIM_FONTE; }

void copiar_exemplo(const std::string& nome, const fs::path& destino) {
  fs::copy(fonte() / "examples" / nome, destino, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::create_directories(destino / "output");
  fs::create_directories(destino / "temp");
}

std::string entrada(const std::vector<std::string>& valores) {
  std::string r;
  int i = 0;
  for (const auto& v : valores) r += v + " :: valor " + std::to_string(++i) + "\r\n";
  return r;
}

std::vector<std::string> motor_knsu_tubular() {
  return {"'teste'", "0.010", "0.050", "0.020", "0.100", "2", "0", "0.0", "1750", "1.0e-4",
          "0.32", "101325", "1e-3", "20000", "200", "1.0", "0.5", "1000", "0.95", "0.95", "0",
          "0"};
}

CorridaEmMemoria correr_em_memoria(const Parametros& parametros, const TabelaPQ* tabela,
                                   DestinosLinhas outros, Saida* console) {
  return correr_em_memoria(motor_da_entrada(parametros), tabela, outros, console);
}

CorridaEmMemoria correr_em_memoria(const MotorEspecificado& motor, const TabelaPQ* tabela,
                                   DestinosLinhas outros, Saida* console) {
  return correr_em_memoria(Motor{.tipo = motor}, tabela, outros, console);
}

CorridaEmMemoria correr_em_memoria(const DescricaoMotor& motor, const TabelaPQ* tabela,
                                   DestinosLinhas outros, Saida* console) {
  return correr_em_memoria(Motor{.tipo = motor}, tabela, outros, console);
}

CorridaEmMemoria correr_em_memoria(const Motor& motor, const TabelaPQ* tabela,
                                   DestinosLinhas outros, Saida* console) {
  CorridaEmMemoria c;
  c.motor = motor;
  Saida nula = Saida::nula();
  Saida& saida = console ? *console : nula;
  ColetaLinhas coleta;
  ListaDestinos destinos;
  destinos.adicionar(coleta);
  for (DestinoLinhas* d : outros) destinos.adicionar(*d);

  preparar_simulacao(c.motor, tabela, c.simulacao, saida);
  simular_queima(c.motor, tabela, c.simulacao, destinos, saida);
  c.linhas_queima = coleta.linhas.size();
  c.despressurizou = havera_despressurizacao(c.motor, c.simulacao);
  if (c.despressurizou) simular_despressurizacao(c.motor, tabela, c.simulacao, destinos);
  c.linhas = std::move(coleta.linhas);
  return c;
}

Parametros parametros_knsu_tubular() {
  DiretorioTemporario d;
  escrever_arquivo(d / "entrada.txt", entrada(motor_knsu_tubular()));
  return ler_parametros((d / "entrada.txt").string());
}

Motor motor(const Parametros& parametros, ModeloCamara modelo) {
  return motor_da_entrada(parametros, modelo);
}

Motor motor(const MotorEspecificado& m, ModeloCamara modelo) {
  return Motor{.tipo = m, .modelo = modelo};
}

Motor motor(const DescricaoMotor& m, ModeloCamara modelo) {
  return Motor{.tipo = m, .modelo = modelo};
}

MotorEspecificado especificado_knsu_tubular() {
  return motor_especificado(parametros_knsu_tubular());
}

std::vector<std::string> exemplos() {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(fonte() / "examples"))
    // examples/motores/ holds the described motors, run with --motor.
    if (e.is_directory() && e.path().filename() != "motores")
      r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

double impulso_trapezio(const std::vector<std::pair<double, double>>& pontos) {
  double I = 0, t0 = 0, f0 = 0;
  for (const auto& [t, F] : pontos) {
    I += (t - t0) * (f0 + F) / 2;
    t0 = t;
    f0 = F;
  }
  return I;
}

PathTrocado::PathTrocado(const std::string& novo) {
  if (const char* p = std::getenv("PATH")) anterior_ = p;
  ::setenv("PATH", novo.c_str(), 1);
}

PathTrocado::~PathTrocado() {
  if (anterior_) ::setenv("PATH", anterior_->c_str(), 1);
  else ::unsetenv("PATH");
}

TravaAlheia::TravaAlheia(const std::filesystem::path& pasta, int modo)
    : fd_(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY)) {
  EXPECT_GE(fd_, 0);
  EXPECT_EQ(::flock(fd_, modo | LOCK_NB), 0);
}

TravaAlheia::~TravaAlheia() {
  if (fd_ >= 0) ::close(fd_);
}

// --- Images the plotter made -------------------------------------------------

static std::uint32_t le16(const std::string& b, std::size_t i) {
  return static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
}

/// Walks the blocks of a GIF: header, screen descriptor, colour tables,
/// extensions and images with their data sub-blocks, up to the trailer.
Gif ler_gif(const std::string& b) {
  Gif g;
  if (b.size() < 13 || (b.compare(0, 6, "GIF89a") != 0 && b.compare(0, 6, "GIF87a") != 0)) {
    return g;
  }
  g.largura = le16(b, 6);
  g.altura = le16(b, 8);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  auto tabela = [&](unsigned char campos) -> std::size_t {
    return (campos & 0x80) ? 3u * (2u << (campos & 7)) : 0u;
  };
  std::size_t i = 13 + tabela(byte(10));
  auto sub_blocos = [&]() -> bool {
    while (i < b.size()) {
      const std::size_t n = byte(i++);
      if (n == 0) return true;
      i += n;
    }
    return false;
  };
  while (i < b.size()) {
    const unsigned char tipo = byte(i++);
    if (tipo == 0x3B) {
      g.completo = true;
      return g;
    }
    if (tipo == 0x21) {
      ++i;  // label
      if (!sub_blocos()) return g;
    } else if (tipo == 0x2C) {
      if (i + 9 > b.size()) return g;
      const unsigned char campos = byte(i + 8);
      i += 9 + tabela(campos);
      ++i;  // LZW minimum code size
      ++g.imagens;
      if (!sub_blocos()) return g;
    } else {
      return g;
    }
  }
  return g;
}

bool gnuplot_no_path() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string resto = path;
  while (true) {
    const std::size_t fim = resto.find(':');
    const std::string pasta = resto.substr(0, fim);
    if (!pasta.empty() && fs::exists(fs::path(pasta) / "gnuplot")) return true;
    if (fim == std::string::npos) return false;
    resto.erase(0, fim + 1);
  }
}

std::pair<std::uint32_t, std::uint32_t> tamanho_png(const std::string& b) {
  auto be32 = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
    return v;
  };
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

std::string colunas_varredura() {
  std::string r;
  for (const ColunaVarredura& c : kColunasVarredura) r += "," + std::string(c.nome);
  return r;
}

void conferir_linha_varredura(const std::vector<std::string>& cabecalho,
                              const std::vector<std::string>& linha, bool sem_figuras) {
  const std::size_t n = std::size(kColunasVarredura);
  ASSERT_GE(cabecalho.size(), n + 1);
  ASSERT_EQ(linha.size(), cabecalho.size());
  const std::size_t primeira = cabecalho.size() - n;
  for (std::size_t k = 0; k < n; ++k) {
    const ColunaVarredura& c = kColunasVarredura[k];
    const std::string& celula = linha[primeira + k];
    SCOPED_TRACE(std::string(c.nome) + " = \"" + celula + "\"");
    EXPECT_EQ(cabecalho[primeira + k], c.nome);
    const bool sempre = c.nome == "d_garganta_usado" || c.nome == "fim" || c.nome == "avisos" ||
                        c.nome == "alertas";
    if (sem_figuras && !sempre) {
      EXPECT_EQ(celula, "");
      continue;
    }
    char* fim = nullptr;
    if (c.tipo == TipoColuna::real) {
      std::strtod(celula.c_str(), &fim);
      EXPECT_TRUE(!celula.empty() && *fim == '\0');
    } else if (c.tipo == TipoColuna::inteiro) {
      std::strtoll(celula.c_str(), &fim, 10);
      EXPECT_TRUE(!celula.empty() && *fim == '\0' && celula.find_first_of(".eE") == std::string::npos);
    }
  }
}

}  // namespace apoio
