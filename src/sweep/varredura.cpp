#include "sweep/varredura.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/processador.h"
#include "platform/trava.h"
#include "sweep/caso.h"
#include "sweep/csv.h"
#include "text/avisos.h"
#include "text/erro.h"

namespace {

using Relogio = std::chrono::steady_clock;

/// Rows finished ahead of the next one to be written, per thread: enough
/// that a slow case never idles the others, little enough to bound memory.
constexpr std::int64_t kJanelaPorThread = 64;

void escrever_progresso(std::int64_t feitos, std::int64_t total, double segundos) {
  const double taxa = segundos > 0 ? static_cast<double>(feitos) / segundos : 0;
  const double faltam = taxa > 0 ? static_cast<double>(total - feitos) / taxa : 0;
  const long long s = static_cast<long long>(faltam + 0.5);
  std::fprintf(stderr, "\rmotor_sim: varredura: %lld de %lld casos, %.1f casos/s, faltam %lldh%02lldm%02llds ",
               static_cast<long long>(feitos), static_cast<long long>(total), taxa, s / 3600,
               s / 60 % 60, s % 60);
  std::fflush(stderr);
}

/// The cases handed to the threads in order, their rows collected in a
/// window of slots and written by the calling thread as soon as the next one
/// in case order is there.
class Fila {
 public:
  Fila(const Parametros& base, const TabelaPQ* tabela, const Varredura& varredura,
       const CasosDaParte& casos, std::int64_t janela)
      : base_(base), tabela_(tabela), varredura_(varredura), casos_(casos),
        janela_(static_cast<std::size_t>(janela)), linhas_(janela_), prontas_(janela_, 0) {}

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
        if (parar_ || proximo_ >= casos_.quantos) return;
        j = proximo_++;
      }
      try {
        const std::int64_t caso = casos_.primeiro + j * casos_.passo;
        const Parametros p = parametros_do_caso(base_, varredura_, caso);
        const ResultadoCaso r =
            executar_caso(p, p.tab_pq == 1 ? tabela_ : nullptr, varredura_, trabalho);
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
  }

  /// Writes the rows in order until the last, or until a failure.
  void escrever(Saida& csv, bool progresso) {
    const Relogio::time_point inicio = Relogio::now();
    bool mostrou = false;
    std::string bloco;
    std::unique_lock<std::mutex> trava(mutex_);
    while (escritos_ < casos_.quantos && !parar_) {
      tem_linha_.wait_for(trava, std::chrono::milliseconds(250), [&] {
        return parar_ || prontas_[static_cast<std::size_t>(escritos_) % janela_] != 0;
      });
      if (parar_) break;
      bloco.clear();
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
      if (!bloco.empty()) {
        csv.buffer() += bloco;
        csv.registro_concluido();
      }
      const double segundos =
          std::chrono::duration<double>(Relogio::now() - inicio).count();
      if (progresso && segundos > 1.0) {
        escrever_progresso(feitos, casos_.quantos, segundos);
        mostrou = true;
      }
      trava.lock();
    }
    trava.unlock();
    if (mostrou) std::fputc('\n', stderr);
  }

  void parar() { falhar(nullptr); }
  std::exception_ptr erro() const { return erro_; }

 private:
  const Parametros& base_;
  const TabelaPQ* tabela_;
  const Varredura& varredura_;
  const CasosDaParte casos_;
  const std::size_t janela_;

  std::mutex mutex_;
  std::condition_variable tem_trabalho_;
  std::condition_variable tem_linha_;
  std::vector<std::string> linhas_;
  std::vector<char> prontas_;
  std::int64_t proximo_ = 0;
  std::int64_t escritos_ = 0;
  bool parar_ = false;
  std::exception_ptr erro_;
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

}  // namespace

std::string caminho_csv(const OpcoesVarredura& opcoes) {
  if (!opcoes.em_partes) return "./output/varredura.csv";
  return "./output/varredura_parte" + std::to_string(opcoes.parte) + "-de-" +
         std::to_string(opcoes.partes) + ".csv";
}

CasosDaParte casos_da_parte(std::int64_t casos, std::int32_t parte, std::int32_t partes) {
  CasosDaParte c;
  c.passo = partes;
  c.primeiro = parte - 1 == 0 ? partes : parte - 1;
  c.quantos = casos >= c.primeiro ? (casos - c.primeiro) / c.passo + 1 : 0;
  return c;
}

void rodar_varredura(const Parametros& base, const TabelaPQ* tabela,
                     const Varredura& varredura, const CasosDaParte& casos,
                     int threads, Saida& csv, bool progresso) {
  csv.buffer() += cabecalho_csv(varredura);
  csv.registro_concluido();
  if (casos.quantos == 0) return;
  std::int64_t n = threads < 1 ? 1 : threads;
  if (n > casos.quantos) n = casos.quantos;

  Fila fila(base, tabela, varredura, casos, n * kJanelaPorThread);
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
    fila.escrever(csv, progresso);
  }
  if (fila.erro()) std::rethrow_exception(fila.erro());
}

void executar_varredura(const OpcoesVarredura& opcoes, ModeloCamara modelo) {
  const Varredura varredura = ler_varredura(opcoes.arquivo);
  Avisos avisos_entrada;
  Parametros base = ler_parametros(kArquivoParametros, avisos_entrada);
  base.modelo = modelo;
  escrever_avisos(avisos_entrada);
  bool usa_tabela = base.tab_pq == 1;
  for (const EixoVarredura& e : varredura.eixos)
    if (e.campo->nome == "tab_pq")
      for (double v : e.valores) usa_tabela = usa_tabela || v == 1;
  std::optional<TabelaPQ> tabela;
  if (usa_tabela) tabela = ler_tabela_pq();

  const CasosDaParte casos = casos_da_parte(varredura.casos, opcoes.parte, opcoes.partes);
  const int threads = opcoes.threads > 0 ? opcoes.threads : nucleos_disponiveis();
  // Shared, so that the parts of one sweep run side by side in one folder,
  // each into its own file, while a single run, which writes files named by
  // its title, waits for none of them and is refused.
  Avisos avisos;
  TravaPasta trava = travar_pasta("./output/", avisos, UsoPasta::compartilhado);
  Saida csv = Saida::criar(caminho_csv(opcoes));
  rodar_varredura(base, tabela ? &*tabela : nullptr, varredura, casos, threads, csv,
                  erro_padrao_e_terminal());
  csv.fechar();
  escrever_avisos(avisos);
}
