// The results report. Every record is a fixed description below; accented
// letters are ISO 8859-1 bytes, and a literal is split wherever a hex digit
// follows an escape, so that the escape keeps its two digits.

#include "report/resultados.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "grain/grao.h"
#include "report/eco_motor.h"
#include "propellant/constantes.h"
#include "text/registro.h"
#include "text/saida.h"

namespace {

constexpr double kPascalPorBar = 100000;

constexpr ItemRegistro kCabecalhoEntrada[] = {
    nova_linha(), texto("::: PARAMETROS DE ENTRADA DA SIMULA\xc7\xc3O :::"), nova_linha()};
constexpr ItemRegistro kTexto[] = {texto()};

// One parameter line: the value, then its label right after the field.
constexpr ItemRegistro kParametroReal[] = {sci(10, 3), texto()};
constexpr ItemRegistro kParametroInteiro[] = {inteiro(10), texto()};

// The parameter lines in the order of entrada.txt, each field with its label.
struct LinhaParametro {
  std::variant<double ValoresEntrada::*, std::int32_t ValoresEntrada::*> campo;
  std::string_view rotulo;
};

constexpr LinhaParametro kParametros[] = {
    {&ValoresEntrada::d_garganta, " :: Di\xe2metro da garganta (m)"},
    {&ValoresEntrada::d_externo, " :: Di\xe2metro externo do gr\xe3o (m)"},
    {&ValoresEntrada::d_alma, " :: Di\xe2metro da alma do gr\xe3o (m)"},
    {&ValoresEntrada::comprimento, " :: Comprimento do gr\xe3o (m)"},
    {&ValoresEntrada::grao,
     " :: grao (1 = cil\xedndrico (queima cigarro), 2 = tubular (queima interna), "
     "3 = tubular (queima em toda superf\xed" "cie), 4 = taxa de ativa\xe7\xe3o constante "
     "(de fora pra dentro), 5 = Cilindrico com superf\xed" "cie externa (externa+coroas) "
     "desinibidas, 6 = Tubular com coroas desinibidas)"},
    {&ValoresEntrada::freq,
     " :: P/ grao tipo 4: Frequencia para criacao da animacao gif (freq = 0 para desabilitar)"},
    {&ValoresEntrada::taxa_ativacao,
     " :: P/ grao tipo 4: Taxa de ativa\xe7\xe3o do gr\xe3o-propelente (m/s)"},
    {&ValoresEntrada::rho_p, " :: Massa espec\xed" "fica do propelente antes da queima(kg/m3)"},
    {&ValoresEntrada::a, " :: a = m/s/Pa, Par\xe2metros da taxa de queima do propelente r=a*p^n"},
    {&ValoresEntrada::n, " :: n = adim, Par\xe2metros da taxa de queima do propelente r=a*p^n"},
    {&ValoresEntrada::p_atm, " :: Press\xe3o atmosf\xe9rica (Pa)"},
    {&ValoresEntrada::dt, " :: Passo de tempo (s)"},
    {&ValoresEntrada::max_passos, " :: Numero m\xe1ximo de passos no tempo"},
    {&ValoresEntrada::max_iter,
     " :: Numero m\xe1ximo de itera\xe7\xf5" "es para o ponto do calculado"},
    {&ValoresEntrada::tol, " :: Toler\xe2ncia para cada ponto calculado"},
    {&ValoresEntrada::relax, " :: relax  = Fator de relaxamento do metodo da bisse\xe7\xe3o"},
    {&ValoresEntrada::ho, " :: ho  = Passo inicial do chute "},
    {&ValoresEntrada::Cd, " :: Cd = Coeficiente de Descarga"},
    {&ValoresEntrada::Et, " :: Et = Efici\xeancia da temperatura adiab\xe1tica de chama"},
    {&ValoresEntrada::tab_pq,
     " :: tab_pq = 0: N\xe3o usa tabela dos par\xe0metros da taxa de queima, 1: usa"},
    {&ValoresEntrada::prop,
     " :: prop: 0=KNSu 65/35, 1=Polvora Bandeirante (150/50/20), 2=KNSu 60/40, 3=KNSu 70/30"},
};

constexpr const char* kLinhaModeloMistura =
    "   mistura :: modelo (--modelo): toda a massa queimada entra no balan\xe7o da c\xe2mara";

constexpr ItemRegistro kCabecalhoResultados[] = {
    nova_linha(), texto("::: RESULTADOS DA SIMULA\xc7\xc3O :::"), nova_linha()};

// Ten passes are allowed for four values: the third pass carries out its two
// newlines and stops at its value item, which leaves two empty lines after
// the loaded mass.
constexpr ItemRegistro kMassas[] = {grupo(10),  nova_linha(), nova_linha(), skip(4),
                                    sci(22, 15), texto(),     fim_grupo()};

constexpr ItemRegistro kClasse[] = {nova_linha(), texto("CLASSE: "), texto()};

constexpr std::string_view kImpulsoEspecifico = "Impulso espec\xed" "fico (s)        = ";
constexpr std::string_view kVelocidadeEjecao =
    "Velocidade de eje\xe7\xe3o efetiva m\xe9" "dia (m/s)  = ";

constexpr ItemRegistro kResumo[] = {
    nova_linha(),
    skip(5), texto("Tempo de queima total (s)     = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Tempo de despressuriza\xe7\xe3o (s) = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Empuxo m\xe9" "dio (N)              = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Empuxo m\xe1ximo (N)             = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Impulso total (N.s)           = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Press\xe3o m\xe9" "dia (bar)           = "), dfrac(15, 4), nova_linha(),
    skip(5), texto("Press\xe3o m\xe1xima (bar)          = "), dfrac(15, 4), nova_linha(),
    skip(5), texto(kImpulsoEspecifico), dfrac(15, 4), nova_linha(),
    skip(5), texto(kVelocidadeEjecao), dfrac(15, 4), nova_linha(), nova_linha(),
    skip(5), texto(":: Par\xe2metros baseados na massa de propelente embarcada (real) :: "),
    nova_linha(),
    skip(5), texto(kImpulsoEspecifico), dfrac(15, 4), nova_linha(),
    skip(5), texto(kVelocidadeEjecao), dfrac(15, 4),
};

constexpr ItemRegistro kEmpuxoClasse[] = {dfrac(15, 2)};

struct LimiteClasse {
  double impulso_maximo;  ///< N s, inclusive
  std::string_view rotulo;
};

// The bounds double up to 5120; the last one is 10200, not 10240.
constexpr LimiteClasse kClasses[] = {
    {0.3125, "Micro"}, {0.625, "1/4 A"}, {1.25, "1/2 A"}, {2.5, " A"},
    {5, " B"},         {10, " C"},       {20, " D"},      {40, " E"},
    {80, " F"},        {160, " G"},      {320, " H"},     {640, " I"},
    {1280, " J"},      {2560, " K"},     {5120, " L"},    {10200, " M"},
};

constexpr std::size_t kComprimentoClasse = 128;

void escrever_parametro(Saida& saida, double valor, std::string_view rotulo) {
  escrever_registro(saida, kParametroReal, {valor, rotulo});
}

void escrever_parametro(Saida& saida, std::int32_t valor, std::string_view rotulo) {
  escrever_registro(saida, kParametroInteiro, {valor, rotulo});
}

}  // namespace

