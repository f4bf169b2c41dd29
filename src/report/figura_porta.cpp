#include "report/figura_porta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grain/forma_porta.h"
#include "grain/mapa_porta.h"
#include "platform/plotador.h"
#include "report/graficos.h"
#include "text/registro.h"

namespace {

/// The type's name in the motor file, for the file names.
const char* nome_arquivo(TipoSegmento t) {
  switch (t) {
    case TipoSegmento::finocyl: return "finocyl";
    case TipoSegmento::estrela: return "estrela";
    case TipoSegmento::lua: return "lua";
    case TipoSegmento::fenda_c: return "fenda_c";
    case TipoSegmento::fenda_d: return "fenda_d";
    case TipoSegmento::cruz: return "cruz";
    case TipoSegmento::personalizado: return "personalizado";
    default: return "porta";
  }
}

/// The picture's map: fine enough to draw, coarse enough to be quick.
constexpr std::int32_t kCelulasFigura = 400;
constexpr int kFrentes = 6;

}  // namespace

void escrever_figuras_porta(const DescricaoMotor& m, const std::string& titulo_aparado,
                            Saida& console, bool plotar, const PastaCorrida& pasta) {
  std::vector<TipoSegmento> feitos;
  Plotadores plotadores(console);
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    if (!porta_no_mapa(s.tipo) ||
        std::find(feitos.begin(), feitos.end(), s.tipo) != feitos.end())
      continue;
    feitos.push_back(s.tipo);
    const FormaPorta forma = forma_da_porta(s);
    const MapaPorta mapa = mapa_da_porta(forma, std::min(kCelulasFigura, m.dimensao_mapa));
    const std::int32_t n = mapa.n;
    const auto dentro = [&](std::int32_t j, std::int32_t k) {
      const double x = -forma.Re + (k + 0.5) * mapa.h;
      const double y = -forma.Re + (j + 0.5) * mapa.h;
      return x * x + y * y <= forma.Re * forma.Re;
    };
    double alcance = 0;  // in cells, inside the casing
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t k = 0; k < n; ++k)
        if (dentro(j, k)) alcance = std::max(alcance, mapa.phi[static_cast<std::size_t>(j) * n + k]);
    const double passo = alcance / kFrentes;
    const std::string base = titulo_aparado + "_porta_" + nome_arquivo(s.tipo);
    Saida dados = Saida::criar(pasta_output(pasta) + base + ".txt");
    char linha[96];
    for (std::int32_t j = 0; j < n; ++j) {
      for (std::int32_t k = 0; k < n; ++k) {
        if (!dentro(j, k)) continue;
        const double x = -forma.Re + (k + 0.5) * mapa.h;
        const double y = -forma.Re + (j + 0.5) * mapa.h;
        const double d = mapa.phi[static_cast<std::size_t>(j) * n + k];
        // A cell whose distance lies within half a cell of a front's.
        const double f = std::round(d / passo);
        if (f < 0 || f >= kFrentes || std::fabs(d - f * passo) > 0.5) continue;
        std::snprintf(linha, sizeof linha, "%.4f %.4f %d\n", x * 1000, y * 1000,
                      static_cast<int>(f));
        dados.buffer() += linha;
        dados.registro_concluido();
      }
    }
    dados.fechar();
    const std::string citado = entre_aspas_plotador(base);
    // The plotter, started in the run's folder, takes the script's path
    // from there.
    const std::string caminho = std::string(kPastaOutput) + base + ".gnu";
    Saida script = Saida::criar(pasta_output(pasta) + base + ".gnu");
    const double R = forma.Re * 1000;
    char texto[200];
    escrever_livre(script, {"set term png nocrop enhanced size 900, 900"});
    escrever_livre(script, {"set out './output/" + citado + ".png'"});
    escrever_livre(script, {"set size square"});
    std::snprintf(texto, sizeof texto,
                  "set title 'grao %d: %s, frentes a cada %.3g mm queimados'",
                  static_cast<int>(i + 1), nome_tipo_segmento(s.tipo), passo * mapa.h * 1000);
    escrever_livre(script, {std::string(texto)});
    escrever_livre(script, {"set xlabel 'x (mm)'"});
    escrever_livre(script, {"set ylabel 'y (mm)'"});
    escrever_livre(script, {"set palette defined (0 'black', 5 'red')"});
    escrever_livre(script, {"unset colorbox"});
    std::snprintf(texto, sizeof texto,
                  "set object 1 circle at 0,0 size %.4f front fillstyle empty border lc rgb "
                  "'black' lw 2",
                  R);
    escrever_livre(script, {std::string(texto)});
    std::snprintf(texto, sizeof texto, "plot [%.4f:%.4f][%.4f:%.4f] './output/", -R, R, -R, R);
    escrever_livre(script, {std::string(texto) + citado +
                            ".txt' using 1:2:3 notitle with points pt 7 ps 0.3 palette"});
    script.fechar();
    if (plotar) plotadores.iniciar(caminho, pasta.raiz);
  }
  plotadores.esperar();
}
