// The front animation: the grain outline, one plot command per frame file and
// the plotter run; then the removal of exactly the text files this run put
// into ./temp/, so that anything else the user keeps there survives.

#include "report/animacao.h"

#include <cstdint>
#include <string>

#include "grain/frente.h"
#include "platform/arquivos.h"
#include "platform/plotador.h"
#include "report/graficos.h"
#include "text/registro.h"

namespace {

/// The outline's name in the temp folder.
constexpr const char* kContorno = "grao.txt";

constexpr ItemRegistro kLimite[] = {dfrac(13, 4)};
constexpr ItemRegistro kFaixa[] = {texto(), texto(), texto(":"), texto(), texto("]")};

// The plotter reads no D exponent (it stops the script at "0.1010D+00"), so
// the range bounds keep the columns of a dfrac field but carry the letter E.
// A three-digit exponent and the words NaN and Infinity have no letter at all.
std::string limite_faixa(double valor) {
  std::string campo = formatar_texto(13, kLimite, {valor});
  const std::size_t letra = campo.find('D');
  if (letra != std::string::npos) campo[letra] = 'E';
  return campo;
}

void escrever_faixa(Saida& script, const char* abertura, double superior) {
  const std::string inferior = limite_faixa(-0.001);
  const std::string topo = limite_faixa(superior);
  escrever_registro(script, kFaixa, {abertura, inferior, topo});
}

// The half-section of the unburnt grain, closed on its first corner. The
// positions are reals like the radii, so that every field is a real field.
void escrever_contorno(double comprimento, const EstadoGrao& grao, const PastaCorrida& pasta) {
  Saida contorno = Saida::criar(pasta_temp(pasta) + kContorno);
  escrever_livre(contorno, {0.0, grao.Ri});
  escrever_livre(contorno, {comprimento, grao.Ri});
  escrever_livre(contorno, {comprimento, grao.Re});
  escrever_livre(contorno, {0.0, grao.Re});
  escrever_livre(contorno, {0.0, grao.Ri});
  contorno.fechar();
}

}  // namespace

void escrever_animacao(const std::string& titulo_aparado, double comprimento,
                       const EstadoGrao& grao, Saida& console, bool plotar,
                       const PastaCorrida& pasta) {
  escrever_contorno(comprimento, grao, pasta);

  // The plotter, started in the run's folder, takes the script's path and
  // the frames' from there.
  const std::string nome = titulo_aparado + "plot_gif.gnu";
  const std::string caminho = std::string(kPastaOutput) + nome;
  Saida script = Saida::criar(pasta_output(pasta) + nome);
  escrever_livre(script, {"set terminal gif animate delay 10 size 1280, 720"});
  const std::string saida_imagem =
      "set out './output/" + entre_aspas_plotador(titulo_aparado) + "progresso.gif'";
  escrever_livre(script, {saida_imagem});
  escrever_livre(script, {"set style data lines"});
  escrever_livre(script, {"set grid"});
  escrever_livre(script, {"set xlabel 'x (m)'"});
  escrever_livre(script, {"set ylabel 'r (m)'"});
  escrever_faixa(script, "set xrange [", comprimento + 0.001);
  escrever_faixa(script, "set yrange [", grao.Re + 0.001);

  // Each frame is one plot command over two lines: the backslash continues
  // it with the outline, so every image shows the front inside the grain.
  std::string comando;
  for (std::int32_t k = 1; k <= grao.n_quadros; ++k) {
    comando.assign("plot './temp/");
    comando += texto_numero_quadro(k);
    comando += ".txt' using 1:2 title 'Frente de chama' \\";
    escrever_livre(script, {comando});
    escrever_livre(script, {", './temp/grao.txt' using 1:2 title 'Gr\xe3o-propelente' lw 2 "});
  }
  script.fechar();
  if (plotar) executar_plotador(caminho, console, pasta.raiz);
}

void limpar_quadros(const EstadoGrao& grao, const PastaCorrida& pasta) {
  const std::string temp = pasta_temp(pasta);
  for (std::int32_t k = 1; k <= grao.n_quadros; ++k)
    remover_arquivo(caminho_quadro(k, temp));
  remover_arquivo(temp + kContorno);
}
