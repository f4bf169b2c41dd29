// A design sweep: the cases of the sweep file over the motor of entrada.txt,
// run on worker threads, their rows written in case order into
// ./output/varredura.csv (or one part of it, ./output/varredura_parteK-de-N.csv,
// for spreading a sweep over machines). The file is the same bytes whatever
// the number of threads.
#pragma once

#include <cstdint>
#include <string>

#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "sweep/arquivo_varredura.h"
#include "sweep/opcoes_varredura.h"
#include "text/avisos.h"
#include "text/saida.h"

/// Prepares the sweep (preparar_varredura: the sweep file, entrada.txt or
/// the motor of `arquivo_motor`, a .ric by its extension, else a motor file,
/// and tabela_pq.txt when a case needs it), and only then creates the CSV
/// and runs the cases. Throws ErroES: a reading error leaves nothing
/// written. Every case runs under `modelo` unless the sweep file varies it.
/// Returns the exit status: kSaidaNormal, or kSaidaCasosRecusados when some
/// case is a motor its single run refuses (its row says why; one warning
/// names the first); 128 plus the signal's number when a stopping signal
/// ended the sweep, after `ao_parar` (when given) was called with that
/// status: the command line ends the process there, not waiting for the
/// cases still running.
int executar_varredura(const OpcoesVarredura& opcoes, ModeloCamara modelo,
                       const std::string& arquivo_motor = "",
                       void (*ao_parar)(int codigo) = nullptr);

/// varredura.csv, or varredura_parteK-de-N.csv, in the output folder of the
/// working directory (pasta_output).
std::string caminho_csv(const OpcoesVarredura& opcoes);

/// The case numbers of part `parte` of `partes`: those whose number modulo
/// `partes` is parte - 1, in increasing order.
struct CasosDaParte {
  std::int64_t primeiro = 1;
  std::int64_t passo = 1;
  std::int64_t quantos = 0;
};
CasosDaParte casos_da_parte(std::int64_t casos, std::int32_t parte, std::int32_t partes);

/// Most threads a sweep runs, whatever is asked.
inline constexpr std::int64_t kMaximoThreads = 1024;

/// How the rows reach the CSV.
struct EscritaVarredura {
  bool com_cabecalho = false;    ///< the header is in the file already
  std::int64_t ja_escritos = 0;  ///< rows of the part in the file already (resumed)
  bool progresso = false;        ///< keep a progress line on standard error
  /// The command line that resumes the sweep, said when a signal stops it.
  std::string como_retomar;
  /// Called, when set, once a signal has stopped the writing and the file
  /// is closed, with the exit status the sweep ends with; it may end the
  /// process at once (the command line's does).
  void (*ao_parar)(int codigo) = nullptr;
};

/// What the sweep has to say at its end.
struct ResumoVarredura {
  std::int64_t sem_memoria = 0;           ///< cases that could not run, even alone
  std::int64_t primeiro_sem_memoria = 0;  ///< the lowest case number of them
  /// Cases whose memory ran out beside the others, run again alone (those
  /// that failed alone too among them).
  std::int64_t sozinhos = 0;
  std::int64_t recusados = 0;          ///< cases whose single run refuses their motor
  std::int64_t primeiro_recusado = 0;  ///< the lowest case number of them
  std::string recusa;                  ///< its refusal, as the single run prints it
  int sinal = 0;  ///< the stopping signal that ended the writing, or 0
};

/// The warning of the cases without memory (resumo.sem_memoria > 0), their
/// sweep file named `arquivo`: how many, and the first, with the cells of
/// its front when it has one.
std::string aviso_sem_memoria(const std::string& arquivo, const Motor& base,
                              const Varredura& varredura, const ResumoVarredura& resumo);

/// The warnings of a sweep's end: the cases without memory
/// (aviso_sem_memoria) and the cases refused, the first of them named by its
/// cells with its single run's message.
void avisos_do_resumo(const ResumoVarredura& resumo, const Motor& base,
                      const Varredura& varredura, const std::string& arquivo, Avisos& avisos);

/// The threads a sweep of `casos` cases runs when `pedidas` are asked (0:
/// every core the process may use): at most kMaximoThreads, one a case, and
/// what the address space has room for; fewer than asked or than the cores,
/// for want of room, is said in `avisos`.
std::int64_t threads_da_varredura(std::int32_t pedidas, std::int64_t casos, Avisos& avisos);

/// Runs the cases not yet written on `threads` threads (at least 1, at
/// most one a case and kMaximoThreads) and appends the header (unless it is
/// there) and their rows to `csv`, in case order, writing out what is
/// finished at least once a second, whole lines only. A progress line goes to
/// standard error when asked and the sweep has run for more than a second.
/// `tabela` serves the cases whose tab_pq is 1. The fronts of grain type 4
/// are admitted against memory all together; a case whose front cannot fit
/// even alone gets a row that says so. SIGTERM, SIGINT or SIGHUP, once
/// noted (anotar_sinais_de_parada), start no new case: the rows finished
/// next in case order are written, the file closed, one line says how many
/// were written and how to resume, escrita.ao_parar is called with 128
/// plus the signal's number (as the shells report it), and, should it
/// return, the threads are stopped and the summary returned with the signal.
/// Every case goes through its single run's check (rodar_caso_verificado).
/// Rethrows the first failure of a case after every thread has stopped.
ResumoVarredura rodar_varredura(const Motor& base, const TabelaPQ* tabela,
                                const Varredura& varredura, const CasosDaParte& casos,
                                int threads, Saida& csv, const EscritaVarredura& escrita);
