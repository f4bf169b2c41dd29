#include "sweep/varredura.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "export/decimal.h"
#include "grain/frente.h"
#include "input/descricao_motor.h"
#include "platform/arquivos.h"
#include "platform/memoria.h"
#include "platform/pastas.h"
#include "platform/processador.h"
#include "platform/sinais.h"
#include "platform/trava.h"
#include "sweep/caso.h"
#include "sweep/csv.h"
#include "sweep/identidade_motor.h"
#include "sweep/orcamento_memoria.h"
#include "sweep/preparacao.h"
#include "sweep/retomada.h"
#include "text/avisos.h"
#include "text/erro.h"

namespace {

using Relogio = std::chrono::steady_clock;

/// Rows finished ahead of the next one to be written, per thread: enough
/// that a slow case never idles the others, little enough to bound memory.
constexpr std::int64_t kJanelaPorThread = 64;

/// The finished rows reach the file at least this often, so that a process
/// killed outright (SIGKILL, a power cut) loses at most the last of it.
constexpr auto kIntervaloEscrita = std::chrono::seconds(1);

void escrever_progresso(std::int64_t feitos, std::int64_t total, std::int64_t nesta,
                        double segundos) {
  const double taxa = segundos > 0 ? static_cast<double>(nesta) / segundos : 0;
  const double faltam = taxa > 0 ? static_cast<double>(total - feitos) / taxa : 0;
  const long long s = static_cast<long long>(faltam + 0.5);
  std::fprintf(stderr, "\rmotor_sim: varredura: %lld de %lld casos, %.1f casos/s, faltam %lldh%02lldm%02llds ",
               static_cast<long long>(feitos), static_cast<long long>(total), taxa, s / 3600,
               s / 60 % 60, s % 60);
  std::fflush(stderr);
}

/// Ends the progress line, however the writing ends: a message that follows
/// (a failure, the count of a stopped sweep) starts on a line of its own.
struct LinhaDeProgresso {
  bool mostrada = false;
  ~LinhaDeProgresso() {
    if (mostrada) std::fputc('\n', stderr);
  }
};

/// The cells of a case's activation front; 0 for every other grain.
std::int32_t celulas_do_caso(const Motor& motor) {
  return conforme_motor(
      motor,
      [](const MotorEspecificado& p) { return p.grao == 4 ? celulas_da_frente(p) : 0; },
      [](const DescricaoMotor&) { return std::int32_t{0}; });
}

std::uint64_t bytes_da_frente(const Motor& motor) {
  const std::int32_t celulas = celulas_do_caso(motor);
  return celulas > 0 ? static_cast<std::uint64_t>(celulas) * sizeof(double) : 0;
}

/// The cases handed to the threads in order, their rows collected in a
/// window of slots and written by the calling thread as soon as the next one
/// in case order is there.
class Fila {
 public:
  Fila(const Motor& base, const TabelaPQ* tabela, const Varredura& varredura,
       const CasosDaParte& casos, std::int64_t ja_escritos, std::int64_t janela)
      : base_(base), tabela_(tabela), varredura_(varredura), casos_(casos),
        janela_(static_cast<std::size_t>(janela)), linhas_(janela_), prontas_(janela_, 0),
        orcamento_(memoria_disponivel() / 2), inicio_(ja_escritos), proximo_(ja_escritos),
        escritos_(ja_escritos) {}

  void trabalhar() {
    TrabalhoCaso trabalho;
    std::string linha;
    for (;;) {
      std::int64_t j = 0;
      {
        std::unique_lock<std::mutex> trava(mutex_);
        tem_trabalho_.wait(trava, [&] {
          return parar_ || proximo_ >= casos_.quantos ||
                 proximo_ < escritos_ + static_cast<std::int64_t>(janela_);
        });
        // A stopping signal starts no new case.
        if (parar_ || proximo_ >= casos_.quantos || sinal_de_parada() != 0) return;
        j = proximo_++;
      }
      const std::int64_t caso = casos_.primeiro + j * casos_.passo;
      bool sem_memoria = false;
      ResultadoCaso r;
      try {
        r = rodar_caso(caso, trabalho);
        sem_memoria = r.sem_memoria;
        linha.clear();
        anexar_linha_csv(linha, varredura_, caso, r);
      } catch (...) {
        falhar(std::current_exception());
        return;
      }
      {
        std::lock_guard<std::mutex> trava(mutex_);
        const std::size_t slot = static_cast<std::size_t>(j) % janela_;
        linhas_[slot].swap(linha);
        prontas_[slot] = 1;
        if (sem_memoria) {
          if (resumo_.sem_memoria == 0 || caso < resumo_.primeiro_sem_memoria)
            resumo_.primeiro_sem_memoria = caso;
          ++resumo_.sem_memoria;
        }
        if (!r.recusa.empty()) {
          if (resumo_.recusados == 0 || caso < resumo_.primeiro_recusado) {
            resumo_.primeiro_recusado = caso;
            resumo_.recusa = std::move(r.recusa);
          }
          ++resumo_.recusados;
        }
      }
      tem_linha_.notify_one();
    }
  }

