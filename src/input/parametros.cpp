#include "input/parametros.h"

#include "input/leitor.h"
#include "text/avisos.h"
#include "text/erro.h"
#include "text/numeros.h"
#include "text/registro.h"

// The title names every output file, inside ./output/: a '/' would put a
// file elsewhere (the title "../entrada" overwrites entrada.txt), a NUL
// would cut every name at the same place so that the files overwrite one
// another, and the other control bytes make names no one can type.
void verificar_titulo(const std::string& titulo, const std::string& arquivo, int linha) {
  std::string_view aparado = aparar(titulo);
  for (char ch : aparado) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '/' || c < 0x20 || c == 0x7f)
      throw ErroES(ErroES::Tipo::entrada, arquivo, linha, "titulo",
                   "o titulo nomeia os arquivos de saida e nao pode ter '/' nem caracteres de controle",
                   std::string(aparado));
  }
}

namespace {

class Leitura {
 public:
  Leitura(LeitorValores& f, Parametros& p, Avisos& avisos) : f_(f), p_(p), avisos_(avisos) {}

  double real(CampoParametro campo) {
    double v = f_.ler_real(kNomesCampos[campo]);
    anotar(campo, real_em_texto(v));
    return v;
  }
  std::int32_t inteiro(CampoParametro campo) {
    std::int32_t v = f_.ler_inteiro(kNomesCampos[campo]);
    anotar(campo, std::to_string(v));
    return v;
  }

 private:
  void anotar(CampoParametro campo, const std::string& lido) {
    p_.linhas[campo] = f_.linha();
    if (!f_.virgula_decimal().empty())
      avisar(avisos_, f_.nome() + ", linha " + std::to_string(f_.linha()) + " (" +
                          std::string(kNomesCampos[campo]) + "): \"" +
                          std::string(f_.virgula_decimal()) +
                          "\" tem virgula no lugar do ponto decimal; lido como " + lido);
  }

  LeitorValores& f_;
  Parametros& p_;
  Avisos& avisos_;
};

}  // namespace

Parametros ler_parametros(const std::string& caminho, Avisos& avisos) {
  LeitorValores f = LeitorValores::abrir(caminho);
  return ler_parametros(f, avisos);
}

Parametros ler_parametros(const std::string& caminho) {
  Avisos avisos;
  return ler_parametros(caminho, avisos);
}

Parametros ler_parametros(LeitorValores& f) {
  Avisos avisos;
  return ler_parametros(f, avisos);
}

Parametros ler_parametros(LeitorValores& f, Avisos& avisos) {
  Parametros p;
  Leitura l(f, p, avisos);
  p.titulo = f.ler_texto(kNomesCampos[kCampoTitulo]);
  p.titulo.resize(kComprimentoTitulo, ' ');
  p.linhas[kCampoTitulo] = f.linha();
  verificar_titulo(p.titulo, f.nome(), f.linha());
  p.d_garganta = l.real(kCampoDGarganta);
  p.d_externo = l.real(kCampoDExterno);
  p.d_alma = l.real(kCampoDAlma);
  p.comprimento = l.real(kCampoComprimento);
  p.grao = l.inteiro(kCampoGrao);
  p.freq = l.inteiro(kCampoFreq);
  p.taxa_ativacao = l.real(kCampoTaxaAtivacao);
  p.rho_p = l.real(kCampoRhoP);
  p.a = l.real(kCampoA);
  p.n = l.real(kCampoN);
  p.p_atm = l.real(kCampoPAtm);
  p.dt = l.real(kCampoDt);
  p.max_passos = l.inteiro(kCampoMaxPassos);
  p.max_iter = l.inteiro(kCampoMaxIter);
  p.tol = l.real(kCampoTol);
  p.relax = l.real(kCampoRelax);
  p.ho = l.real(kCampoHo);
  p.Cd = l.real(kCampoCd);
  p.Et = l.real(kCampoEt);
  p.tab_pq = l.inteiro(kCampoTabPq);
  p.prop = l.inteiro(kCampoProp);
  return p;
}

MotorEspecificado motor_especificado(const Parametros& p, double tol_passo) {
  MotorEspecificado m;
  static_cast<ValoresEntrada&>(m) = p;
  m.tol_passo = tol_passo;
  return m;
}

Motor motor_da_entrada(const Parametros& parametros, ModeloCamara modelo, double tol_passo) {
  return Motor{.tipo = motor_especificado(parametros, tol_passo), .modelo = modelo};
}

bool grao_com_alma(std::int32_t grao) {
  return grao == 2 || grao == 3 || grao == 4 || grao == 6;
}

const char* nome_grao(std::int32_t grao) {
  switch (grao) {
    case 1: return "cilindrico (queima cigarro)";
    case 2: return "tubular (queima interna)";
    case 3: return "tubular (queima em toda superficie)";
    case 4: return "taxa de ativacao constante (de fora pra dentro)";
    case 5: return "cilindrico com superficie externa e coroas desinibidas";
    case 6: return "tubular com coroas desinibidas";
    default: return "desconhecido";
  }
}

std::string titulo_aparado(const std::string& titulo) { return std::string(aparar(titulo)); }

std::string titulo_aparado(const Parametros& parametros) {
  return titulo_aparado(parametros.titulo);
}

std::string titulo_aparado(const Motor& motor) { return titulo_aparado(titulo_do_motor(motor)); }
