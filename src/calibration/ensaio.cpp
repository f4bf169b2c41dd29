#include "calibration/ensaio.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/arquivo_texto.h"
#include "text/erro.h"
#include "text/numeros.h"
#include "text/unidades.h"

namespace {

enum class Coluna { outra, tempo, empuxo, pressao };

/// What a column measures, in the one table of units.
Grandeza grandeza(Coluna c) {
  return c == Coluna::tempo ? Grandeza::tempo : c == Coluna::empuxo ? Grandeza::forca
                                                                    : Grandeza::pressao;
}

constexpr std::string_view kNomesTempo[] = {"time", "tempo", "t"};
constexpr std::string_view kNomesEmpuxo[] = {"force", "thrust", "empuxo", "forca", "f"};
constexpr std::string_view kNomesPressao[] = {"pressure", "pressao", "p", "chamber pressure",
                                              "pressao da camara"};

std::string_view aparado(std::string_view s) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '"'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

std::string minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

template <std::size_t N>
bool um_de(const std::string& nome, const std::string_view (&nomes)[N]) {
  for (std::string_view n : nomes)
    if (nome == n) return true;
  return false;
}

/// The fields of a line split at `separador`.
std::vector<std::string_view> campos(std::string_view linha, char separador) {
  std::vector<std::string_view> r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fim = linha.find(separador, inicio);
    r.push_back(aparado(linha.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio)));
    if (fim == std::string_view::npos) return r;
    inicio = fim + 1;
  }
}

struct Lida {
  Coluna coluna = Coluna::outra;
  double fator = 1;
  bool manometrica = false;
};

}  // namespace

CurvaMedida ler_ensaio_texto(const std::string& nome, const std::string& conteudo,
                             double p_atm) {
  CurvaMedida c;
  c.arquivo = nome;
  LinhasTexto linhas(nome, conteudo);
  std::string_view linha;
  const auto erro = [&](const std::string& campo, const std::string& motivo,
                        std::string_view texto) {
    throw ErroES(ErroES::Tipo::entrada, nome, linhas.numero(), campo, motivo, std::string(texto));
  };
  // The header: the first line that is not blank.
  while (linhas.proxima(linha) && aparado(linha).empty()) {
  }
  if (aparado(linha).empty()) erro("", "o ensaio nao tem cabecalho nem linhas", "");
  char separador = ',';
  if (linha.find(';') != std::string_view::npos) separador = ';';
  else if (linha.find(',') == std::string_view::npos && linha.find('\t') != std::string_view::npos)
    separador = '\t';
  std::vector<Lida> colunas;
  int i_tempo = -1, i_empuxo = -1, i_pressao = -1;
  for (std::string_view campo : campos(linha, separador)) {
    Lida l;
    const std::size_t abre = campo.find_first_of("([");
    const std::string nome_coluna = minusculas(aparado(campo.substr(0, abre)));
    Coluna tipo = Coluna::outra;
    if (um_de(nome_coluna, kNomesTempo)) tipo = Coluna::tempo;
    else if (um_de(nome_coluna, kNomesEmpuxo)) tipo = Coluna::empuxo;
    else if (um_de(nome_coluna, kNomesPressao)) tipo = Coluna::pressao;
    if (tipo != Coluna::outra) {
      const std::size_t fecha = campo.find_first_of(")]", abre == std::string_view::npos ? 0 : abre);
      if (abre == std::string_view::npos || fecha == std::string_view::npos)
        erro(std::string(campo), "a coluna precisa da unidade entre parenteses, como \"time (s)\"",
             campo);
      std::string unidade = minusculas(aparado(campo.substr(abre + 1, fecha - abre - 1)));
      if (tipo == Coluna::pressao && unidade.size() > 1 && unidade.back() == 'g') {
        l.manometrica = true;
        unidade.pop_back();
      }
      const Grandeza g = grandeza(tipo);
      const Unidade* u = unidade_sem_caixa(g, unidade);
      if (u == nullptr)
        erro(std::string(campo),
             tipo == Coluna::tempo    ? "unidade de tempo desconhecida (" + unidades_de(g) + ")"
             : tipo == Coluna::empuxo ? "unidade de forca desconhecida (" + unidades_de(g) + ")"
                                      : "unidade de pressao desconhecida (" + unidades_de(g) +
                                            "; com g no fim, manometrica)",
             campo);
      l.fator = u->fator;
      int& indice = tipo == Coluna::tempo ? i_tempo : tipo == Coluna::empuxo ? i_empuxo : i_pressao;
      if (indice >= 0) erro(std::string(campo), "duas colunas da mesma grandeza", campo);
      indice = static_cast<int>(colunas.size());
      l.coluna = tipo;
    }
    colunas.push_back(l);
  }
  if (i_tempo < 0) erro("", "o cabecalho nao tem a coluna do tempo (time, tempo ou t)", linha);
  if (i_empuxo < 0)
    erro("", "o cabecalho nao tem a coluna do empuxo (force, thrust, empuxo ou F)", linha);

  while (linhas.proxima(linha)) {
    if (aparado(linha).empty()) continue;
    const std::vector<std::string_view> f = campos(linha, separador);
    double valores[3] = {0, 0, 0};
    const int indices[3] = {i_tempo, i_empuxo, i_pressao};
    for (int q = 0; q < 3; ++q) {
      if (indices[q] < 0) continue;
      if (static_cast<std::size_t>(indices[q]) >= f.size())
        erro("", "linha com menos campos que o cabecalho", linha);
      double v = 0;
      bool fora = false;
      const std::string_view texto = f[static_cast<std::size_t>(indices[q])];
      const char* nomes[3] = {"tempo", "empuxo", "pressao"};
      if (!analisar_real(texto, v, fora) || !std::isfinite(v))
        erro(nomes[q], kRealIlegivel, texto);
      const Lida& l = colunas[static_cast<std::size_t>(indices[q])];
      valores[q] = v * l.fator + (l.manometrica ? p_atm : 0);
    }
    if (!c.tempo.empty() && !(valores[0] > c.tempo.back()))
      erro("tempo", "o tempo precisa crescer de uma linha para a seguinte", f[static_cast<std::size_t>(i_tempo)]);
    c.tempo.push_back(valores[0]);
    c.empuxo.push_back(valores[1]);
    if (i_pressao >= 0) c.pressao.push_back(valores[2]);
  }
  if (c.tempo.size() < 3) erro("", "o ensaio precisa de ao menos 3 linhas de valores", "");
  return c;
}

CurvaMedida ler_ensaio(const std::string& caminho, double p_atm) {
  AberturaTexto abertura;
  abertura.falha = "nao foi possivel abrir o ensaio";
  const ArquivoTexto arquivo = ler_arquivo_texto(caminho, abertura);
  return ler_ensaio_texto(caminho, arquivo.conteudo, p_atm);
}