  void falhar(std::exception_ptr erro) {
    {
      std::lock_guard<std::mutex> trava(mutex_);
      if (!erro_) erro_ = erro;
      parar_ = true;
    }
    tem_linha_.notify_all();
    tem_trabalho_.notify_all();
    pode_rodar_.notify_all();
  }

  /// Writes the rows in order until the last, a failure or a stopping
  /// signal; returns the signal, or 0.
  int escrever(Saida& csv, bool progresso) {
    const Relogio::time_point inicio = Relogio::now();
    Relogio::time_point ultima_escrita = inicio;
    LinhaDeProgresso linha_progresso;
    std::unique_lock<std::mutex> trava(mutex_);
    for (;;) {
      tem_linha_.wait_for(trava, std::chrono::milliseconds(250), [&] {
        return parar_ || escritos_ >= casos_.quantos ||
               prontas_[static_cast<std::size_t>(escritos_) % janela_] != 0;
      });
      if (parar_) return 0;
      std::string& bloco = csv.buffer();
      while (escritos_ < casos_.quantos) {
        const std::size_t slot = static_cast<std::size_t>(escritos_) % janela_;
        if (!prontas_[slot]) break;
        bloco += linhas_[slot];
        prontas_[slot] = 0;
        ++escritos_;
      }
      const std::int64_t feitos = escritos_;
      trava.unlock();
      tem_trabalho_.notify_all();
      const int sinal = sinal_de_parada();
      const bool fim = feitos >= casos_.quantos;
      const Relogio::time_point agora = Relogio::now();
      const double segundos = std::chrono::duration<double>(agora - inicio).count();
      if (progresso && segundos > 1.0) {
        escrever_progresso(feitos, casos_.quantos, feitos - inicio_, segundos);
        linha_progresso.mostrada = true;
      }
      // Whole rows only, in one write each time.
      if (fim || sinal != 0 || agora - ultima_escrita >= kIntervaloEscrita) {
        csv.descarregar();
        ultima_escrita = agora;
      }
      if (sinal != 0) return sinal;
      if (fim) return 0;
      trava.lock();
    }
  }

  void parar() { falhar(nullptr); }
  std::exception_ptr erro() const { return erro_; }
  std::int64_t escritos() const { return escritos_; }
  const ResumoVarredura& resumo() const { return resumo_; }

 private:
  /// The case, its front admitted against what the running cases hold. A
  /// case whose memory runs out beside the others (its front, or the copy
  /// of a described motor) is run again alone, once every running case has
  /// ended and while no other starts; a front that cannot fit even alone, or
  /// a case that fails alone too, gives the row of a case without memory,
  /// and the sweep goes on.
  ResultadoCaso rodar_caso(std::int64_t caso, TrabalhoCaso& trabalho) {
    {
      std::unique_lock<std::mutex> trava(mutex_);
      pode_rodar_.wait(trava, [&] { return !sozinho_ || parar_; });
      ++rodando_;
    }
    std::optional<ResultadoCaso> r = tentar_caso(caso, trabalho);
    {
      std::unique_lock<std::mutex> trava(mutex_);
      --rodando_;
      pode_rodar_.notify_all();
      if (r) return *r;
      pode_rodar_.wait(trava, [&] { return !sozinho_ || parar_; });
      sozinho_ = true;
      pode_rodar_.wait(trava, [&] { return rodando_ == 0 || parar_; });
    }
    r = tentar_caso(caso, trabalho);
    {
      std::lock_guard<std::mutex> trava(mutex_);
      sozinho_ = false;
      ++resumo_.sozinhos;
    }
    pode_rodar_.notify_all();
    if (r) return *r;
    return caso_sem_memoria(motor_do_caso(base_, varredura_, caso));
  }

