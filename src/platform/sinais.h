// The two signals that the system sends for a failed write. By default they
// end the process at once: a closed pipe on standard output (motor_sim |
// head) with SIGPIPE, a file-size limit (ulimit -f) with SIGXFSZ, with the
// rows still in the buffers lost, no message and no exit status of ours.
// Ignored, they arrive as EPIPE and EFBIG on the write, and the run stops as
// on any other output failure.
#pragma once

#include <csignal>

/// Ignores SIGPIPE and SIGXFSZ for the rest of the process.
void ignorar_sinais_de_escrita();

/// The signals that programs started by the run get back with their default
/// disposition (an ignored signal stays ignored across exec).
sigset_t sinais_de_escrita();

/// From here on SIGTERM (a batch system's time limit), SIGINT (Ctrl-C) and
/// SIGHUP (a closed terminal) only note which of them came: a sweep polls
/// the note between cases, writes what it finished and stops. The handler
/// stores one lock-free atomic, which is all it may safely do.
void anotar_sinais_de_parada();

/// The last of those signals received, 0 while none has come.
int sinal_de_parada();

/// "SIGTERM", "SIGINT", "SIGHUP" (or "sinal N").
const char* nome_sinal_de_parada(int sinal);
