/*
 * Turns the text of a motor file into a checked DescricaoMotor. The line loop in ler_motor_texto
 * strips comments, opens sections and hands each key to Leitor, which translates openMotor's names
 * to this format's own, applies units and stores the value with its line. A section is checked
 * only when it closes, at the next header or at the end of the text, because its keys may come in
 * any order. After the last line the propellants are completed, then the names the segments use
 * are resolved, then the whole motor is verified; the second step adds propellants that have no
 * reading record, so the order matters. Refusals raised here go through Leitor::erro, which
 * reports whatever line `linha` holds at that moment.
 */
#include "input/motor_arquivo.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "input/propelentes_nomeados.h"
#include "input/receita_motor.h"
#include "platform/arquivo_texto.h"
#include "text/avisos.h"
#include "text/erro.h"
#include "text/lexico.h"
#include "text/unidades.h"
#include "thermochemistry/ingredientes.h"

namespace {

/// A length above this, written without its unit, is refused: a grain
/// 33 m long is a slip for 33 mm, not a motor.
constexpr double kComprimentoSemUnidadeMaximo = 1.0;  // m

// nenhuma is the state before the first header; a key met there is refused by Leitor::valor.
enum class Secao { nenhuma, grao, propelente, faixa, bocal, camara, simulacao, erosao };

/// The peer's English names (openMotor's, as its .ric files and its screens
/// write them) beside this file's own: of a section (chave empty), of a key
/// in its section, or of a value of a key (valor_proprio set). A file may
/// mix them; a message names what the file wrote.
struct Apelido {
  Secao secao;
  std::string_view nome;     ///< the peer's
  std::string_view proprio;  ///< this file's
  std::string_view chave = {};  ///< for a value: the key (this file's name) it is a value of
};

// The lookups compare exact spelling and scope each entry by section, as "length" means
// comprimento in both a grain and a chamber and "m" means M only in a band. An empty `proprio`
// marks a section's name and a set `chave` marks a value, so each lookup must filter on both to
// avoid taking one kind for another.
constexpr Apelido kApelidos[] = {
    {Secao::grao, "grain", ""},          {Secao::propelente, "propellant", ""},
    {Secao::faixa, "tab", ""},           {Secao::bocal, "nozzle", ""},
    {Secao::camara, "chamber", ""},      {Secao::simulacao, "config", ""},
    {Secao::grao, "type", "tipo"},       {Secao::grao, "diameter", "d_externo"},
    {Secao::grao, "coreDiameter", "d_alma"},  {Secao::grao, "length", "comprimento"},
    {Secao::grao, "inhibitedEnds", "inibidas"},
    {Secao::propelente, "name", "nome"}, {Secao::propelente, "density", "massa_especifica"},
    {Secao::faixa, "minPressure", "p_min"},   {Secao::faixa, "maxPressure", "p_max"},
    {Secao::faixa, "m", "M"},            {Secao::faixa, "t", "T"},
    {Secao::bocal, "throat", "garganta"},     {Secao::bocal, "exit", "saida"},
    {Secao::bocal, "divAngle", "semiangulo"},
    {Secao::bocal, "throatLength", "comprimento_garganta"},
    {Secao::bocal, "efficiency", "eficiencia"},
    {Secao::camara, "length", "comprimento"},
    {Secao::simulacao, "timestep", "dt"},     {Secao::simulacao, "ambPressure", "p_atm"},
    {Secao::simulacao, "burnoutWebThres", "limiar_teia"},
    {Secao::simulacao, "mapDim", "dimensao_mapa"},
    {Secao::grao, "numFins", "aletas"},     {Secao::grao, "finWidth", "largura_aleta"},
    {Secao::grao, "finLength", "comprimento_aleta"},
    {Secao::grao, "invertedFins", "aletas_invertidas"},
    {Secao::grao, "numPoints", "pontas"},   {Secao::grao, "pointLength", "comprimento_ponta"},
    {Secao::grao, "pointWidth", "largura_ponta"},
    {Secao::grao, "coreOffset", "deslocamento_alma"},
    {Secao::grao, "slotWidth", "largura_fenda"},
    {Secao::grao, "slotOffset", "deslocamento_fenda"},
    {Secao::grao, "slotLength", "comprimento_fenda"},
    {Secao::grao, "rodDiameter", "d_haste"},  {Secao::grao, "supportDiameter", "d_suporte"},
    {Secao::grao, "forwardCoreDiameter", "d_alma_cabeca"},
    {Secao::grao, "aftCoreDiameter", "d_alma_bocal"},
    {Secao::grao, "End Burner", "queima_topo", "tipo"},
    {Secao::grao, "Finocyl", "finocyl", "tipo"},
    {Secao::grao, "Star Grain", "estrela", "tipo"},
    {Secao::grao, "Moon Burner", "lua", "tipo"},
    {Secao::grao, "C Grain", "fenda_c", "tipo"},
    {Secao::grao, "D Grain", "fenda_d", "tipo"},
    {Secao::grao, "X Core", "cruz", "tipo"},
    {Secao::grao, "Rod and Tube", "haste_tubo", "tipo"},
    {Secao::grao, "Conical", "conico", "tipo"},
    {Secao::grao, "Custom Grain", "personalizado", "tipo"},
    {Secao::grao, "true", "sim", "aletas_invertidas"},
    {Secao::grao, "false", "nao", "aletas_invertidas"},
    {Secao::grao, "Neither", "nenhuma", "inibidas"},
    {Secao::grao, "Top", "cabeca", "inibidas"},
    {Secao::grao, "Bottom", "bocal", "inibidas"},
    {Secao::grao, "Both", "ambas", "inibidas"},
};

// abrir_secao turns a peer's section name into this one, so that a single chain of comparisons
// serves both vocabularies.
std::string_view nome_proprio(Secao s) {
  switch (s) {
    case Secao::grao: return "grao";
    case Secao::propelente: return "propelente";
    case Secao::faixa: return "faixa";
    case Secao::bocal: return "bocal";
    case Secao::camara: return "camara";
    case Secao::simulacao: return "simulacao";
    case Secao::erosao: return "erosao";
    case Secao::nenhuma: break;
  }
  return {};
}

/// This file's name of a key the file wrote in section `s` (itself when it
/// has no alias).
std::string_view chave_propria(Secao s, std::string_view escrita) {
  // Entries of sections and of values are passed over: without the test on `chave`, a key spelled
  // "Top" would be taken for the key "cabeca". An unknown key comes back as written and is refused
  // later by its section's method.
  for (const Apelido& a : kApelidos)
    if (a.secao == s && !a.proprio.empty() && a.chave.empty() && a.nome == escrita) return a.proprio;
  return escrita;
}

/// The value as this file writes it, for a key (its own name) in section s.
std::string_view valor_proprio(Secao s, std::string_view chave, std::string_view escrito) {
  // A value with no entry is returned as written, so a message about a refused value quotes the
  // file's own text. BATES needs no entry, because tipo_segmento_do_nome accepts that spelling
  // itself.
  for (const Apelido& a : kApelidos)
    if (a.secao == s && a.chave == chave && a.nome == escrito) return a.proprio;
  return escrito;
}

/// The peer's name of a key of section s, or empty.
std::string_view chave_do_par(Secao s, std::string_view propria) {
  // The reverse of chave_propria, used by falta: in a [grain] section the missing d_externo is
  // reported as "diameter".
  for (const Apelido& a : kApelidos)
    if (a.secao == s && a.chave.empty() && a.proprio == propria) return a.nome;
  return {};
}

/// The peer's names of the keys of section s, for the list of what is
/// accepted.
std::string chaves_do_par(Secao s) {
  std::string r;
  for (const Apelido& a : kApelidos) {
    // Leaves only keys in the list, without section names or values. For camara the result is
    // "length"; for erosao, which has no entries, it is empty, and desconhecida then drops the
    // part of its message about openMotor.
    if (a.secao != s || a.proprio.empty() || !a.chave.empty()) continue;
    if (!r.empty()) r += ", ";
    r += a.nome;
  }
  return r;
}


/// The shaped ports' types by their names in the file.
bool tipo_de_porta(std::string_view v, TipoSegmento& tipo) {
  // bates and queima_topo are absent because tipo_segmento_do_nome tests them before calling here.
  // A shaped type needs its row here, and its required keys in chaves_da_porta, to be read and
  // checked. On failure `tipo` is left as it was.
  static constexpr std::pair<std::string_view, TipoSegmento> kTipos[] = {
      {"finocyl", TipoSegmento::finocyl},   {"estrela", TipoSegmento::estrela},
      {"lua", TipoSegmento::lua},           {"fenda_c", TipoSegmento::fenda_c},
      {"fenda_d", TipoSegmento::fenda_d},   {"cruz", TipoSegmento::cruz},
      {"haste_tubo", TipoSegmento::haste_tubo},
      {"personalizado", TipoSegmento::personalizado},
      {"conico", TipoSegmento::conico},
  };
  for (const auto& [nome, t] : kTipos)
    if (v == nome) {
      tipo = t;
      return true;
    }
  return false;
}

/// The keys a shaped port's type needs.
std::vector<const char*> chaves_da_porta(TipoSegmento tipo) {
  // Only the required keys are listed, by this format's names; fechar_secao reports the first one
  // missing. An optional key such as aletas_invertidas stays out, otherwise files that omit it
  // would be refused.
  switch (tipo) {
    case TipoSegmento::finocyl:
      return {"d_alma", "aletas", "largura_aleta", "comprimento_aleta"};
    case TipoSegmento::estrela: return {"pontas", "comprimento_ponta", "largura_ponta"};
    case TipoSegmento::lua: return {"d_alma", "deslocamento_alma"};
    case TipoSegmento::fenda_c: return {"largura_fenda", "deslocamento_fenda"};
    case TipoSegmento::fenda_d: return {"deslocamento_fenda"};
    case TipoSegmento::cruz: return {"largura_fenda", "comprimento_fenda"};
    case TipoSegmento::haste_tubo: return {"d_alma", "d_haste", "d_suporte"};
    case TipoSegmento::personalizado: return {"poligono"};
    case TipoSegmento::conico: return {"d_alma_cabeca", "d_alma_bocal"};
    // These two have no shaped port. The d_alma that a BATES grain needs is checked directly in
    // fechar_secao.
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo: break;
  }
  return {};
}

/// Whether a segment's `propelente = nome` names this propellant: by its
/// name as written, or both being the same preset of the table.
bool nomeia(std::string_view nome, const PropelenteMotor& p) {
  // The second test compares table entries by address, so two spellings that lead to one entry
  // count as the same propellant. The null test is needed: without it, two different names that
  // are both absent from the table would compare equal as null pointers.
  if (p.nome == nome) return true;
  const PropelenteNomeado* a = propelente_nomeado(nome);
  return a != nullptr && a == propelente_nomeado(p.nome);
}

// The state carried from line to line: the open section, the keys seen in it, and the motor built
// so far. Code that may refuse something must first set `linha` to the line to blame, as erro
// takes no line of its own.
struct Leitor {
  Leitor(const std::string& n, Avisos* a) : nome(n), avisos(a) {}
  // A reference, not a copy: the caller's string must outlive the reader.
  const std::string& nome;
  Avisos* avisos;  ///< null: the warnings are not wanted
  // Keyed by the names the motor's checks use, always in this format's vocabulary: "garganta",
  // "grao 2: d_alma", "faixa 1: p_min", or "propelente 2: faixa 1: p_min" for a band of the second
  // propellant. verificar_motor finds the line of a bad value through these keys, so both sides
  // must build them alike.
  LinhasMotor linhas;
  // 0 stands for no particular line, used for faults of the file as a whole.
  int linha = 0;
  Secao secao = Secao::nenhuma;
  int linha_secao = 0;
  // Holds this format's names, whatever the file wrote. It serves to refuse repeats, to find
  // missing keys and to copy line records to the copies of a grain.
  std::set<std::string, std::less<>> chaves;  ///< of the current section
  DescricaoMotor motor;
  std::int32_t quantidade = 1;  ///< copies of the current grain
  /// What the reader keeps of each [propelente] until the file ends: the
  /// motor's first, then the segments' own, as in motor.propelentes.
  struct PropelenteLido {
    /// k, M and T of [propelente], for every band of a named propellant;
    /// the line of the first of them, 0 when none was given.
    double k_geral = 0, M_geral = 0, T_geral = 0;
    // Flags of their own, so that a value the file states can be told from one it leaves out
    // without reserving a number for "absent".
    bool com_k = false, com_M = false, com_T = false;
    int linha_gerais = 0;
    std::string_view chave_geral;
    // 0 when the file gave no density, in which case the table's may be used.
    int linha_massa_especifica = 0;
    int linha_receita = 0;  ///< where [propelente] gave its recipe
    int linha_secao = 0;
  };
  // While the file is read, this holds one entry more than motor.propelentes, entry i matching
  // propelente_atual == i. resolver_propelentes_segmentos breaks that match by appending presets,
  // so anything that indexes both must run before it or stop at the size of `lidos`.
  std::vector<PropelenteLido> lidos;
  /// The [propelente] being read: 0 the motor's, i the segments' i - 1.
  std::size_t propelente_atual = 0;
  // The reference points into a vector once a second [propelente] exists, so it must not be kept
  // across anything that adds to motor.propelentes.
  PropelenteMotor& atual() {
    return propelente_atual == 0 ? motor.propelente : motor.propelentes[propelente_atual - 1];
  }
  /// The checks' name of a field of the current propellant.
  std::string do_atual(std::string nome_chave) const {
    return propelente_atual == 0 ? nome_chave : prefixo_propelente(propelente_atual - 1) + nome_chave;
  }
  /// The propellant each segment names by `propelente`, and its line (0: none).
  struct NomeDoSegmento {
    std::string nome;
    int linha = 0;
  };
  // Runs parallel to motor.segmentos: whatever adds a segment must add an entry here too, as
  // abrir_secao and fechar_secao do, since the names are resolved by index.
  std::vector<NomeDoSegmento> nomes_segmentos;

