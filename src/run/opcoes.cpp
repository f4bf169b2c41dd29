#include "run/opcoes.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "propellant/matematica.h"
#include "text/erro.h"
#include "text/numeros.h"
#include "text/versao.h"

namespace {

enum Codigo : int {
  kAjuda = 'h',
  kVersao = 1000,
  kEng,
  kCsv,
  kFabricante,
  kMassaVazia,
  kAtrasos,
  kDiametroMotor,
  kComprimentoMotor,
  kPontos,
  kVarrer,
  kThreads,
  kParte,
  kRetomar,
  kModelo,
  kMotor,
  kEquilibrio,
  kPressao,
  kRazaoAreas,
  kPressaoSaida,
  kPropelentes,
  kRic,
  kSeparacao,
  kCalibrar,
  kAjustar,
  kErosao,
  kPasso,
};

constexpr option kOpcoes[] = {
    {"ajuda", no_argument, nullptr, kAjuda},
    {"help", no_argument, nullptr, kAjuda},
    {"versao", no_argument, nullptr, kVersao},
    {"version", no_argument, nullptr, kVersao},
    {"eng", no_argument, nullptr, kEng},
    {"csv", no_argument, nullptr, kCsv},
    {"fabricante", required_argument, nullptr, kFabricante},
    {"massa-vazia", required_argument, nullptr, kMassaVazia},
    {"atrasos", required_argument, nullptr, kAtrasos},
    {"diametro-motor", required_argument, nullptr, kDiametroMotor},
    {"comprimento-motor", required_argument, nullptr, kComprimentoMotor},
    {"pontos", required_argument, nullptr, kPontos},
    {"varrer", required_argument, nullptr, kVarrer},
    {"threads", required_argument, nullptr, kThreads},
    // The name the option had first, kept for the scripts that use it.
    {"processos", required_argument, nullptr, kThreads},
    {"parte", required_argument, nullptr, kParte},
    {"retomar", no_argument, nullptr, kRetomar},
    {"modelo", required_argument, nullptr, kModelo},
    {"motor", required_argument, nullptr, kMotor},
    {"equilibrio", required_argument, nullptr, kEquilibrio},
    {"pressao", required_argument, nullptr, kPressao},
    {"razao-areas", required_argument, nullptr, kRazaoAreas},
    {"pressao-saida", required_argument, nullptr, kPressaoSaida},
    {"propelentes", no_argument, nullptr, kPropelentes},
    {"ric", no_argument, nullptr, kRic},
    {"separacao", required_argument, nullptr, kSeparacao},
    {"calibrar", required_argument, nullptr, kCalibrar},
    {"ajustar", required_argument, nullptr, kAjustar},
    {"erosao", required_argument, nullptr, kErosao},
    {"passo", required_argument, nullptr, kPasso},
    {nullptr, 0, nullptr, 0},
};

const char* nome_opcao(int codigo) {
  for (const option& o : kOpcoes)
    if (o.name && o.val == codigo) return o.name;
  return "?";
}

std::string valor_invalido(const char* opcao, std::string_view valor, const char* esperado) {
  return std::string("--") + opcao + ": valor invalido \"" +
         texto_legivel(std::string(valor)) + "\" (" + esperado + ")";
}

bool real_finito(std::string_view texto, double& valor) {
  bool fora = false;
  return analisar_real(texto, valor, fora) && std::isfinite(valor);
}

/// The sizes of a motor that the motor files can carry: 100 t of hardware,
/// 100 m of diameter or length. Beyond, the .rse's grams and the .eng's
/// whole millimetres no longer print as numbers its readers take.
constexpr double kMassaVaziaMaxima = 1e5;   // kg
constexpr double kMedidaMotorMaxima = 1e5;  // mm

bool inteiro(std::string_view texto, std::int32_t& valor) {
  bool fora = false;
  return analisar_inteiro(texto, valor, fora);
}

bool token_ascii(std::string_view texto) {
  if (texto.empty()) return false;
  for (char c : texto) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
  }
  return true;
}

