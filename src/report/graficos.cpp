// The five plot scripts. Each one is written whole and closed before the
// plotter reads it; the plotter runs overlap, and all of them are waited for
// before the run goes on (also when a later script cannot be written).

#include "report/graficos.h"

#include <string>
#include <string_view>

#include "platform/plotador.h"
#include "text/registro.h"

namespace {

struct Grafico {
  std::string_view script;   ///< after the title: the script's file name
  std::string_view imagem;   ///< after the title: the image name and the closing quote
  std::string_view eixo_y;   ///< the y-axis line
  std::string_view comando;  ///< after the title: the rest of the plot line
};

// The mass-flow and velocity images have no underscore before their names;
// their scripts do.
constexpr Grafico kGraficos[] = {
    {"_forca.gnu", "_forca.png'", "set ylabel 'F (N)'",
     ".txt' using 2:3 notitle with lines linetype -1 linewidth 2"},
    {"_pressao.gnu", "_pressao.png'", "set ylabel 'press\xe3o (bar)'",
     ".txt' using 2:5 notitle with lines linetype -1 linewidth 2"},
    {"_Kn.gnu", "_Kn.png'", "set ylabel 'Kn (adim)'",
     ".txt' using 2:6 notitle with lines linetype -1 linewidth 2"},
    {"_fm.gnu", "fm.png'", "set ylabel 'Fluxo de Massa (g/s)'",
     ".txt' using 2:7 notitle with lines linetype -1 linewidth 2"},
    {"_ve.gnu", "ve.png'", "set ylabel 'Velocidade de Eje\xe7\xe3o (m/s)'",
     ".txt' using 2:8 notitle with lines linetype -1 linewidth 2"},
};

constexpr ItemRegistro kTexto[] = {texto()};

}  // namespace

std::string entre_aspas_plotador(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r;
}

void escrever_graficos(const std::string& titulo_aparado, Saida& console, bool plotar,
                       const PastaCorrida& pasta) {
  // Inside the scripts the title stands in single-quoted plotter strings;
  // the script path handed to the plotter is the file name itself.
  const std::string titulo_citado = entre_aspas_plotador(titulo_aparado);
  Plotadores plotadores(console);
  for (const Grafico& g : kGraficos) {
    // The plotter, started in the run's folder, takes the script's path
    // from there.
    const std::string nome = titulo_aparado + std::string(g.script);
    const std::string caminho = std::string(kPastaOutput) + nome;
    Saida script = Saida::criar(pasta_output(pasta) + nome);
    escrever_livre(script, {"set term png nocrop enhanced size 1280, 720"});
    const std::string saida_imagem = "set out './output/" + titulo_citado + std::string(g.imagem);
    escrever_livre(script, {saida_imagem});
    escrever_livre(script, {"set style data lines"});
    escrever_livre(script, {"set grid"});
    escrever_livre(script, {"set xlabel 't (s)'"});
    escrever_livre(script, {g.eixo_y});
    // "set time" is no longer accepted by the plotter (gnuplot 5.4 stops the
    // script there); "set timestamp" is the same command spelled out.
    escrever_livre(script, {"set timestamp"});
    const std::string plot = "plot './output/" + titulo_citado + std::string(g.comando);
    escrever_registro(script, kTexto, {plot});
    script.fechar();
    if (plotar) plotadores.iniciar(caminho, pasta.raiz);
  }
  plotadores.esperar();
}
