// The time-history table ./output/<title>.txt: a header of literals at fixed
// columns, then one 211-column row per step, burning and tail-off alike.
#pragma once

#include <string>

#include "ballistics/linhas.h"
#include "platform/pastas.h"
#include "text/saida.h"

/// The output folder of `pasta` + trimmed title + ".txt"
std::string caminho_historico(const std::string& titulo_aparado, const PastaCorrida& pasta = {});

/// Creates the file (overwriting) and writes the header record.
Saida abrir_historico(const std::string& titulo_aparado, const PastaCorrida& pasta = {});
/// Renders one row into the file's buffer; allocates nothing once the
/// buffer has grown.
void escrever_linha_historico(Saida& arquivo, const LinhaHistorico& linha);
/// Flushes and closes; throws ErroES when the data did not reach the disk.
void fechar_historico(Saida& arquivo);

/// The history file as a destination of the rows.
class DestinoHistorico final : public DestinoLinhas {
 public:
  explicit DestinoHistorico(Saida& arquivo) : arquivo_(arquivo) {}
  void linha(const LinhaHistorico& linha) override { escrever_linha_historico(arquivo_, linha); }

 private:
  Saida& arquivo_;
};