std::string classe_impulso(double impulso_total, double empuxo_medio) {
  std::string buffer = formatar_texto(kComprimentoClasse, kEmpuxoClasse, {empuxo_medio});
  const std::string empuxo(aparar(buffer));
  // A NaN impulse passes no bound and keeps the mean thrust alone.
  for (const LimiteClasse& classe : kClasses) {
    if (impulso_total <= classe.impulso_maximo) {
      buffer.assign(classe.rotulo);
      buffer += " - ";
      buffer += empuxo;
      buffer.resize(kComprimentoClasse, ' ');
      break;
    }
  }
  return std::string(aparar(buffer));
}

FigurasResultados figuras_resultados(const Motor& motor, const TotaisSimulacao& totais) {
  const double I = totais.impulso_total;
  const double S = totais.soma_fluxo_massa;
  const double t_f = totais.tempo_final;
  const double embarcada = massa_embarcada(motor);
  const double dt = numericos(motor).dt;
  FigurasResultados f;
  // Under the error-controlled step each row has its own step.
  const bool ajustado = passo_adaptativo(motor);
  f.massa_ejetada = ajustado ? totais.massa_ejetada : dt * S;
  f.massa_embarcada = embarcada;
  f.tempo_queima = t_f;
  // The tail-off is what follows the last burning step.
  f.tempo_despressurizacao = totais.tempo_final - totais.tempo_fim_queima;
  // No quotient is guarded: a run with no step or no loaded mass shows
  // Infinity or NaN, which is what it is.
  f.empuxo_medio = I / t_f;
  f.empuxo_maximo = totais.empuxo_maximo;
  f.impulso_total = I;
  f.pressao_media_pa = totais.integral_pressao / t_f;
  f.pressao_media = f.pressao_media_pa / kPascalPorBar;
  f.pressao_maxima = totais.pressao_maxima / kPascalPorBar;
  f.impulso_especifico = ajustado ? I / f.massa_ejetada / kGravidade : I / S / dt / kGravidade;
  f.velocidade_ejecao = ajustado ? I / f.massa_ejetada : I / S / dt;
  f.impulso_especifico_real = I / embarcada / kGravidade;
  f.velocidade_ejecao_real = I / embarcada;
  return f;
}