  /// The key being read, as this file names it and as the file wrote it:
  /// a message about it names the file's word.
  std::string_view chave_propria_atual, chave_escrita_atual;
  /// Whether the current section was opened by the peer's name ([grain]) or
  /// holds a key by its name: a key missing from it is named by the peer's
  /// name too.
  bool secao_do_par = false;

  [[noreturn]] void erro(std::string_view chave, const std::string& motivo,
                         std::string_view valor = {}) const {
    // Methods pass this format's name of a key; when it is the key being read, the file's spelling
    // takes its place, so a bad "diameter" is not reported as d_externo.
    if (!chave.empty() && chave == chave_propria_atual) chave = chave_escrita_atual;
    throw ErroES(ErroES::Tipo::entrada, nome, linha, std::string(chave), motivo,
                 std::string(valor));
  }

  // Returns the value in the base unit of `g`. For a length, "33 mm" gives 0.033; "0.033" gives
  // the same with a warning; a bare "33" is refused as above 1 m. A bare 0 passes without a
  // warning, as it is the same in every unit.
  double real(std::string_view chave, std::string_view valor, Grandeza g) {
    const NumeroComUnidade lido = separar_unidade(valor);
    double v = 0;
    if (const char* falha = falha_real(lido.numero, v)) erro(chave, falha, valor);
    if (lido.unidade.empty()) {
      if (g == Grandeza::comprimento && std::fabs(v) > kComprimentoSemUnidadeMaximo)
        erro(chave, "comprimento sem unidade acima de 1 m: escreva a unidade (" +
                        unidades_de(g) + ")", valor);
      // A bare length is in metres, which a builder who thinks in
      // millimetres reads as a grain a thousand times too large.
      if (g == Grandeza::comprimento && v != 0 && avisos != nullptr)
        avisar(*avisos, controles_escapados(nome) + ", linha " + std::to_string(linha) + " (" +
                            std::string(chave) + "): \"" + texto_legivel(std::string(valor)) +
                            "\" sem unidade, lido em metros; escreva a unidade (" +
                            unidades_de(g) + ")");
      return v;
    }
    double fator = 1;
    if (!fator_da_unidade(g, lido.unidade, fator)) erro(chave, falha_unidade(g), valor);
    // The conversion is a plain multiplication, so a unit whose scale has a shifted zero cannot be
    // expressed here.
    return v * fator;
  }