/// "P", or whole seconds separated by '-' ("3-5-7"); P may stand among them.
bool lista_atrasos(std::string_view texto) {
  if (texto.empty()) return false;
  std::size_t inicio = 0;
  for (;;) {
    std::size_t fim = texto.find('-', inicio);
    std::string_view item = texto.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio);
    if (item.empty() || item.size() > 4) return false;
    if (item != "P")
      for (char c : item)
        if (c < '0' || c > '9') return false;
    if (fim == std::string_view::npos) return true;
    inicio = fim + 1;
  }
}

/// "K/N" with 1 <= K <= N.
bool v_em_partes_ou_retomar(const OpcoesVarredura& v) { return v.em_partes || v.retomar; }

bool parte_de(std::string_view texto, std::int32_t& k, std::int32_t& n) {
  std::size_t barra = texto.find('/');
  if (barra == std::string_view::npos) return false;
  return inteiro(texto.substr(0, barra), k) && inteiro(texto.substr(barra + 1), n) && n >= 1 &&
         k >= 1 && k <= n;
}

/// A pressure with its unit ("1000psi", "20bar", "2.5MPa", "1atm"), in Pa,
/// above 0 and up to 1000 bar: the range of the thermodynamic records.
bool pressao(std::string_view texto, double& pa) {
  static constexpr struct {
    const char* sufixo;
    double fator;
  } kUnidades[] = {{"MPa", 1e6}, {"kPa", 1e3}, {"Pa", 1.0},
                   {"bar", 1e5}, {"atm", 101325.0}, {"psi", 6894.757293168361}};
  for (const auto& u : kUnidades) {
    const std::string_view s = u.sufixo;
    if (texto.size() > s.size() && texto.substr(texto.size() - s.size()) == s) {
      double v = 0;
      if (!real_finito(texto.substr(0, texto.size() - s.size()), v)) return false;
      pa = v * u.fator;
      return pa > 0 && pa <= 1e8;
    }
  }
  return false;
}

/// One pressure, or "DE:ATE[:N]": N pressures (10 unless given, 2 to 1000)
/// in geometric steps from DE to ATE.
bool pressoes(std::string_view texto, std::vector<double>& lista) {
  lista.clear();
  const std::size_t p1 = texto.find(':');
  if (p1 == std::string_view::npos) {
    double p = 0;
    if (!pressao(texto, p)) return false;
    lista.push_back(p);
    return true;
  }
  const std::size_t p2 = texto.find(':', p1 + 1);
  double de = 0, ate = 0;
  std::int32_t n = 10;
  if (!pressao(texto.substr(0, p1), de)) return false;
  if (!pressao(texto.substr(p1 + 1, p2 == std::string_view::npos ? p2 : p2 - p1 - 1), ate))
    return false;
  if (p2 != std::string_view::npos && (!inteiro(texto.substr(p2 + 1), n) || n < 2 || n > 1000))
    return false;
  if (!(ate > de)) return false;
  // Each step multiplies by the same ratio; the last point is ATE itself.
  const double razao = ate / de;
  for (std::int32_t i = 0; i < n; ++i)
    lista.push_back(i + 1 == n ? ate : de * potencia(razao, static_cast<double>(i) / (n - 1)));
  return true;
}

}  // namespace

