#include "input/parametros.h"

#include "text/leitor.h"
#include "text/registro.h"

Parametros ler_parametros(const std::string& caminho) {
  LeitorValores f = LeitorValores::abrir(caminho);
  return ler_parametros(f);
}

Parametros ler_parametros(LeitorValores& f) {
  Parametros p;
  p.titulo = f.ler_texto("titulo");
  p.titulo.resize(kComprimentoTitulo, ' ');
  p.d_garganta = f.ler_real("d_garganta");
  p.d_externo = f.ler_real("d_externo");
  p.d_alma = f.ler_real("d_alma");
  p.comprimento = f.ler_real("comprimento");
  p.grao = f.ler_inteiro("grao");
  p.freq = f.ler_inteiro("freq");
  p.taxa_ativacao = f.ler_real("taxa_ativacao");
  p.rho_p = f.ler_real("rho_p");
  p.a = f.ler_real("a");
  p.n = f.ler_real("n");
  p.p_atm = f.ler_real("p_atm");
  p.dt = f.ler_real("dt");
  p.max_passos = f.ler_inteiro("max_passos");
  p.max_iter = f.ler_inteiro("max_iter");
  p.tol = f.ler_real("tol");
  p.relax = f.ler_real("relax");
  p.ho = f.ler_real("ho");
  p.Cd = f.ler_real("Cd");
  p.Et = f.ler_real("Et");
  p.tab_pq = f.ler_inteiro("tab_pq");
  p.prop = f.ler_inteiro("prop");
  return p;
}

std::string titulo_aparado(const Parametros& parametros) {
  return std::string(aparar(parametros.titulo));
}