  // The whole text goes to the integer check with no unit split off, so a count followed by a unit
  // is not treated as in real().
  std::int32_t inteiro(std::string_view chave, std::string_view valor) {
    std::int32_t v = 0;
    if (const char* falha = falha_inteiro(valor, v)) erro(chave, falha, valor);
    return v;
  }

  // Checks what can be known only when a section is complete, and makes the copies of a grain. It
  // relies on `secao`, `chaves` and `quantidade` of the closing section, so it must run before
  // abrir_secao resets them, and once more after the last line, which no header follows.
  void fechar_secao() {
    if (secao == Secao::grao) {
      for (const char* c : {"tipo", "d_externo", "comprimento"})
        if (!chaves.count(c)) falta(c);
      // Taken by value because the loop below grows the same vector, which may move its elements
      // and leave a reference dangling. `tipo` was required just above, so the type used from here
      // on is one the file stated.
      Segmento s = motor.segmentos.back();
      if (s.tipo == TipoSegmento::bates && !chaves.count("d_alma")) falta("d_alma");
      for (const char* c : chaves_da_porta(s.tipo))
        if (!chaves.count(c)) falta(c);
      const std::string de = "grao " + std::to_string(motor.segmentos.size()) + ": ";
      // The grain read counts as the first copy. With quantidade = 3 in the first [grao], grains 2
      // and 3 are added and the next [grao] is number 4. The copies get line records of their own,
      // so that a fault found in "grao 3" still leads to the line that was written.
      for (std::int32_t i = 1; i < quantidade; ++i) {
        motor.segmentos.push_back(s);
        nomes_segmentos.push_back(nomes_segmentos.back());
        const std::string para = "grao " + std::to_string(motor.segmentos.size()) + ": ";
        for (const std::string& c : chaves) linhas[para + c] = linhas[de + c];
      }
    } else if (secao == Secao::faixa) {
      for (const char* c : {"p_min", "p_max", "a", "n"})
        if (!chaves.count(c)) falta(c);
      // With a recipe the equilibrium gives k, M and T; without, the band.
      for (const char* c : {"k", "M", "T"}) {
        // The recipe is already known here, because a band follows its [propelente] section and
        // that section closed when the band opened.
        if (atual().receita.empty() && !chaves.count(c)) falta(c);
        if (!atual().receita.empty() && chaves.count(c)) {
          linha = linha_secao;
          erro(c, "com a receita do propelente, k, M e T vem do equilibrio");
        }
      }
    } else if (secao == Secao::propelente) {
      // A segment names its own propellant by this name.
      if (propelente_atual > 0 && !chaves.count("nome")) falta("nome");
    } else if (secao == Secao::bocal) {
      if (!chaves.count("garganta")) falta("garganta");
    } else if (secao == Secao::erosao) {
      // Only this model requires the two constants; with the other models they may be left out.
      if (motor.erosao.modelo == ModeloErosao::lenoir_robillard)
        for (const char* c : {"alfa", "beta"})
          if (!chaves.count(c)) falta(c);
    }
  }

  [[noreturn]] void falta(const char* chave) {
    // The gap is noticed at the next header or at the end of the text, so the line is moved back
    // to the header of the section that lacks the key.
    linha = linha_secao;
    const std::string_view do_par = chave_do_par(secao, chave);
    erro(secao_do_par && !do_par.empty() ? do_par : std::string_view(chave),
         "chave obrigatoria ausente nesta secao");
  }

