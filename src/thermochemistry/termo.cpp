#include "thermochemistry/termo.h"

#include <charconv>
#include <cstring>

#include "text/erro.h"

namespace {

constexpr const char* kSimbolos[kNumElementos] = {"C",  "H",  "O", "N",  "K",  "NA",
                                                  "CL", "AL", "S", "FE", "MG", "CU"};
// IUPAC 2001 standard atomic weights, the ones the records' molar masses
// were computed with (K2CO3: 138.2055 g/mol).
constexpr double kMassas[kNumElementos] = {12.0107, 1.00794,  15.9994,  14.0067,
                                           39.0983, 22.98977, 35.453,   26.981538,
                                           32.065,  55.845,   24.305,   63.546};

/// Columns [inicio, inicio + largura) of a fixed-column line, blanks trimmed.
std::string_view colunas(std::string_view linha, size_t inicio, size_t largura) {
  if (inicio >= linha.size()) return {};
  std::string_view campo = linha.substr(inicio, largura);
  while (!campo.empty() && campo.front() == ' ') campo.remove_prefix(1);
  while (!campo.empty() && (campo.back() == ' ' || campo.back() == '\r')) campo.remove_suffix(1);
  return campo;
}

struct Leitura {
  std::string_view texto;
  const std::string& arquivo;
  size_t pos = 0;
  int linha = 0;

  bool fim() const { return pos >= texto.size(); }
  std::string_view proxima() {
    size_t fim_linha = texto.find('\n', pos);
    if (fim_linha == std::string_view::npos) fim_linha = texto.size();
    std::string_view l = texto.substr(pos, fim_linha - pos);
    pos = fim_linha + 1;
    ++linha;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
  }
  [[noreturn]] void erro(const std::string& motivo, std::string_view trecho) const {
    throw ErroES(ErroES::Tipo::entrada, arquivo, linha, "registro termodinamico", motivo,
                 std::string(trecho));
  }
  /// A Fortran real (1.0D+03, 1.0E+03 or 1000.), blank read as 0.
  double real(std::string_view linha_lida, size_t inicio, size_t largura) const {
    std::string_view campo = colunas(linha_lida, inicio, largura);
    if (campo.empty()) return 0.0;
    char buf[32];
    if (campo.size() >= sizeof buf) erro("numero longo demais", campo);
    size_t n = 0;
    for (char c : campo) buf[n++] = (c == 'D' || c == 'd') ? 'E' : c;
    double v = 0;
    auto [fim, ec] = std::from_chars(buf, buf + n, v);
    if (ec != std::errc() || fim != buf + n) erro("numero invalido", campo);
    return v;
  }
};

}  // namespace

const char* simbolo_elemento(int elemento) { return kSimbolos[elemento]; }

int elemento_do_simbolo(std::string_view simbolo) {
  for (int e = 0; e < kNumElementos; ++e) {
    const char* s = kSimbolos[e];
    if (std::strlen(s) != simbolo.size()) continue;
    bool igual = true;
    for (size_t i = 0; i < simbolo.size(); ++i) {
      char c = simbolo[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != s[i]) igual = false;
    }
    if (igual) return e;
  }
  return -1;
}

double massa_atomica(int elemento) { return kMassas[elemento]; }

