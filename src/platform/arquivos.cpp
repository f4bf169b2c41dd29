// Removal of the run's own files. A file that is already gone is what the
// caller wanted; any other failure is told on standard error and the run goes
// on, since losing a clean-up must not lose the results already written.

#include "platform/arquivos.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/arquivo_texto.h"
#include "text/erro.h"

void remover_arquivo(const std::string& caminho) {
  std::error_code erro;
  std::filesystem::remove(caminho, erro);
  if (!erro || erro == std::errc::no_such_file_or_directory) return;
  std::fprintf(stderr, "motor_sim: nao foi possivel remover %s: %s\n",
               controles_escapados(caminho).c_str(), erro.message().c_str());
  std::fflush(stderr);
}

bool ler_se_existir(const std::string& caminho, std::string& conteudo) {
  std::error_code erro;
  const std::filesystem::file_status estado = std::filesystem::symlink_status(caminho, erro);
  if (erro || !std::filesystem::exists(estado)) return false;
  const AberturaTexto abertura{false, "nao foi possivel abrir o arquivo", nullptr};
  conteudo = ler_arquivo_texto(caminho, abertura).conteudo;
  return true;
}