  // Closes the section before it, then prepares the state for the new one. `linha` is already the
  // new header's line here, and fechar_secao goes back to the old one only when it reports a
  // fault.
  void abrir_secao(std::string_view escrita) {
    fechar_secao();
    chaves.clear();
    linha_secao = linha;
    quantidade = 1;
    std::string_view nome_secao = escrita;
    secao_do_par = false;
    // Section names are the entries with an empty `proprio`. A name that is not there stays as
    // written and is compared with this format's own below.
    for (const Apelido& a : kApelidos)
      if (a.proprio.empty() && a.nome == escrita) {
        secao_do_par = true;
        nome_secao = nome_proprio(a.secao);
      }
    if (nome_secao == "grao") {
      if (motor.segmentos.size() >= static_cast<std::size_t>(kMaximoSegmentos))
        erro("", "o motor tem no maximo " + std::to_string(kMaximoSegmentos) + " graos", "[grao]");
      secao = Secao::grao;
      motor.segmentos.emplace_back();
      // The header's line stands for the segment when a fault has no key of its own to point at.
      motor.segmentos.back().linha = linha;
      nomes_segmentos.emplace_back();
    } else if (nome_secao == "propelente") {
      // The first is the motor's; each further one a segment's own, by its name.
      secao = Secao::propelente;
      // `vistas` decides, not whether motor.propelentes is empty: the first propellant lives in
      // motor.propelente, so that vector is still empty when the second section arrives.
      if (vistas.count(Secao::propelente)) {
        // The size plus one is the number of propellants already read, counting the motor's own.
        if (motor.propelentes.size() + 1 >= static_cast<std::size_t>(kMaximoSegmentos))
          erro("", "o motor tem no maximo " + std::to_string(kMaximoSegmentos) + " propelentes",
               "[propelente]");
        motor.propelentes.emplace_back();
      }
      // Gives 0 for the first section, as nothing was added, then 1 for the second, and so on.
      // Bands and keys that follow go to this propellant until the next [propelente], even if
      // other sections come between.
      propelente_atual = motor.propelentes.size();
      lidos.emplace_back();
      lidos.back().linha_secao = linha;
    } else if (nome_secao == "faixa") {
      if (!vistas.count(Secao::propelente))
        erro("", "uma [faixa] vem depois da secao [propelente]", "[faixa]");
      secao = Secao::faixa;
      // The band belongs to the latest propellant and is created empty; da_faixa fills the last
      // one.
      atual().faixas.emplace_back();
    } else if (nome_secao == "bocal") {
      secao = Secao::bocal;
    } else if (nome_secao == "camara") {
      secao = Secao::camara;
    } else if (nome_secao == "simulacao") {
      secao = Secao::simulacao;
    } else if (nome_secao == "erosao") {
      secao = Secao::erosao;
    } else {
      erro("", "secao desconhecida (grao, propelente, faixa, bocal, camara, simulacao, erosao; "
               "ou, como no openMotor, grain, propellant, tab, nozzle, chamber, config)",
           std::string("[") + std::string(escrita) + "]");
    }
    // Each of these fills one single part of the motor, so a second one would silently mix with
    // the first. Grains, propellants and bands may repeat. The test must precede the insertion
    // below, or every section would look repeated.
    if ((secao == Secao::bocal || secao == Secao::camara || secao == Secao::simulacao ||
         secao == Secao::erosao) &&
        vistas.count(secao))
      erro("", "secao repetida", std::string("[") + std::string(escrita) + "]");
    vistas.insert(secao);
  }

  std::set<Secao> vistas;

  // The path of each key: translate its name, refuse a repeat, record its line, translate its
  // value, then pass it to the method of the open section. The line is recorded before the value
  // is examined, under the name the motor's checks will use.
  void valor(std::string_view escrita, std::string_view v) {
    if (secao == Secao::nenhuma) erro(escrita, "chave fora de uma secao", v);
    const std::string_view chave = chave_propria(secao, escrita);
    chave_propria_atual = chave;
    chave_escrita_atual = escrita;
    if (chave != escrita) secao_do_par = true;
    // d_externo and diameter are one key.
    // A drawn port's polygons are one key each.
    if (!chaves.emplace(chave).second && chave != "poligono")
      erro(chave, "chave repetida nesta secao", v);
    // The name the motor's checks give the key, for their messages.
    std::string nome_chave(chave);
    // The numbers count from 1 and include the copies made by quantidade, so they are positions in
    // the motor and not the count of [grao] headers.
    if (secao == Secao::grao)
      nome_chave = "grao " + std::to_string(motor.segmentos.size()) + ": " + nome_chave;
    else if (secao == Secao::faixa)
      nome_chave = do_atual("faixa " + std::to_string(atual().faixas.size()) + ": " + nome_chave);
    else if (secao == Secao::propelente)
      nome_chave = do_atual(nome_chave);
    linhas[nome_chave] = linha;
    v = valor_proprio(secao, chave, v);
    switch (secao) {
      case Secao::grao: return do_grao(chave, v);
      case Secao::propelente: return do_propelente(chave, v);
      case Secao::faixa: return da_faixa(chave, v);
      case Secao::bocal: return do_bocal(chave, v);
      case Secao::camara: return da_camara(chave, v);
      case Secao::simulacao: return da_simulacao(chave, v);
      case Secao::erosao: return da_erosao(chave, v);
      case Secao::nenhuma: break;
    }
  }

  // `aceitas` lists this format's keys and is written by hand in each caller, so a new key must be
  // added there as well; the peer's names come from the table.
  [[noreturn]] void desconhecida(std::string_view chave, std::string_view v,
                                 const char* aceitas) {
    std::string lista = std::string("chave desconhecida nesta secao (aceitas: ") + aceitas;
    const std::string do_par = chaves_do_par(secao);
    if (!do_par.empty()) lista += "; ou, como no openMotor, " + do_par;
    erro(chave, lista + ")", v);
  }