void escrever_resultados(const Motor& motor, const TotaisSimulacao& totais,
                         const PastaCorrida& pasta, double a, double n) {
  const std::string titulo = titulo_aparado(motor);
  Saida saida = Saida::criar(pasta_output(pasta) + titulo + "_resultados.txt");

  conforme_motor(
      motor,
      [&](const MotorEspecificado& lido) {
        // a and n as the run ended them: the last lookup of the table.
        MotorEspecificado p = lido;
        p.a = a;
        p.n = n;
        escrever_registro(saida, kCabecalhoEntrada, {});
        const std::string linha_titulo = "'" + titulo + "' :: Titulo (At\xe9 128 caracteres)";
        escrever_registro(saida, kTexto, {linha_titulo});

        for (const LinhaParametro& linha : kParametros) {
          std::visit([&](auto campo) { escrever_parametro(saida, p.*campo, linha.rotulo); },
                     linha.campo);
        }
      },
      [&](const DescricaoMotor& descrito) {
        escrever_eco_motor(saida, descrito, passo_adaptativo(motor));
        escrever_erosao_segmentos(saida, totais);
      });

  // The model of the run, echoed only when it is not the usual one, so that
  // the usual report keeps its lines.
  if (motor.modelo == ModeloCamara::mistura)
    escrever_registro(saida, kTexto, {std::string_view(kLinhaModeloMistura)});

  escrever_registro(saida, kCabecalhoResultados, {});

  const FigurasResultados f = figuras_resultados(motor, totais);
  if (com_massa_embarcada(motor)) {
    escrever_registro(saida, kMassas,
                      {f.massa_ejetada, " = Massa de g\xe1s ejetada ", f.massa_embarcada,
                       " = Massa total embarcada de propelente no motor "});
  }
  const std::string classe = classe_impulso(f.impulso_total, f.empuxo_medio);
  escrever_registro(saida, kClasse, {classe});
  escrever_registro(saida, kResumo,
                    {f.tempo_queima, f.tempo_despressurizacao, f.empuxo_medio,
                     f.empuxo_maximo, f.impulso_total, f.pressao_media, f.pressao_maxima,
                     f.impulso_especifico, f.velocidade_ejecao, f.impulso_especifico_real,
                     f.velocidade_ejecao_real});
  saida.fechar();
}

void escrever_resultados(const Motor& motor, const TotaisSimulacao& totais,
                         const PastaCorrida& pasta) {
  const auto a_n = conforme_motor(
      motor, [](const MotorEspecificado& m) { return std::pair{m.a, m.n}; },
      [](const DescricaoMotor& m) { return std::pair{m.propelente.a, m.propelente.n}; });
  escrever_resultados(motor, totais, pasta, a_n.first, a_n.second);
}