bool ler_opcoes(int argc, char** argv, Opcoes& opcoes, std::string& erro) {
  opcoes = Opcoes{};
  bool ajuda = false, versao = false, propelentes = false;
  bool dados_motor = false;  // any option that only the .eng export reads
  const char* opcao_do_motor = nullptr;
  bool so_varredura = false;
  bool so_equilibrio = false;  // an option that only --equilibrio reads
  const char* opcao_do_equilibrio = nullptr;
  const char* opcao_alheia = nullptr;  // an option --equilibrio does not take
  const char* opcao_da_varredura = nullptr;

  // '+': stop at the first argument that is not an option (it is then an
  // unknown argument); ':': report a missing value apart from an unknown one.
  opterr = 0;
  optind = 0;
  // Every option at most once, the flags too: a second value would silently
  // replace the first, and a doubled flag is a slip of a script all the same.
  std::vector<int> dadas;
  for (;;) {
    int indice = -1;
    const int c = getopt_long(argc, argv, "+:h", kOpcoes, &indice);
    if (c == -1) break;
    const std::string_view valor = optarg ? optarg : "";
    // As typed: --processos and --threads are one option.
    const char* nome = indice >= 0 ? kOpcoes[indice].name : nome_opcao(c);
    if (c != ':' && c != '?' && std::find(dadas.begin(), dadas.end(), c) != dadas.end())
      return erro = std::string("a opcao --") + nome +
                    " foi dada mais de uma vez; veja motor_sim --ajuda",
             false;
    dadas.push_back(c);
    OpcoesExportacao& e = opcoes.exportacao;
    OpcoesVarredura& v = opcoes.varredura;
    switch (c) {
      case kAjuda: ajuda = true; break;
      case kVersao: versao = true; break;
      case kPropelentes: propelentes = true; break;
      case kEng: e.eng = true; break;
      case kCsv: e.csv = true; break;
      case kRic: e.ric = true; break;
      case kFabricante:
        if (!token_ascii(valor))
          return erro = valor_invalido(nome, valor, "uma palavra de ASCII, sem brancos"), false;
        e.fabricante = std::string(valor);
        break;
      case kMassaVazia:
        if (!real_finito(valor, e.massa_vazia) || e.massa_vazia < 0 ||
            e.massa_vazia > kMassaVaziaMaxima)
          return erro = valor_invalido(nome, valor, "massa em kg, de 0 a 100000"), false;
        break;
      case kAtrasos:
        if (!lista_atrasos(valor))
          return erro = valor_invalido(nome, valor, "segundos separados por '-', ou P"), false;
        e.atrasos = std::string(valor);
        break;
      case kDiametroMotor:
        if (!real_finito(valor, e.diametro_motor) || !(e.diametro_motor > 0) ||
            e.diametro_motor > kMedidaMotorMaxima)
          return erro = valor_invalido(nome, valor, "mm, maior que 0 e ate 100000"), false;
        break;
      case kComprimentoMotor:
        if (!real_finito(valor, e.comprimento_motor) || !(e.comprimento_motor > 0) ||
            e.comprimento_motor > kMedidaMotorMaxima)
          return erro = valor_invalido(nome, valor, "mm, maior que 0 e ate 100000"), false;
        break;
      case kPontos:
        // The first point, the peak and the final zero.
        if (!inteiro(valor, e.pontos) || e.pontos < 3)
          return erro = valor_invalido(nome, valor, "um inteiro, 3 ou mais"), false;
        break;
      case kVarrer:
        if (valor.empty()) return erro = valor_invalido(nome, valor, "o arquivo da varredura"), false;
        v.arquivo = std::string(valor);
        break;
      case kThreads:
        if (!inteiro(valor, v.threads) || v.threads < 1)
          return erro = valor_invalido(nome, valor, "um inteiro, 1 ou mais"), false;
        break;
      case kParte:
        if (!parte_de(valor, v.parte, v.partes))
          return erro = valor_invalido(nome, valor, "K/N, com 1 <= K <= N"), false;
        v.em_partes = true;
        break;
      case kRetomar: v.retomar = true; break;
      case kModelo:
        if (!modelo_do_nome(valor, opcoes.modelo)) {
          const std::string esperado =
              std::string(kNomesModelo[0]) + " ou " + std::string(kNomesModelo[1]);
          return erro = valor_invalido(nome, valor, esperado.c_str()), false;
        }
        break;
      case kMotor:
        if (valor.empty()) return erro = valor_invalido(nome, valor, "o arquivo do motor"), false;
        opcoes.motor = std::string(valor);
        break;
      case kEquilibrio:
        if (valor.empty())
          return erro = valor_invalido(nome, valor, "a receita, como \"KNO3 65, sorbitol 35\""),
                 false;
        opcoes.equilibrio.receita = std::string(valor);
        break;
      case kPressao:
        if (!pressoes(valor, opcoes.equilibrio.pressoes))
          return erro = valor_invalido(nome, valor,
                                       "pressao com unidade (Pa, kPa, MPa, bar, atm, psi) ate "
                                       "1000 bar, ou DE:ATE[:N]"),
                 false;
        break;
      case kRazaoAreas: {
        double e = 0;
        if (!real_finito(valor, e) || !(e > 1) || e > 1e4)
          return erro = valor_invalido(nome, valor, "Ae/At, acima de 1 e ate 10000"), false;
        opcoes.equilibrio.expansao = {false, e};
        break;
      }
      case kPressaoSaida: {
        double p = 0;
        if (!pressao(valor, p))
          return erro = valor_invalido(nome, valor, "pressao com unidade (Pa, kPa, MPa, bar, atm, psi)"),
                 false;
        opcoes.equilibrio.expansao = {true, p};
        break;
      }
      case kSeparacao:
        if (valor == "summerfield") opcoes.escolhas.separacao = SeparacaoBocal::summerfield;
        else if (valor == "nenhuma") opcoes.escolhas.separacao = SeparacaoBocal::nenhuma;
        else return erro = valor_invalido(nome, valor, "summerfield ou nenhuma"), false;
        opcoes.escolhas.com_separacao = true;
        break;
      case kErosao:
        if (valor == "mukunda_paul") opcoes.escolhas.erosao = ModeloErosao::mukunda_paul;
        else if (valor == "lenoir_robillard") opcoes.escolhas.erosao = ModeloErosao::lenoir_robillard;
        else if (valor == "nenhum") opcoes.escolhas.erosao = ModeloErosao::nenhum;
        else return erro = valor_invalido(nome, valor, "mukunda_paul, lenoir_robillard ou nenhum"), false;
        opcoes.escolhas.com_erosao = true;
        break;
      case kPasso: {
        double tol = 0;
        if (valor == "fixo") {
          tol = 0;
        } else if (valor == "adaptativo") {
          tol = kTolPassoMotor;
        } else if (!real_finito(valor, tol) || !(tol > 0 && tol < 1)) {
          return erro = valor_invalido(nome, valor,
                                       "fixo, adaptativo ou a tolerancia relativa, acima de 0 e"
                                       " abaixo de 1"),
                 false;
        }
        opcoes.escolhas.com_passo = true;
        opcoes.escolhas.tol_passo = tol;
        opcoes.varredura.passo = std::string(valor);
        opcoes.varredura.tol_passo = tol;
        break;
      }
      case kCalibrar:
        if (valor.empty()) return erro = valor_invalido(nome, valor, "o arquivo do ensaio"), false;
        opcoes.calibracao.ensaio = std::string(valor);
        break;
      case kAjustar:
        if (valor == "nenhum") {
          opcoes.calibracao.so_comparar = true;
        } else if (!ler_parametros_ajuste(std::string(valor), opcoes.calibracao.quais)) {
          return erro = valor_invalido(nome, valor,
                                       "nenhum, ou a, n, cstar, bocal e erosao separados por"
                                       " virgulas, cada um uma vez"),
                 false;
        }
        break;
      case ':':
        erro = std::string("a opcao ") + texto_legivel(argv[optind - 1]) +
               " precisa de um valor; veja motor_sim --ajuda";
        return false;
      default:
        erro = std::string("argumento desconhecido: \"") + texto_legivel(argv[optind - 1]) +
               "\"; veja motor_sim --ajuda";
        return false;
    }
    if (c >= kFabricante && c <= kPontos) {
      dados_motor = true;
      opcao_do_motor = nome;
    }
    if (c == kPressao || c == kRazaoAreas || c == kPressaoSaida) {
      so_equilibrio = true;
      opcao_do_equilibrio = nome;
    }
    if (c != kEquilibrio && c != kPressao && c != kRazaoAreas && c != kPressaoSaida &&
        c != kCsv && c != kAjuda && c != kVersao)
      opcao_alheia = nome;
    if (c == kThreads || c == kParte || c == kRetomar) {
      so_varredura = true;
      opcao_da_varredura = nome;
    }
  }
  if (optind < argc) {
    erro = std::string("argumento desconhecido: \"") + texto_legivel(argv[optind]) +
           "\"; veja motor_sim --ajuda";
    return false;
  }

  if (ajuda) {
    opcoes.acao = Opcoes::Acao::ajuda;
    return true;
  }
  if (versao) {
    opcoes.acao = Opcoes::Acao::versao;
    return true;
  }
  const bool equilibrio = !opcoes.equilibrio.receita.empty();
  if (so_equilibrio && !equilibrio) {
    erro = std::string("--") + opcao_do_equilibrio +
           " so vale com --equilibrio; veja motor_sim --ajuda";
    return false;
  }
  if (equilibrio && opcao_alheia) {
    erro = std::string("--equilibrio nao se combina com --") + opcao_alheia +
           "; veja motor_sim --ajuda";
    return false;
  }
  if (equilibrio) {
    opcoes.equilibrio.csv = opcoes.exportacao.csv;
    if (!opcoes.equilibrio.csv && opcoes.equilibrio.pressoes.size() > 1) {
      erro = "--pressao DE:ATE so vale com --csv; veja motor_sim --ajuda";
      return false;
    }
    opcoes.acao = Opcoes::Acao::equilibrio;
    return true;
  }
  if (propelentes) {
    opcoes.acao = Opcoes::Acao::propelentes;
    return true;
  }
  const bool varrer = !opcoes.varredura.arquivo.empty();
  if (dados_motor && !opcoes.exportacao.eng) {
    erro = std::string("--") + opcao_do_motor + " so vale com --eng; veja motor_sim --ajuda";
    return false;
  }
  const bool calibrar = !opcoes.calibracao.ensaio.empty();
  if (calibrar) {
    if (opcoes.motor.empty())
      return erro = "--calibrar so vale com --motor; veja motor_sim --ajuda", false;
    if (varrer || opcoes.exportacao.eng || opcoes.exportacao.csv || opcoes.exportacao.ric ||
        dados_motor)
      return erro = "--calibrar nao se combina com --varrer, --eng, --csv nem --ric; veja"
                    " motor_sim --ajuda",
             false;
    if (v_em_partes_ou_retomar(opcoes.varredura))
      return erro = "--parte e --retomar so valem com --varrer; veja motor_sim --ajuda", false;
    opcoes.calibracao.threads = opcoes.varredura.threads;
    opcoes.acao = Opcoes::Acao::calibracao;
    return true;
  }
  if (std::find(dadas.begin(), dadas.end(), kAjustar) != dadas.end())
    return erro = "--ajustar so vale com --calibrar; veja motor_sim --ajuda", false;
  if (opcoes.escolhas.com_separacao && opcoes.motor.empty())
    return erro = "--separacao so vale com --motor; veja motor_sim --ajuda", false;
  if (opcoes.escolhas.com_erosao && opcoes.motor.empty())
    return erro = "--erosao so vale com --motor; veja motor_sim --ajuda", false;
  if (opcoes.escolhas.com_erosao && varrer)
    return erro = "--erosao nao se combina com --varrer (de a secao [erosao] do arquivo do"
                  " motor); veja motor_sim --ajuda",
           false;
  if (opcoes.escolhas.com_separacao && varrer)
    return erro = "--separacao nao se combina com --varrer (de a chave separacao no [bocal] do"
                  " arquivo do motor); veja motor_sim --ajuda",
           false;
  if (so_varredura && !varrer) {
    erro = std::string("--") + opcao_da_varredura + " so vale com --varrer; veja motor_sim --ajuda";
    return false;
  }
  if (varrer && (opcoes.exportacao.eng || opcoes.exportacao.csv || opcoes.exportacao.ric)) {
    erro = "--varrer nao se combina com --eng, --csv nem --ric; veja motor_sim --ajuda";
    return false;
  }
  if (opcoes.exportacao.ric && opcoes.motor.empty()) {
    erro = "--ric so vale com --motor (o motor de entrada.txt nao e um motor do openMotor); "
           "veja motor_sim --ajuda";
    return false;
  }
  opcoes.acao = varrer ? Opcoes::Acao::varredura : Opcoes::Acao::corrida;
  return true;
}