  // Works on the last segment, the one its header created. Keys of any shape are accepted whatever
  // the type is, because tipo may be written after them; what the type requires is checked on
  // closing.
  void do_grao(std::string_view c, std::string_view v) {
    Segmento& s = motor.segmentos.back();
    if (c == "tipo") {
      if (!tipo_segmento_do_nome(v, s.tipo))
        erro(c, "tipo de grao desconhecido (BATES, queima_topo, finocyl, estrela, lua, fenda_c, "
                "fenda_d, cruz, haste_tubo, conico, personalizado; ou End Burner, Finocyl, Star "
                "Grain, Moon Burner, C Grain, D Grain, X Core, Rod and Tube, Conical, Custom "
                "Grain)", v);
    } else if (c == "d_externo") {
      s.d_externo = real(c, v, Grandeza::comprimento);
    } else if (c == "d_alma") {
      s.d_alma = real(c, v, Grandeza::comprimento);
    } else if (c == "comprimento") {
      s.comprimento = real(c, v, Grandeza::comprimento);
    } else if (c == "inibidas") {
      if (v == "nenhuma") s.inibidas = FacesInibidas::nenhuma;
      else if (v == "cabeca") s.inibidas = FacesInibidas::cabeca;
      else if (v == "bocal") s.inibidas = FacesInibidas::bocal;
      else if (v == "ambas") s.inibidas = FacesInibidas::ambas;
      else erro(c, "faces inibidas: nenhuma, cabeca, bocal ou ambas (ou Neither, Top, Bottom, "
                   "Both)", v);
    } else if (c == "propelente") {
      // Only noted here: the [propelente] with this name may come later in the file, so
      // resolver_propelentes_segmentos looks it up at the end.
      nomes_segmentos.back() = {std::string(v), linha};
    } else if (c == "quantidade") {
      // Bounded here, before a copy is made: the count alone could ask for
      // more segments than memory holds.
      quantidade = inteiro(c, v);
      // The current grain is already in the vector, hence the + 1: when it is the third, the limit
      // is kMaximoSegmentos - 2, itself included. The size is cast to a signed type so that the
      // subtraction cannot wrap round.
      const std::int64_t cabem =
          kMaximoSegmentos - static_cast<std::int64_t>(motor.segmentos.size()) + 1;
      if (quantidade < 1 || quantidade > cabem)
        erro(c, "um grao se repete de 1 a " + std::to_string(cabem) + " vezes (o motor tem no maximo " +
                    std::to_string(kMaximoSegmentos) + " graos)",
             v);
    } else if (!da_porta(c, v, s.porta)) {
      desconhecida(c, v, "tipo, d_externo, d_alma, comprimento, inibidas, propelente, quantidade, "
                         "aletas, largura_aleta, comprimento_aleta, aletas_invertidas, pontas, "
                         "comprimento_ponta, largura_ponta, deslocamento_alma, largura_fenda, "
                         "deslocamento_fenda, comprimento_fenda, d_haste, d_suporte, "
                         "d_alma_cabeca, d_alma_bocal, poligono");
    }
  }

  /// A shaped port's key; false when `c` is none.
  bool da_porta(std::string_view c, std::string_view v, PortaSegmento& p) {
    // Each key only stores its value. Returning false leaves the refusal to do_grao, whose message
    // lists all the keys of a grain.
    if (c == "aletas") p.aletas = inteiro(c, v);
    else if (c == "largura_aleta") p.largura_aleta = real(c, v, Grandeza::comprimento);
    else if (c == "comprimento_aleta") p.comprimento_aleta = real(c, v, Grandeza::comprimento);
    else if (c == "aletas_invertidas") {
      if (v == "sim") p.aletas_invertidas = true;
      else if (v == "nao") p.aletas_invertidas = false;
      else erro(c, "sim ou nao (ou true, false)", v);
    } else if (c == "pontas") p.pontas = inteiro(c, v);
    else if (c == "comprimento_ponta") p.comprimento_ponta = real(c, v, Grandeza::comprimento);
    else if (c == "largura_ponta") p.largura_ponta = real(c, v, Grandeza::comprimento);
    else if (c == "deslocamento_alma") p.deslocamento_alma = real(c, v, Grandeza::comprimento);
    else if (c == "largura_fenda") p.largura_fenda = real(c, v, Grandeza::comprimento);
    else if (c == "deslocamento_fenda") p.deslocamento_fenda = real(c, v, Grandeza::comprimento);
    else if (c == "comprimento_fenda") p.comprimento_fenda = real(c, v, Grandeza::comprimento);
    else if (c == "d_haste") p.d_haste = real(c, v, Grandeza::comprimento);
    else if (c == "d_suporte") p.d_suporte = real(c, v, Grandeza::comprimento);
    else if (c == "d_alma_cabeca") p.d_alma_cabeca = real(c, v, Grandeza::comprimento);
    else if (c == "d_alma_bocal") p.d_alma_bocal = real(c, v, Grandeza::comprimento);
    else if (c == "poligono") p.poligonos.push_back(poligono(c, v));
    else return false;
    return true;
  }

  /// "x y, x y, ... [unidade]": the vertices of one polygon of a drawn
  /// port, the unit (of length, m when left out) after the last one.
  PoligonoSegmento poligono(std::string_view c, std::string_view v) {
    std::vector<std::string_view> pontos;
    // Splits at the commas and keeps empty pieces, so a trailing comma yields an empty last point,
    // which is refused further down instead of being ignored.
    for (std::size_t inicio = 0;;) {
      const std::size_t virgula = v.find(',', inicio);
      pontos.push_back(sem_brancos(v.substr(inicio, virgula == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : virgula - inicio)));
      if (virgula == std::string_view::npos) break;
      inicio = virgula + 1;
    }
    double fator = 1;
    std::string_view& ultimo = pontos.back();
    // Looks for a third word in the last point. In "10 10 mm", `a` is the blank at 2 and `b` the
    // blank at 5, so "mm" is the unit and "10 10" the point; in "10 10" the second search finds
    // nothing and the factor stays 1.
    const std::size_t a = ultimo.find_first_of(" \t");
    const std::size_t b = a == std::string_view::npos ? a : ultimo.find_first_of(" \t",
                                                              ultimo.find_first_not_of(" \t", a));
    if (b != std::string_view::npos) {
      const std::string_view unidade = sem_brancos(ultimo.substr(b));
      if (!fator_da_unidade(Grandeza::comprimento, unidade, fator))
        erro(c, falha_unidade(Grandeza::comprimento), v);
      // `ultimo` refers to the element of `pontos`, so this removes the unit from the list that
      // the loop below reads.
      ultimo = sem_brancos(ultimo.substr(0, b));
    }
    if (pontos.size() < 3) erro(c, "um poligono tem 3 pontos ou mais (x y, x y, x y)", v);
    PoligonoSegmento q;
    for (const std::string_view ponto : pontos) {
      const std::size_t espaco = ponto.find_first_of(" \t");
      if (espaco == std::string_view::npos) erro(c, "um ponto e um par x y", ponto);
      // Read as plain numbers, because the unit was taken from the end of the list: as lengths,
      // each coordinate would be warned about, or refused above 1, for lacking one. With "mm", the
      // point 10 10 is stored as 0.01, 0.01.
      const double x = real(c, ponto.substr(0, espaco), Grandeza::nenhuma);
      const double y = real(c, sem_brancos(ponto.substr(espaco)), Grandeza::nenhuma);
      q.x.push_back(x * fator);
      q.y.push_back(y * fator);
    }
    return q;
  }

