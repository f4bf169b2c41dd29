/*
 * Takes a motor and a static test through to a report: it predicts the motor as given, compares
 * that with the measured curve, fits the chosen parameters if there are any, then predicts and
 * compares again. The console gets both comparisons and the fitted values; the output folder gets
 * the fitted motor, a table of the curves and a plotter script. The before and after curves start
 * out equal, so comparing alone goes the same way to the table and the plot. The table must be
 * closed before the script runs, since the script reads it from disk.
 */
#include "calibration/calibracao.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calibration/comparacao.h"
#include "calibration/ensaio.h"
#include "export/arquivo_motor.h"
#include "input/descricao_motor.h"
#include "platform/pastas.h"
#include "platform/plotador.h"
#include "platform/processador.h"
#include "report/graficos.h"
#include "text/erro.h"

namespace {

// `f` must take exactly one double. Text beyond 63 characters is cut, not overrun.
std::string formato(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

void linha(Saida& s, const std::string& t) {
  s.buffer() += t;
  s.buffer() += '\n';
  s.registro_concluido();
}

// `pressao` says whether the test measured pressure, not whether this curve has one: the predicted
// line drops its mean pressure too, so the two lines show the same figures.
void escrever_figuras(Saida& s, const char* nome, const FigurasCurva& f, bool pressao) {
  std::string t = std::string("  ") + nome + ": impulso " + formato("%.1f", f.impulso) +
                  " N s, queima " + formato("%.3f", f.tempo_queima) + " s, empuxo maximo " +
                  formato("%.1f", f.empuxo_maximo) + " N, medio " + formato("%.1f", f.empuxo_medio) +
                  " N";
  if (pressao) t += ", pressao media (20-80 %) " + formato("%.3f", f.pressao_media / 1e5) + " bar";
  linha(s, t);
}

void escrever_comparacao(Saida& s, const char* titulo, const Comparacao& c, bool pressao) {
  linha(s, titulo);
  escrever_figuras(s, "medido  ", c.medida, pressao);
  escrever_figuras(s, "previsto", c.prevista, pressao);
  // The RMS values are fractions of the measured mean, so 0.034 prints as 3.40 %.
  std::string t = "  diferenca RMS do empuxo " + formato("%.2f", 100 * c.rms_empuxo) +
                  " % do empuxo medio medido";
  if (pressao) t += ", da pressao " + formato("%.2f", 100 * c.rms_pressao) + " % da media";
  t += "; tempo do ensaio deslocado " + formato("%.4f", c.deslocamento) + " s";
  linha(s, t);
}

/// The measured rows beside the prediction at their shifted times.
void escrever_tabela(const std::string& caminho, const CurvaMedida& m, const CurvaPrevista& antes,
                     const CurvaPrevista& depois, const Comparacao& c_antes,
                     const Comparacao& c_depois, double p_atm) {
  Saida t = Saida::criar(caminho);
  t.buffer() += "t_s,F_medido_N,F_antes_N,F_ajustado_N,p_medido_bar,p_antes_bar,p_ajustado_bar\n";
  for (std::size_t i = 0; i < m.tempo.size(); ++i) {
    // Each prediction is sampled at the shift of its own comparison, but the time column carries
    // the later one. With shifts of 0.05 s before and 0.02 s after, the row measured at 1.00 s is
    // written at 1.02, its F_antes taken from the first prediction at 1.05.
    const double x = m.tempo[i] + c_depois.deslocamento;
    const double xa = m.tempo[i] + c_antes.deslocamento;
    char b[256];
    std::snprintf(b, sizeof b, "%.6g,%.6g,%.6g,%.6g,", x, m.empuxo[i],
                  interpolar(antes.tempo, antes.empuxo, xa, 0),
                  interpolar(depois.tempo, depois.empuxo, x, 0));
    t.buffer() += b;
    if (m.com_pressao()) {
      std::snprintf(b, sizeof b, "%.6g,%.6g,%.6g\n", m.pressao[i] / 1e5,
                    interpolar(antes.tempo, antes.pressao, xa, p_atm) / 1e5,
                    interpolar(depois.tempo, depois.pressao, x, p_atm) / 1e5);
      t.buffer() += b;
    } else {
      // The thrust part already ends in a comma, so two more leave three empty fields and the row
      // keeps its seven columns.
      t.buffer() += ",,\n";
    }
    t.registro_concluido();
  }
  t.fechar();
}

// The column numbers in the script are those of the header in `escrever_tabela`: 1 the time, 2 to
// 4 the thrust, 5 to 7 the pressure. A change there must be made here too. The paths inside the
// script are relative, so the plotter must run from the directory that holds output.
void escrever_grafico(const std::string& titulo, bool pressao, bool ajustou, Saida& console) {
  const std::string citado = entre_aspas_plotador(titulo);
  const std::string caminho = std::string(kPastaOutput) + titulo + "_calibracao.gnu";
  Saida g = Saida::criar(caminho);
  const std::string tabela = "'./output/" + citado + "_calibracao.csv'";
  // Plain text: the column heads name the curves, underscores and all.
  g.buffer() += "set term png nocrop noenhanced size 1280, 720\n";
  g.buffer() += "set out './output/" + citado + "_calibracao.png'\n";
  g.buffer() += "set datafile separator ','\nset grid\nset key autotitle columnhead\n";
  g.buffer() += "set xlabel 't (s)'\nset ylabel 'F (N)'\n";
  if (pressao) g.buffer() += "set y2label 'p (bar)'\nset y2tics\nset ytics nomirror\n";
  g.buffer() += "plot " + tabela + " using 1:2 with lines linewidth 2, " + tabela +
                " using 1:3 with lines";
  // Without a fit this column would only repeat the third, so it is left out.
  if (ajustou) g.buffer() += ", " + tabela + " using 1:4 with lines linewidth 2";
  if (pressao) {
    g.buffer() += ", " + tabela + " using 1:5 axes x1y2 with lines, " + tabela +
                  " using 1:6 axes x1y2 with lines";
    if (ajustou) g.buffer() += ", " + tabela + " using 1:7 axes x1y2 with lines";
  }
  g.buffer() += "\n";
  g.fechar();
  executar_plotador(caminho, console);
}

}  // namespace

void executar_calibracao(Saida& console, const OpcoesCalibracao& opcoes, ModeloCamara modelo,
                         const std::string& arquivo_motor, const EscolhasMotor& escolhas) {
  DescricaoMotor motor = ler_descricao_motor(arquivo_motor);
  // The choices go in before anything else uses the motor, so the reading of the test, the checks,
  // the fit and both predictions see the same one.
  aplicar_escolhas(motor, escolhas);
  const CurvaMedida medida = ler_ensaio(opcoes.ensaio, motor.p_atm);
  const bool pressao = medida.com_pressao();
  std::vector<ParametroAjuste> quais = opcoes.quais;
  // An empty list asks for the default set, unless only a comparison is wanted; then it stays
  // empty, which below means no fit. c* joins only with a measured pressure, because thrust alone
  // hardly tells it from the nozzle efficiency: both scale the thrust.
  if (quais.empty() && !opcoes.so_comparar) {
    quais = {ParametroAjuste::a, ParametroAjuste::n};
    if (pressao) quais.push_back(ParametroAjuste::cstar);
    quais.push_back(ParametroAjuste::bocal);
  }

  for (ParametroAjuste q : quais)
    if (q == ParametroAjuste::erosao && motor.erosao.modelo == ModeloErosao::nenhum)
      throw ErroES(ErroES::Tipo::entrada, motor.arquivo, 0, "erosao",
                   "--ajustar erosao precisa de um modelo de queima erosiva ([erosao] ou --erosao)",
                   "");
  // The fit moves the motor's propellant alone: one firing does not tell
  // apart the rates of two propellants, and a segment's copy of the motor's
  // would stop burning as the fitted one does.
  const bool propelente_proprio = std::any_of(
      motor.segmentos.begin(), motor.segmentos.end(),
      [](const Segmento& s) { return s.propelente >= 0; });
  // The default set holds a and n, so a motor with such a segment is also refused when the user
  // names no parameters.
  for (ParametroAjuste q : quais)
    if (propelente_proprio && (q == ParametroAjuste::a || q == ParametroAjuste::n ||
                               q == ParametroAjuste::cstar))
      throw ErroES(ErroES::Tipo::entrada, motor.arquivo, 0, "propelente",
                   "--calibrar ajusta o propelente do motor, e um segmento deste nomeia o seu "
                   "proprio: ajuste so o bocal (--ajustar bocal) ou so compare (--ajustar nenhum)",
                   "");
  CurvaPrevista antes;
  prever_curva(motor, modelo, antes);
  const Comparacao c_antes = comparar(medida, antes, motor.p_atm);
  linha(console, "Ensaio " + medida.arquivo + ": " + std::to_string(medida.tempo.size()) +
                     " linhas" + (pressao ? ", com pressao" : ", sem pressao"));
  escrever_comparacao(console, "Motor como dado:", c_antes, pressao);

  CurvaPrevista depois = antes;
  Comparacao c_depois = c_antes;
  DescricaoMotor ajustado = motor;
  if (!quais.empty()) {
    // The count also sets how many Subplex descents `ajustar` starts, from 1 to 8, so another
    // number of threads can end at another optimum.
    const int threads = opcoes.threads > 0 ? opcoes.threads : nucleos_disponiveis();
    const ResultadoAjuste r = ajustar(motor, modelo, medida, quais, threads);
    ajustado = r.motor;
    // The fit returns the motor but not its curve, hence one more run.
    prever_curva(ajustado, modelo, depois);
    c_depois = comparar(medida, depois, motor.p_atm);
    // Points and runs differ because a gradient costs the point and two neighbours a parameter:
    // with four parameters, 9 runs for one point.
    linha(console, "Ajuste (NLopt SLSQP, codigo " + std::to_string(r.codigo_slsqp) +
                       ", e Subplex, codigo " + std::to_string(r.codigo_nlopt) + "): " +
                       std::to_string(r.avaliacoes) + " pontos, " +
                       std::to_string(r.simulacoes) + " simulacoes; pressao de referencia " +
                       formato("%.4g", r.p_ref / 1e5) + " bar");
    linha(console, "  soma dos quadrados dos residuos: " + formato("%.6g", r.soma_inicial) +
                       " -> " + formato("%.6g", r.soma_quadrados));
    const PropelenteMotor& p0 = motor.propelente;
    const PropelenteMotor& p1 = ajustado.propelente;
    for (std::size_t j = 0; j < quais.size(); ++j) {
      const double x = r.ponto.x[j], s = r.sigma[j];
      std::string t = std::string("  ") + nome_parametro(quais[j]) + " = ";
      switch (quais[j]) {
        case ParametroAjuste::a: {
          const double a0 = p0.embutido >= 0 ? p0.a : p0.faixas[0].a;
          const double a1 = p1.embutido >= 0 ? p1.a : p1.faixas[0].a;
          // x is the log of the factor on the rate, so its uncertainty is carried over to first
          // order as e^x times s: x = 0.1 and s = 0.02 print 1.10517 +- 0.02210. The ratio of the
          // two a is not this factor when n moves as well, since a then also takes up p_ref^(-dn).
          t += formato("%.6g", a1) + " m/(s Pa^n) (era " + formato("%.6g", a0) +
               "); taxa a " + formato("%.4g", r.p_ref / 1e5) + " bar vezes " +
               formato("%.5f", std::exp(x)) + " +- " + formato("%.5f", std::exp(x) * s);
          if (p0.embutido < 0 && p0.faixas.size() > 1) t += " (em toda faixa)";
          break;
        }
        case ParametroAjuste::n: {
          const double n1 = p1.embutido >= 0 ? p1.n : p1.faixas[0].n;
          // The given n is a constant, so the uncertainty of the shift is that of n itself. With
          // several bands the first one's n is shown, and the others move by the same shift.
          t += formato("%.5f", n1) + " +- " + formato("%.5f", s) + " (deslocado " +
               formato("%+.5f", x) + ")";
          break;
        }
        case ParametroAjuste::cstar:
        case ParametroAjuste::bocal:
        case ParametroAjuste::erosao:
          // Here x is the value itself. For cstar it is the efficiency, while the motor keeps its
          // square in the temperature: 0.95 multiplies it by 0.9025.
          t += formato("%.5f", x) + " +- " + formato("%.5f", s);
          break;
      }
      linha(console, t);
    }
    linha(console, "  (incertezas formais de minimos quadrados, residuos tomados como"
                   " independentes)");
    escrever_comparacao(console, "Motor ajustado:", c_depois, pressao);

    std::string cabecalho = "Ajustado por motor_sim --calibrar ao ensaio " + medida.arquivo +
                            "\na partir de " + motor.arquivo + "; ajustados:";
    for (std::size_t j = 0; j < quais.size(); ++j)
      cabecalho += std::string(" ") + nome_parametro(quais[j]) + " " + formato("%.6g", r.ponto.x[j]) +
                   " +- " + formato("%.2g", r.sigma[j]);
    const std::string caminho = std::string(kPastaOutput) + motor.titulo + "_ajustado.txt";
    Saida arquivo = Saida::criar(caminho);
    std::string comentario;
    std::size_t inicio = 0;
    // Each line of the heading needs its own mark, or the text after the line break would stand in
    // the motor file as input. At the last line `inicio` becomes the size plus one, which ends the
    // loop.
    while (inicio < cabecalho.size()) {
      std::size_t fim = cabecalho.find('\n', inicio);
      if (fim == std::string::npos) fim = cabecalho.size();
      comentario += "# " + cabecalho.substr(inicio, fim - inicio) + '\n';
      inicio = fim + 1;
    }
    arquivo.buffer() += comentario + texto_arquivo_motor(ajustado);
    arquivo.fechar();
    linha(console, "Motor ajustado em " + caminho);
  }
  escrever_tabela(std::string(kPastaOutput) + motor.titulo + "_calibracao.csv", medida, antes,
                  depois, c_antes, c_depois, motor.p_atm);
  // Flushed first, so that the report is out before the plotter starts.
  console.descarregar();
  escrever_grafico(motor.titulo, pressao, !quais.empty(), console);
}