std::string texto_versao() { return std::string("motor_sim ") + kVersaoPrograma; }

const char* texto_ajuda() {
  return R"(Uso: motor_sim [opcoes]

Simula a balistica interna de um motor-foguete de propelente solido: um grao
queimando numa camara que descarrega por um bocal. Sem opcoes, le entrada.txt
(e tabela_pq.txt quando tab_pq e 1) da pasta de trabalho e escreve em ./output/
o historico no tempo, o relatorio de resultados, os roteiros do gnuplot e suas
imagens; para o grao tipo 4, tambem a animacao GIF feita a partir de ./temp/.
As pastas ./output/ (e ./temp/ para o grao tipo 4) devem existir.

AVISO: o modelo deixa de fora a fase condensada no escoamento, a queima
erosiva e as perdas de calor. As pressoes e o impulso calculados podem ficar
muito abaixo dos de um ensaio estatico (em motores de KNSu, cerca de metade da
pressao de pico). Compare com um ensaio antes de confiar em valores absolutos,
e nunca dimensione o envelope, o bocal ou a tampa so por estas pressoes.

Opcoes:
  -h, --ajuda, --help   mostra este texto e termina
  --versao, --version   mostra a versao e termina
  --propelentes         mostra os propelentes da tabela (nome = ... de um
                        arquivo de motor), com suas faixas e fontes, e termina

Modelo da camara:
  --modelo gas          (padrao) so a fracao gasosa (1 - X) da massa queimada
                        entra no balanco da camara: o modelo de sempre, cujas
                        pressoes ficam perto da metade das de um motor real
  --modelo mistura      toda a massa queimada entra no balanco (as
                        propriedades dos ajustes ja sao as da mistura): as
                        pressoes a usar para dimensionar o envelope e o bocal

Curva de empuxo para simuladores de voo (alem dos arquivos de sempre):
  --eng                 tambem ./output/<titulo>.eng (RASP) e .rse (RockSim)
  --csv                 tambem ./output/<titulo>.csv (historico em CSV, UTF-8)
  --fabricante TEXTO    fabricante, uma palavra (padrao: motor_sim)
  --massa-vazia KG      massa do motor sem propelente, kg, de 0 a 100000
                        (padrao: 0)
  --atrasos LISTA       atrasos em s separados por '-' (padrao: P, sem ejecao)
  --diametro-motor MM   diametro do motor, mm, acima de 0 e ate 100000
                        (padrao: diametro externo do grao)
  --comprimento-motor MM  comprimento do motor, mm, acima de 0 e ate 100000
                        (padrao: comprimento do grao)
  --pontos N            no maximo N pontos na curva do .eng, 3 ou mais
                        (padrao: 100)

Motor descrito (graos em segmentos, propelente proprio, bocal com saida):
  --motor ARQUIVO       roda o motor de ARQUIVO em vez de entrada.txt: um
                        arquivo de motor (chave = valor) ou um .ric do
                        openMotor; os arquivos de saida levam o nome dele;
                        com --varrer, o motor da varredura
  --ric                 tambem ./output/<titulo>.ric: o motor de --motor
                        como arquivo do openMotor

  --separacao MODELO    o empuxo dos passos com o escoamento descolado no bocal:
                        summerfield (o bocal termina onde a pressao cai a
                        0.4 p_atm) ou nenhuma (a perda toda da sobre-expansao);
                        vale sobre a chave separacao do arquivo do motor

  --erosao MODELO       queima erosiva, cada segmento BATES ou de porta no mapa
                        em fatias ao longo do eixo, cada uma na taxa do
                        fluxo de massa na sua porta: mukunda_paul, lenoir_robillard (alfa e beta da
                        secao [erosao] do motor) ou nenhum; vale sobre o
                        modelo do arquivo do motor

  --passo PASSO         o tamanho dos passos de tempo: fixo (todos dt, o
                        padrao de entrada.txt), adaptativo (cada passo pelo
                        erro local da pressao e da distancia queimada, com
                        a tolerancia relativa 0.001, o padrao dos motores
                        descritos) ou a tolerancia, acima de 0 e abaixo de 1;
                        vale sobre a chave tol_passo do arquivo do motor;
                        o grao tipo 4 anda sempre no passo fixo; com
                        --varrer, o passo dos casos que nao variam tol_passo

Calibracao por um ensaio estatico (com --motor):
  --calibrar ENSAIO     ajusta o motor a curva medida de ENSAIO (colunas com
                        nome e unidade no cabecalho: tempo, empuxo e, quando
                        houver, pressao) e escreve ./output/<titulo>_ajustado.txt,
                        a tabela _calibracao.csv e seu grafico
  --ajustar LISTA       o que ajustar, separado por virgulas: a, n, cstar
                        (eficiencia de combustao), bocal (eficiencia do bocal),
                        erosao (o coeficiente da queima erosiva);
                        nenhum so compara (padrao: a,n,cstar,bocal com pressao
                        medida, a,n,bocal sem ela); --threads N limita as
                        simulacoes simultaneas

Varredura de projeto:
  --varrer ARQUIVO      roda os casos de ARQUIVO sobre o motor de entrada.txt e
                        escreve ./output/varredura.csv
  --threads N           os casos em N threads (padrao: uma por nucleo);
                        --processos N e o mesmo
  --parte K/N           so a parte K de N dos casos, em
                        ./output/varredura_parteK-de-N.csv
  --retomar             continua o arquivo que uma varredura interrompida
                        deixou (SIGTERM, SIGINT ou SIGHUP param a varredura
                        com as linhas prontas escritas), depois de conferi-lo

Equilibrio quimico de um propelente pela receita (sem simulacao):
  --equilibrio RECEITA  escreve o estado da camara, da garganta e da saida
                        (T, massa molar, fracao condensada, gama, c*, Cf, Isp
                        ideal, principais produtos); RECEITA em partes de
                        massa: "KNO3 65, sorbitol 35". Ingredientes: KNO3,
                        sacarose, sorbitol, dextrose, eritritol, AP, HTPB,
                        Al, Mg, Fe2O3, enxofre, carvao
  --pressao P           pressao da camara com unidade: 20bar, 1000psi, 2MPa
                        (padrao: 1000psi); com --csv, DE:ATE[:N] da N
                        pressoes (padrao 10) em progressao geometrica
  --razao-areas E       expande o bocal ate Ae/At = E
  --pressao-saida P     expande ate a pressao P (padrao: 1atm)
  --csv                 uma linha CSV por pressao, na saida padrao

Cada opcao vale uma vez so.

Estado de saida: 0 fim normal; 2 entrada ilegivel ou argumento invalido;
3 arquivo de saida que nao pode ser criado, escrito ou fechado; 4 falta de
memoria; 5 varredura com todas as linhas escritas, mas com casos que a
corrida do motor recusaria (fim = recusado).
)";
}