  void do_propelente(std::string_view c, std::string_view v) {
    PropelenteMotor& p = atual();
    PropelenteLido& lido = lidos.back();
    if (c == "nome") {
      // A repeated name would make a segment's choice ambiguous. Only earlier propellants are
      // compared: for the third, propelente_atual is 2 and j takes only 0, since index 1 is the
      // propellant being named.
      if (propelente_atual > 0) {
        if (nomeia(v, motor.propelente)) erro(c, "outro propelente deste motor tem este nome", v);
        for (std::size_t j = 0; j + 1 < propelente_atual; ++j)
          if (nomeia(v, motor.propelentes[j]))
            erro(c, "outro propelente deste motor tem este nome", v);
      }
      p.nome = std::string(v);
    } else if (c == "embutido") {
      p.embutido = inteiro(c, v);
      if (p.embutido < 0 || p.embutido > 3)
        erro(c, "propelente embutido de 0 a 3 (0 KNSu 65/35, 1 Polvora Bandeirante, "
                "2 KNSu 60/40, 3 KNSu 70/30)", v);
    } else if (c == "massa_especifica") {
      p.rho = real(c, v, Grandeza::densidade);
      lido.linha_massa_especifica = linha;
    } else if (c == "k" || c == "M" || c == "T") {
      // Kept aside instead of stored in the propellant, because they apply to bands that may come
      // from the table only at the end. The first of the three gives the key and the line for any
      // later refusal. chave_geral is a view, so the text it points to must last until
      // completar_propelente.
      if (lido.linha_gerais == 0) {
        lido.linha_gerais = linha;
        lido.chave_geral = c;
      }
      if (c == "k") lido.k_geral = real(c, v, Grandeza::nenhuma), lido.com_k = true;
      else if (c == "M") lido.M_geral = real(c, v, Grandeza::massa_molar), lido.com_M = true;
      else lido.T_geral = real(c, v, Grandeza::temperatura), lido.com_T = true;
    } else if (c == "a") {
      p.a = real(c, v, Grandeza::nenhuma);
    } else if (c == "n") {
      p.n = real(c, v, Grandeza::nenhuma);
    } else if (c == "Et") {
      p.Et = real(c, v, Grandeza::eficiencia);
    } else if (c == "receita") {
      ler_receita(v, nome, linha);  // an unknown ingredient stops here, at its line
      // The parsed recipe is discarded and the text kept: the bands' gas is worked out at the end,
      // when the bands are known.
      p.receita = std::string(v);
      lido.linha_receita = linha;
    } else {
      desconhecida(c, v, "nome, embutido, massa_especifica, a, n, Et, k, M, T, receita");
    }
  }

  void da_faixa(std::string_view c, std::string_view v) {
    FaixaPropelente& f = atual().faixas.back();
    if (c == "p_min") f.p_min = real(c, v, Grandeza::pressao);
    else if (c == "p_max") f.p_max = real(c, v, Grandeza::pressao);
    else if (c == "a") f.a = real(c, v, Grandeza::nenhuma);
    else if (c == "n") f.n = real(c, v, Grandeza::nenhuma);
    else if (c == "k") f.k = real(c, v, Grandeza::nenhuma);
    else if (c == "M") f.M = real(c, v, Grandeza::massa_molar);
    else if (c == "T") f.T = real(c, v, Grandeza::temperatura);
    else desconhecida(c, v, "p_min, p_max, a, n, k, M, T");
  }

  // The keys that return early leave com_perdas alone, so a nozzle given by its throat, Cd and
  // separation model alone carries no losses. A new key must go before or after that assignment
  // according to whether it describes the geometry.
  void do_bocal(std::string_view c, std::string_view v) {
    BocalMotor& b = motor.bocal;
    if (c == "garganta") {
      b.d_garganta = real(c, v, Grandeza::comprimento);
      return;
    }
    if (c == "Cd") {
      b.Cd = real(c, v, Grandeza::nenhuma);
      return;
    }
    // A model of the thrust, not of the geometry: it brings no losses.
    if (c == "separacao") {
      if (v == "nenhuma") b.separacao = SeparacaoBocal::nenhuma;
      else if (v == "summerfield") b.separacao = SeparacaoBocal::summerfield;
      else erro(c, "separacao do escoamento: nenhuma ou summerfield", v);
      return;
    }
    // Every other field states the nozzle's geometry, and with it the losses.
    b.com_perdas = true;
    if (c == "saida") {
      // Left out, there is no exit; written, it must have an area.
      b.d_saida = real(c, v, Grandeza::comprimento);
      // Written as a negation so that a NaN is refused too, which `<= 0` would let through.
      if (!(b.d_saida > 0)) erro(c, "a saida precisa ser maior que 0 (sem saida, omita a chave)", v);
    }
    else if (c == "semiangulo") b.semiangulo = real(c, v, Grandeza::angulo);
    else if (c == "comprimento_garganta") b.comprimento_garganta = real(c, v, Grandeza::comprimento);
    else if (c == "eficiencia") b.eficiencia = real(c, v, Grandeza::eficiencia);
    else desconhecida(c, v, "garganta, saida, semiangulo, comprimento_garganta, eficiencia, Cd, separacao");
  }

  void da_camara(std::string_view c, std::string_view v) {
    if (c == "volume_livre") {
      motor.volume_livre = real(c, v, Grandeza::volume);
      motor.com_volume_livre = true;
    } else if (c == "comprimento") {
      motor.comprimento_camara = real(c, v, Grandeza::comprimento);
      motor.com_comprimento_camara = true;
    } else desconhecida(c, v, "volume_livre, comprimento");
    // Tested after the store because `chaves` already holds the current key; the refusal therefore
    // falls on the second of the two, in whichever order they were written.
    if (chaves.count("volume_livre") && chaves.count("comprimento"))
      erro(c, "de a camara pelo volume_livre ou pelo comprimento, nao pelos dois", v);
  }