std::vector<EspecieTermo> ler_dados_termo(std::string_view texto, const std::string& arquivo) {
  Leitura r{texto, arquivo};
  std::vector<EspecieTermo> especies;
  // Comments and the header come before the "thermo" line; the line after
  // it holds the default temperature ranges, which every record repeats.
  while (!r.fim()) {
    std::string_view l = r.proxima();
    if (l.substr(0, 6) == "thermo") break;
  }
  if (r.fim()) r.erro("sem a linha \"thermo\"", "");
  r.proxima();
  while (!r.fim()) {
    std::string_view nome_linha = r.proxima();
    if (nome_linha.empty() || nome_linha[0] == '!') continue;
    if (nome_linha.substr(0, 3) == "END") break;
    if (r.fim()) r.erro("registro incompleto", nome_linha);
    std::string_view dados = r.proxima();
    const double n_real = r.real(dados, 0, 2);
    const int n_intervalos = static_cast<int>(n_real);
    if (n_intervalos < 0 || n_intervalos > 9 || n_intervalos != n_real)
      r.erro("numero de intervalos invalido", dados);

    EspecieTermo e;
    e.nome = std::string(colunas(nome_linha, 0, 18));
    bool aceita = n_intervalos > 0 && e.nome.find('+') == std::string::npos &&
                  e.nome.back() != '-';
    for (int k = 0; k < 5; ++k) {
      std::string_view simbolo = colunas(dados, 10 + 8 * k, 2);
      const double atomos = r.real(dados, 12 + 8 * k, 6);
      if (simbolo.empty() || atomos == 0.0) continue;
      const int el = elemento_do_simbolo(simbolo);
      if (el < 0)
        aceita = false;
      else
        e.atomos[el] += atomos;
    }
    e.condensada = r.real(dados, 50, 2) != 0.0;
    e.massa_molar = r.real(dados, 52, 13);
    e.h_formacao = r.real(dados, 65, 15);

    const int linhas_intervalos = n_intervalos > 0 ? 3 * n_intervalos : 1;
    for (int i = 0; i < linhas_intervalos && !r.fim(); i += 3) {
      std::string_view faixa = r.proxima();
      if (n_intervalos == 0) break;
      if (r.fim()) r.erro("registro incompleto", faixa);
      std::string_view c1 = r.proxima();
      if (r.fim()) r.erro("registro incompleto", c1);
      std::string_view c2 = r.proxima();
      IntervaloTermo in;
      in.t_min = r.real(faixa, 0, 11);
      in.t_max = r.real(faixa, 11, 11);
      // Every record of the products section has the exponents -2 to 4.
      static constexpr double kExpoentes[7] = {-2, -1, 0, 1, 2, 3, 4};
      if (r.real(faixa, 22, 1) != 7.0) r.erro("numero de coeficientes diferente de 7", faixa);
      for (int k = 0; k < 7; ++k)
        if (r.real(faixa, 23 + 5 * k, 5) != kExpoentes[k]) r.erro("expoentes inesperados", faixa);
      for (int k = 0; k < 5; ++k) in.a[k] = r.real(c1, 16 * k, 16);
      in.a[5] = r.real(c2, 0, 16);
      in.a[6] = r.real(c2, 16, 16);
      in.b0 = r.real(c2, 48, 16);
      in.b1 = r.real(c2, 64, 16);
      if (!(in.t_max > in.t_min)) r.erro("faixa de temperatura invalida", faixa);
      e.intervalos.push_back(in);
    }
    if (aceita) especies.push_back(std::move(e));
  }
  return especies;
}

PropriedadesTermo propriedades_termo(const EspecieTermo& especie, double T, double ln_T) {
  const IntervaloTermo* in = &especie.intervalos.front();
  for (const IntervaloTermo& i : especie.intervalos) {
    in = &i;
    if (T <= i.t_max) break;
  }
  const auto& a = in->a;
  const double inv = 1.0 / T;
  const double inv2 = inv * inv;
  const double T2 = T * T;
  const double T3 = T2 * T;
  const double T4 = T3 * T;
  PropriedadesTermo p;
  p.cp_R = a[0] * inv2 + a[1] * inv + a[2] + a[3] * T + a[4] * T2 + a[5] * T3 + a[6] * T4;
  p.h_RT = -a[0] * inv2 + a[1] * ln_T * inv + a[2] + a[3] * T / 2 + a[4] * T2 / 3 +
           a[5] * T3 / 4 + a[6] * T4 / 5 + in->b0 * inv;
  p.s_R = -a[0] * inv2 / 2 - a[1] * inv + a[2] * ln_T + a[3] * T + a[4] * T2 / 2 +
          a[5] * T3 / 3 + a[6] * T4 / 4 + in->b1;
  return p;
}