  /// One try of the case, checked as its single run would check it
  /// (rodar_caso_verificado): nothing when its memory ran out.
  std::optional<ResultadoCaso> tentar_caso(std::int64_t caso, TrabalhoCaso& trabalho) {
    try {
      const Motor m = motor_do_caso(base_, varredura_, caso);
      const std::uint64_t bytes = bytes_da_frente(m);
      if (!orcamento_.cabe_sozinho(bytes)) return caso_sem_memoria(m);
      ReservaMemoria reserva(orcamento_, bytes);
      return rodar_caso_verificado(m, com_tabela(m) ? tabela_ : nullptr, varredura_, trabalho);
    } catch (const ErroES& e) {
      if (e.tipo != ErroES::Tipo::memoria) throw;
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
  }

  const Motor& base_;
  const TabelaPQ* tabela_;
  const Varredura& varredura_;
  const CasosDaParte casos_;
  const std::size_t janela_;

  std::mutex mutex_;
  std::condition_variable tem_trabalho_;
  std::condition_variable tem_linha_;
  /// Cases running now, and whether one runs alone (none other starts).
  std::condition_variable pode_rodar_;
  int rodando_ = 0;
  bool sozinho_ = false;
  std::vector<std::string> linhas_;
  std::vector<char> prontas_;
  OrcamentoMemoria orcamento_;
  const std::int64_t inicio_;
  std::int64_t proximo_;
  std::int64_t escritos_;
  bool parar_ = false;
  std::exception_ptr erro_;
  ResumoVarredura resumo_;
};

/// Stops and joins the threads however the writing ends.
struct Threads {
  Fila& fila;
  std::vector<std::thread> threads;
  ~Threads() {
    fila.parar();
    for (std::thread& t : threads) t.join();
  }
};

/// A path as a shell reads it back: as it is when it holds only letters,
/// digits and "_./-+,:=@%", else between apostrophes (each of its own
/// written '\''), its control bytes escaped.
std::string argumento_shell(const std::string& a) {
  bool simples = !a.empty();
  for (char c : a) {
    const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    simples = simples && (letra || std::string_view("_./-+,:=@%").find(c) != std::string_view::npos);
  }
  if (simples) return a;
  std::string r = "'";
  for (char c : a) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return controles_escapados(r + "'");
}

/// "motor_sim [--motor FILE] --varrer FILE [--modelo mistura] [--passo P]
/// [--parte K/N] [--threads N] --retomar": every option that shapes the rows,
/// for the line of a stopped sweep.
std::string como_retomar(const OpcoesVarredura& opcoes, ModeloCamara modelo,
                         const std::string& arquivo_motor) {
  std::string s = "motor_sim";
  if (!arquivo_motor.empty()) s += " --motor " + argumento_shell(arquivo_motor);
  s += " --varrer " + argumento_shell(opcoes.arquivo);
  if (modelo == ModeloCamara::mistura) s += " --modelo mistura";
  if (!opcoes.passo.empty()) s += " --passo " + argumento_shell(opcoes.passo);
  if (opcoes.em_partes)
    s += " --parte " + std::to_string(opcoes.parte) + "/" + std::to_string(opcoes.partes);
  if (opcoes.threads > 0) s += " --threads " + std::to_string(opcoes.threads);
  return s + " --retomar";
}

std::string mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

/// Refuses to resume rows that another motor made: those of a described
/// motor whose values differ from `identidade` (or that say of none), or,
/// for a sweep of entrada.txt (`identidade` null), those of a described
/// motor.
void conferir_motor_das_linhas(const std::string& caminho, const std::string* identidade,
                               bool com_anterior, const std::string& anterior) {
  const std::string id = caminho_identidade(caminho);
  const auto recusar = [&](const std::string& motivo) {
    throw ErroES(ErroES::Tipo::entrada, caminho, 0, "",
                 motivo + "; --retomar so continua o arquivo desta varredura (apague-o ou rode "
                          "sem --retomar)");
  };
  const std::string de = controles_escapados(arquivo_da_identidade(anterior));
  if (identidade != nullptr && !com_anterior)
    recusar("o arquivo nao diz de que motor sao as linhas (falta " + controles_escapados(id) +
            "): nao sao de uma varredura de --motor");
  if (identidade != nullptr && !mesmo_motor(anterior, *identidade))
    recusar("as linhas sao de outro motor, o de " + de + " (" + controles_escapados(id) + ")");
  if (identidade == nullptr && com_anterior)
    recusar("as linhas sao do motor de " + de + " (" + controles_escapados(id) +
            "), nao de " + kArquivoParametros + ": continue com --motor " + de);
}

/// The CSV, locked for this sweep alone, and what of it a resumed sweep
/// keeps: a sweep that starts afresh truncates it (only now that it is
/// its own); a resumed one checks it, and the motor of its rows, and cuts a
/// partial last line. Beside it, the motor of the rows (`identidade`, null
/// for entrada.txt) is written once the CSV holds no row of another.
Retomada abrir_csv(const std::string& caminho, const OpcoesVarredura& opcoes,
                   const Varredura& varredura, const CasosDaParte& casos,
                   const std::string* identidade, Avisos& avisos, int& fd) {
  fd = abrir_arquivo_travado(caminho, avisos);
  const auto falhar = [&](const char* acao) {
    const int erro = errno;
    ::close(fd);
    throw ErroES(ErroES::Tipo::saida, caminho, 0, "", std::string(acao) + ": " + std::strerror(erro));
  };
  Retomada r;
  const std::string id = caminho_identidade(caminho);
  std::string anterior;
  bool com_anterior = false;
  try {
    com_anterior = ler_se_existir(id, anterior);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (opcoes.retomar) {
    std::string conteudo;
    char bloco[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, bloco, sizeof bloco);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) falhar("erro de leitura");
      if (n == 0) break;
      conteudo.append(bloco, static_cast<std::size_t>(n));
    }
    try {
      if (!conteudo.empty()) conferir_motor_das_linhas(caminho, identidade, com_anterior, anterior);
      r = verificar_retomada(caminho, conteudo, varredura, casos);
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  if (::ftruncate(fd, static_cast<off_t>(r.tamanho)) != 0) falhar("erro ao truncar o arquivo");
  if (::lseek(fd, 0, SEEK_END) < 0) falhar("erro de escrita");
  // After the truncation: a stop in between leaves an empty CSV, which any
  // motor may start.
  try {
    if (identidade != nullptr && !(com_anterior && anterior == *identidade)) {
      Saida s = Saida::criar(id);
      s.buffer() += *identidade;
      s.fechar();
    } else if (identidade == nullptr && com_anterior) {
      remover_arquivo(id);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  return r;
}

/// The last row a resumed file holds, against the same case run now: a
/// changed entrada.txt (or tabela_pq.txt) gives another row.
void conferir_ultima_linha(const std::string& caminho, const std::string& ultima,
                           std::int64_t numero_linha, const std::string& entrada,
                           const Motor& base,
                           const TabelaPQ* tabela, const Varredura& varredura,
                           std::int64_t caso) {
  const Motor m = motor_do_caso(base, varredura, caso);
  TrabalhoCaso trabalho;
  ResultadoCaso r;
  try {
    r = rodar_caso_verificado(m, com_tabela(m) ? tabela : nullptr, varredura, trabalho);
  } catch (const ErroES& e) {
    if (e.tipo != ErroES::Tipo::memoria) throw;
    r = caso_sem_memoria(m);
  } catch (const std::bad_alloc&) {
    r = caso_sem_memoria(m);
  }
  std::string agora;
  anexar_linha_csv(agora, varredura, caso, r);
  if (agora != ultima)
    throw ErroES(ErroES::Tipo::entrada, caminho, static_cast<int>(numero_linha), "",
                 "a linha do caso " + std::to_string(caso) + " nao e a que " +
                     controles_escapados(entrada) +
                     " da agora; --retomar so continua o arquivo desta varredura (apague-o ou "
                     "rode sem --retomar)",
                 ultima.substr(0, ultima.size() - 1));
}

}  // namespace

std::int64_t threads_da_varredura(std::int32_t pedidas, std::int64_t casos, Avisos& avisos) {
  std::int64_t n = pedidas > 0 ? pedidas : nucleos_disponiveis();
  if (n > kMaximoThreads) {
    if (pedidas > 0)
      avisar(avisos, "--threads " + std::to_string(pedidas) + ": a varredura usa no maximo " +
                         std::to_string(kMaximoThreads) + " threads");
    n = kMaximoThreads;
  }
  n = std::min(n, std::max<std::int64_t>(casos, 1));
  const std::int64_t cabem = threads_no_espaco_de_enderecos();
  if (cabem > 0 && n > cabem) {
    avisar(avisos, std::to_string(cabem) + " thread(s) em vez de " + std::to_string(n) +
                       ": o espaco de enderecos do processo (ulimit -v, ou 3 GiB num processo de 32 "
                       "bits) nao comporta mais; "
                       "os casos e o arquivo sao os mesmos");
    n = cabem;
  }
  return n;
}

std::string aviso_sem_memoria(const std::string& arquivo, const Motor& base,
                              const Varredura& varredura, const ResumoVarredura& resumo) {
  const Motor m = motor_do_caso(base, varredura, resumo.primeiro_sem_memoria);
  const std::string inicio = controles_escapados(arquivo) + ": " +
                             std::to_string(resumo.sem_memoria);
  const std::uint64_t bytes = bytes_da_frente(m);
  if (bytes == 0)
    return inicio + " caso(s) sem memoria, mesmo sozinho(s): fim = sem_memoria, sem figuras; o "
                    "primeiro: caso " + std::to_string(resumo.primeiro_sem_memoria);
  // A front within the budget that failed all the same met an address
  // space already taken by the process (a Python interpreter, say).
  const std::uint64_t cabem = memoria_disponivel() / 2;
  return inicio +
         " caso(s) sem memoria para a frente de ativacao, mesmo sozinho(s): fim = "
         "sem_memoria, sem figuras; o primeiro: caso " +
         std::to_string(resumo.primeiro_sem_memoria) + ", " +
         std::to_string(celulas_do_caso(m)) +
         " celulas (comprimento / taxa_ativacao / dt), " + mib(bytes) +
         (bytes > cabem ? ", e cabem " + mib(cabem)
                        : ", que o espaco de enderecos livre do processo nao comportou") +
         "; aumente taxa_ativacao ou dt";
}

std::string caminho_csv(const OpcoesVarredura& opcoes) {
  const std::string output = pasta_output({});
  if (!opcoes.em_partes) return output + "varredura.csv";
  return output + "varredura_parte" + std::to_string(opcoes.parte) + "-de-" +
         std::to_string(opcoes.partes) + ".csv";
}

CasosDaParte casos_da_parte(std::int64_t casos, std::int32_t parte, std::int32_t partes) {
  CasosDaParte c;
  c.passo = partes;
  c.primeiro = parte - 1 == 0 ? partes : parte - 1;
  c.quantos = casos >= c.primeiro ? (casos - c.primeiro) / c.passo + 1 : 0;
  return c;
}

ResumoVarredura rodar_varredura(const Motor& base, const TabelaPQ* tabela,
                                const Varredura& varredura, const CasosDaParte& casos,
                                int threads, Saida& csv, const EscritaVarredura& escrita) {
  if (!escrita.com_cabecalho) {
    csv.buffer() += cabecalho_csv(varredura);
    csv.descarregar();
  }
  const std::int64_t restantes = casos.quantos - escrita.ja_escritos;
  if (restantes <= 0) return {};
  std::int64_t n = threads < 1 ? 1 : threads;
  n = std::min({n, restantes, kMaximoThreads});

  Fila fila(base, tabela, varredura, casos, escrita.ja_escritos, n * kJanelaPorThread);
  {
    Threads p{fila, {}};
    p.threads.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
      try {
        p.threads.emplace_back([&fila] { fila.trabalhar(); });
      } catch (const std::system_error&) {
        if (p.threads.empty())
          throw ErroES(ErroES::Tipo::memoria, "varredura", 0, "",
                       "nao foi possivel criar os processos de trabalho");
        break;  // fewer threads than asked: the same rows, later
      }
    }
    const int sinal = fila.escrever(csv, escrita.progresso);
    if (sinal != 0) {
      // The cases still running are not waited for: a batch system gives
      // little time between its signal and the kill.
      csv.fechar();
      std::fprintf(stderr,
                   "motor_sim: varredura interrompida por %s: %lld de %lld casos escritos em "
                   "%s; para continuar: %s\n",
                   nome_sinal_de_parada(sinal), static_cast<long long>(fila.escritos()),
                   static_cast<long long>(casos.quantos), controles_escapados(csv.nome()).c_str(),
                   escrita.como_retomar.c_str());
      std::fflush(stderr);
      if (escrita.ao_parar) escrita.ao_parar(128 + sinal);
      ResumoVarredura r = fila.resumo();
      r.sinal = sinal;
      return r;  // the threads are stopped and waited for
    }
  }
  if (fila.erro()) std::rethrow_exception(fila.erro());
  return fila.resumo();
}

int executar_varredura(const OpcoesVarredura& opcoes, ModeloCamara modelo,
                       const std::string& arquivo_motor, void (*ao_parar)(int codigo)) {
  PedidoVarredura pedido;
  pedido.arquivo = opcoes.arquivo;
  pedido.arquivo_motor = arquivo_motor;
  pedido.modelo = modelo;
  if (!opcoes.passo.empty()) pedido.tol_passo = opcoes.tol_passo;
  Avisos avisos_entrada;
  VarreduraPreparada preparada;
  try {
    preparada = preparar_varredura(pedido, avisos_entrada);
  } catch (...) {
    // What was read whole is told before the error that stops the sweep.
    escrever_avisos(avisos_entrada);
    throw;
  }
  escrever_avisos(avisos_entrada);
  const Varredura& varredura = preparada.varredura;
  const Motor& base = preparada.base;
  const TabelaPQ* t = preparada.tabela ? &*preparada.tabela : nullptr;


  const CasosDaParte casos = casos_da_parte(varredura.casos, opcoes.parte, opcoes.partes);
  // Shared, so that the parts of one sweep run side by side in one folder,
  // each into its own file, while a single run, which writes files named by
  // its title, waits for none of them and is refused. The file itself is
  // each sweep's alone.
  Avisos avisos;
  TravaPasta trava = travar_pasta(pasta_output({}), avisos, UsoPasta::compartilhado);
  anotar_sinais_de_parada();
  const std::string caminho = caminho_csv(opcoes);
  int fd = -1;
  // A described motor's rows are kept beside its identity.
  const std::optional<std::string> identidade = conforme_motor(
      base, [](const MotorEspecificado&) { return std::optional<std::string>(); },
      [&](const DescricaoMotor& d) { return std::optional<std::string>(identidade_motor(d, modelo)); });
  const Retomada retomada = abrir_csv(caminho, opcoes, varredura, casos,
                                      identidade ? &*identidade : nullptr, avisos, fd);
  Saida csv = Saida::adotar(fd, caminho);
  if (retomada.escritos > 0) {
    // Only now read again, from the kept bytes: the last whole row.
    std::string ultima;
    ultima.resize(retomada.tamanho - retomada.inicio_ultima);
    if (::pread(fd, ultima.data(), ultima.size(), static_cast<off_t>(retomada.inicio_ultima)) !=
        static_cast<ssize_t>(ultima.size()))
      throw ErroES(ErroES::Tipo::entrada, caminho, 0, "", "erro de leitura");
    conferir_ultima_linha(caminho, ultima, retomada.escritos + 1,
                          identidade ? arquivo_motor : std::string(kArquivoParametros), base, t,
                          varredura,
                          casos.primeiro + (retomada.escritos - 1) * casos.passo);
  }

  EscritaVarredura escrita;
  escrita.com_cabecalho = retomada.com_cabecalho;
  escrita.ja_escritos = retomada.escritos;
  escrita.progresso = erro_padrao_e_terminal();
  escrita.como_retomar = como_retomar(opcoes, modelo, arquivo_motor);
  escrita.ao_parar = ao_parar;
  const std::int64_t threads =
      threads_da_varredura(opcoes.threads, casos.quantos - retomada.escritos, avisos);
  const ResumoVarredura resumo = rodar_varredura(base, t, varredura, casos,
                                                 static_cast<int>(threads), csv, escrita);
  if (resumo.sinal != 0) return 128 + resumo.sinal;
  csv.fechar();
  avisos_do_resumo(resumo, base, varredura, opcoes.arquivo, avisos);
  escrever_avisos(avisos);
  return resumo.recusados > 0 ? kSaidaCasosRecusados : kSaidaNormal;
}

void avisos_do_resumo(const ResumoVarredura& resumo, const Motor& base,
                      const Varredura& varredura, const std::string& arquivo, Avisos& avisos) {
  if (resumo.sem_memoria > 0)
    avisar(avisos, aviso_sem_memoria(arquivo, base, varredura, resumo));
  if (resumo.recusados > 0) {
    std::string celulas;
    for (std::size_t e = 0; e < varredura.eixos.size(); ++e) {
      celulas += e == 0 ? " (" : ", ";
      celulas += varredura.eixos[e].campo->nome;
      celulas += " = ";
      anexar_valor(celulas, *varredura.eixos[e].campo,
                   valor_no_eixo(varredura, resumo.primeiro_recusado, e));
    }
    if (!celulas.empty()) celulas += ')';
    avisar(avisos, controles_escapados(arquivo) + ": " + std::to_string(resumo.recusados) +
                       " caso(s) que a corrida do motor recusaria, nao simulado(s): fim = "
                       "recusado, sem figuras, o motivo em alertas; o primeiro: caso " +
                       std::to_string(resumo.primeiro_recusado) + celulas + ": " +
                       resumo.recusa);
  }
}