  // Ranges are checked here, at the key's own line. The coefficient may be 0, while viscosity,
  // alfa and beta must be above it; the negated comparisons refuse a NaN as well.
  void da_erosao(std::string_view c, std::string_view v) {
    ErosaoMotor& e = motor.erosao;
    if (c == "modelo") {
      if (v == "nenhum") e.modelo = ModeloErosao::nenhum;
      else if (v == "mukunda_paul") e.modelo = ModeloErosao::mukunda_paul;
      else if (v == "lenoir_robillard") e.modelo = ModeloErosao::lenoir_robillard;
      else erro(c, "modelo de queima erosiva: nenhum, mukunda_paul ou lenoir_robillard", v);
    } else if (c == "fatias") {
      e.fatias = inteiro(c, v);
      if (e.fatias < 1 || e.fatias > kMaximoFatias) erro(c, "de 1 a 1000 fatias por segmento", v);
    } else if (c == "viscosidade") {
      e.viscosidade = real(c, v, Grandeza::nenhuma);
      if (!(e.viscosidade > 0)) erro(c, "precisa ser maior que 0 (Pa s)", v);
    } else if (c == "alfa") {
      e.alfa = real(c, v, Grandeza::nenhuma);
      if (!(e.alfa > 0)) erro(c, "precisa ser maior que 0", v);
    } else if (c == "coeficiente") {
      e.coeficiente = real(c, v, Grandeza::nenhuma);
      if (!(e.coeficiente >= 0)) erro(c, "precisa ser 0 ou mais", v);
    } else if (c == "beta") {
      e.beta = real(c, v, Grandeza::nenhuma);
      if (!(e.beta > 0)) erro(c, "precisa ser maior que 0", v);
    } else {
      desconhecida(c, v, "modelo, fatias, viscosidade, alfa, beta, coeficiente");
    }
  }

  // Overwrites the defaults that por_numericos_padrao put in place, so a key left out keeps its
  // default. Apart from the map's size, the ranges are left to verificar_motor.
  void da_simulacao(std::string_view c, std::string_view v) {
    DescricaoMotor& m = motor;
    if (c == "dt") m.dt = real(c, v, Grandeza::tempo);
    else if (c == "tol_passo") m.tol_passo = real(c, v, Grandeza::nenhuma);
    else if (c == "max_passos") m.max_passos = inteiro(c, v);
    else if (c == "max_iter") m.max_iter = inteiro(c, v);
    else if (c == "tol") m.tol = real(c, v, Grandeza::pressao);
    else if (c == "relax") m.relax = real(c, v, Grandeza::nenhuma);
    else if (c == "ho") m.ho = real(c, v, Grandeza::pressao);
    else if (c == "p_atm") m.p_atm = real(c, v, Grandeza::pressao);
    else if (c == "limiar_teia") m.limiar_teia = real(c, v, Grandeza::comprimento);
    else if (c == "dimensao_mapa") {
      m.dimensao_mapa = inteiro(c, v);
      if (m.dimensao_mapa < 64 || m.dimensao_mapa > 4000) erro(c, "de 64 a 4000 celulas", v);
    } else desconhecida(c, v, "dt, tol_passo, max_passos, max_iter, tol, relax, ho, p_atm, limiar_teia, dimensao_mapa");
  }
};

/// A propellant named in the table takes its density and bands from it, but
/// for what the file states: massa_especifica, k, M and T of [propelente]
/// (on every band), or bands of its own, which replace the table's.
void aplicar_propelente_nomeado(Leitor& l, PropelenteMotor& p, const Leitor::PropelenteLido& lido) {
  // A propellant chosen by `embutido` is not looked up by name, so its name cannot bring in the
  // table's bands.
  const PropelenteNomeado* nomeado = p.embutido < 0 ? propelente_nomeado(p.nome) : nullptr;
  // k, M and T stated for the whole propellant need the table's bands to act on: they are refused
  // without a table entry, and also when the file has bands of its own, each of which must state
  // them.
  if (lido.linha_gerais != 0) {
    l.linha = lido.linha_gerais;
    if (nomeado == nullptr)
      l.erro(lido.chave_geral, "k, M e T no [propelente] valem so para um propelente da tabela "
                               "(motor_sim --propelentes); de-os em cada [faixa]");
    if (!p.faixas.empty())
      l.erro(lido.chave_geral, "as secoes [faixa] do arquivo substituem as do propelente da "
                               "tabela: de k, M e T em cada uma");
    l.linha = 0;
  }
  if (nomeado == nullptr) return;
  // The density is settled before the return below: a file that replaces the bands but gives no
  // density still gets the table's.
  if (lido.linha_massa_especifica == 0) p.rho = nomeado->rho;
  if (!p.faixas.empty()) return;
  p.faixas = nomeado->faixas;
  // Each value stated replaces the table's in all the bands, one by one: if only k was given,
  // every band takes that k and keeps its own M and T.
  for (FaixaPropelente& f : p.faixas) {
    if (lido.com_k) f.k = lido.k_geral;
    if (lido.com_M) f.M = lido.M_geral;
    if (lido.com_T) f.T = lido.T_geral;
  }
}

/// What a propellant of the file must be once all of it is read. The
/// motor's errors name no line, as they always have; a segment's own name
/// its section's.
void completar_propelente(Leitor& l, std::size_t indice) {
  // Must come first: atual() and do_atual() depend on it, and after reading it still points at the
  // last propellant of the file.
  l.propelente_atual = indice;
  PropelenteMotor& p = l.atual();
  const Leitor::PropelenteLido& lido = l.lidos[indice];
  const int linha = indice == 0 ? 0 : lido.linha_secao;
  l.linha = linha;
  // Checked before the table is applied, so that a recipe joined with k, M or T gets this reason
  // and not one about the table.
  if (!p.receita.empty() && lido.linha_gerais != 0) {
    l.linha = lido.linha_gerais;
    l.erro(lido.chave_geral, "com a receita do propelente, k, M e T vem do equilibrio");
  }
  // Has to precede the tests on bands, as a named propellant may get its bands only here and would
  // otherwise be refused for having none.
  aplicar_propelente_nomeado(l, p, lido);
  l.linha = linha;
  if (p.embutido >= 0 && !p.faixas.empty())
    l.erro(l.do_atual("faixa"), "um propelente embutido tem a e n proprios, sem faixas");
  if (p.embutido < 0 && p.faixas.empty())
    l.erro(l.do_atual("faixa"),
           "um propelente do usuario precisa de ao menos uma [faixa] (ou embutido = N, "
           "ou o nome de um propelente da tabela: motor_sim --propelentes)");
  if (!p.receita.empty()) {
    l.linha = lido.linha_receita;
    if (p.embutido >= 0) l.erro("receita", "um propelente embutido nao tem receita", p.receita);
    // Runs last because it works on the bands, which may be the file's or those just taken from
    // the table.
    gas_das_faixas(p, l.nome, l.linha);
  }
  l.linha = 0;
}

/// Each segment's `propelente = nome`: the motor's own, a further
/// [propelente] of the file, or else a preset of the table, which then
/// joins the motor's propellants once.
void resolver_propelentes_segmentos(Leitor& l) {
  DescricaoMotor& m = l.motor;
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Leitor::NomeDoSegmento& n = l.nomes_segmentos[i];
    // The segment has no `propelente` key, so its choice is left untouched.
    if (n.linha == 0) continue;
    Segmento& s = m.segmentos[i];
    if (nomeia(n.nome, m.propelente)) {
      // -1 stands for the motor's own propellant and 0 or more for an index in motor.propelentes.
      // The -2 below is only a mark for "not found yet": it is either replaced or the reading
      // stops.
      s.propelente = -1;
      continue;
    }
    s.propelente = -2;
    for (std::size_t j = 0; j < m.propelentes.size(); ++j)
      if (nomeia(n.nome, m.propelentes[j])) {
        s.propelente = static_cast<std::int32_t>(j);
        break;
      }
    if (s.propelente >= 0) continue;
    const PropelenteNomeado* nomeado = propelente_nomeado(n.nome);
    if (nomeado == nullptr) {
      l.linha = n.linha;
      l.erro("propelente",
             "propelente desconhecido: nem o nome de um [propelente] deste arquivo nem um da "
             "tabela (motor_sim --propelentes)",
             n.nome);
    }
    // The copy takes the table's name, so when a second segment names the same preset the search
    // above finds this one and nothing is added twice.
    PropelenteMotor p;
    p.nome = nomeado->nome;
    p.rho = nomeado->rho;
    p.faixas = nomeado->faixas;
    s.propelente = static_cast<std::int32_t>(m.propelentes.size());
    m.propelentes.push_back(std::move(p));
  }
  // A further section that no segment names burns nowhere: most likely a
  // segment that was meant to name it.
  if (l.avisos == nullptr) return;
  // Bounded by the sections read, not by motor.propelentes, whose end may now hold presets without
  // a section. Further propellant j has its record at j + 1, as record 0 is the motor's.
  for (std::size_t j = 0; j + 1 < l.lidos.size(); ++j) {
    bool nomeado = false;
    for (const Segmento& s : m.segmentos) nomeado = nomeado || s.propelente == static_cast<std::int32_t>(j);
    if (!nomeado)
      avisar(*l.avisos, controles_escapados(l.nome) + ", linha " +
                            std::to_string(l.lidos[j + 1].linha_secao) + " ([propelente]): \"" +
                            texto_legivel(m.propelentes[j].nome) +
                            "\" nao e o propelente de nenhum [grao] (propelente = NOME)");
  }
}

}  // namespace

