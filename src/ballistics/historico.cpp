#include "ballistics/historico.h"

#include "text/registro.h"

namespace {

// The plot scripts skip the header by its leading "#".
constexpr ItemRegistro kCabecalho[] = {
    col(1),   texto("#"),
    col(8),   texto("i"),
    col(15),  texto("tempo (s)"),
    col(30),  texto("Fd (N)"),
    col(45),  texto("r (mm/s)"),
    col(60),  texto("p (bar)"),
    col(75),  texto("K (adim.)"),
    col(90),  texto("fmt (kg/s)"),
    col(105), texto("Ve (m/s)"),
    col(120), texto("x (mm)"),
    col(135), texto("Cf (adim.)"),
    col(150), texto("Is (s)"),
    col(165), texto("dp (Pa)"),
    col(175), texto("itera\xe7\xf5" "es"),
    col(190), texto("a"),
    col(205), texto("n"),
};

// i, then tempo .. dp, then iteracoes, a, n: 8 + 11*15 + 8 + 2*15 = 211.
constexpr ItemRegistro kLinha[] = {
    inteiro(8),
    sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4),
    sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4), sci(15, 4),
    inteiro(8),
    sci(15, 4), sci(15, 4),
};

}  // namespace

std::string caminho_historico(const std::string& titulo_aparado, const PastaCorrida& pasta) {
  return pasta_output(pasta) + titulo_aparado + ".txt";
}

Saida abrir_historico(const std::string& titulo_aparado, const PastaCorrida& pasta) {
  Saida arquivo = Saida::criar(caminho_historico(titulo_aparado, pasta));
  escrever_registro(arquivo, kCabecalho, {});
  return arquivo;
}

void escrever_linha_historico(Saida& arquivo, const LinhaHistorico& linha) {
  escrever_registro(arquivo, kLinha,
                    {linha.i, linha.tempo, linha.Fd, linha.r * 1000, linha.p / 100000,
                     linha.K, linha.fmt * 1000, linha.Ve, linha.x * 1000, linha.Cf,
                     linha.Is, linha.dp, linha.iteracoes, linha.a, linha.n});
}

void fechar_historico(Saida& arquivo) { arquivo.fechar(); }