bool tipo_segmento_do_nome(std::string_view nome, TipoSegmento& tipo) {
  // Accepts openMotor's names too, so it can be given a type from either vocabulary. For a value
  // that valor() has already translated, this step changes nothing.
  const std::string_view v = valor_proprio(Secao::grao, "tipo", nome);
  if (v == "BATES" || v == "bates") tipo = TipoSegmento::bates;
  else if (v == "queima_topo") tipo = TipoSegmento::queima_topo;
  else return tipo_de_porta(v, tipo);
  return true;
}

// `nome` serves as the name in messages and as the source of the title; no file is opened here.
// With `avisos` null the warnings are dropped, but faults still throw.
DescricaoMotor ler_motor_texto(const std::string& nome, const std::string& conteudo,
                               Avisos* avisos) {
  Leitor l(nome, avisos);
  l.motor.arquivo = nome;
  l.motor.titulo = titulo_do_arquivo(nome);
  por_numericos_padrao(l.motor);

  LinhasTexto linhas(nome, conteudo);
  std::string_view linha;
  while (linhas.proxima(linha)) {
    l.linha = linhas.numero();
    // Cut before anything else is looked at, so a '#' cannot be part of a value or a section's
    // name.
    const std::size_t comentario = linha.find('#');
    if (comentario != std::string_view::npos) linha = linha.substr(0, comentario);
    linha = sem_brancos(linha);
    if (linha.empty()) continue;
    if (linha.front() == '[') {
      // Also guarantees at least two characters for the substr below, since a lone "[" does not
      // end in ']'. "[]" passes and is refused by abrir_secao as an unknown section.
      if (linha.back() != ']') l.erro("", "secao sem ']'", linha);
      l.abrir_secao(sem_brancos(linha.substr(1, linha.size() - 2)));
      continue;
    }
    // Splits at the first '=', so any further one belongs to the value.
    const std::size_t igual = linha.find('=');
    if (igual == std::string_view::npos) l.erro("", "linha sem '=' (chave = valor)", linha);
    const std::string_view chave = sem_brancos(linha.substr(0, igual));
    const std::string_view valor = sem_brancos(linha.substr(igual + 1));
    if (chave.empty()) l.erro("", "chave vazia", linha);
    if (valor.empty()) l.erro(chave, kValorAusente);
    l.valor(chave, valor);
    // Cleared so that a later refusal about another section's key of the same name, such as a
    // missing comprimento, is not given the spelling of the last key read.
    l.chave_propria_atual = {};
  }
  // The last section has no header after it to close it.
  l.linha = linhas.numero();
  l.fechar_secao();
  l.linha = 0;
  DescricaoMotor& m = l.motor;
  // These must hold before the steps below: completing the first propellant reads entry 0 of
  // `lidos`, which exists only if a [propelente] was seen.
  if (m.segmentos.empty()) l.erro("grao", "o motor nao tem nenhuma secao [grao]");
  if (!l.vistas.count(Secao::propelente)) l.erro("propelente", "falta a secao [propelente]");
  if (!l.vistas.count(Secao::bocal)) l.erro("bocal", "falta a secao [bocal]");
  for (std::size_t i = 0; i < l.lidos.size(); ++i) completar_propelente(l, i);
  resolver_propelentes_segmentos(l);
  verificar_motor(m, &l.linhas);
  // Moved only after verificar_motor has used the table. Being shared and constant, it can be held
  // by copies of the description without being duplicated.
  m.linhas = std::make_shared<const LinhasMotor>(std::move(l.linhas));
  return m;
}

// The path is passed on as the name, so messages and the motor's title come from it.
DescricaoMotor ler_motor_arquivo(const std::string& caminho, Avisos* avisos) {
  const AberturaTexto abertura{false, "nao foi possivel abrir o arquivo do motor", nullptr};
  const ArquivoTexto arquivo = ler_arquivo_texto(caminho, abertura);
  return ler_motor_texto(caminho, arquivo.conteudo, avisos);
}
