// The warnings about the parameters themselves: values that no motor has,
// and a grain type or a propellant the program does not know. The run goes
// on with the values as read (the model checks none of them); the warnings
// only tell the user why its figures will make no sense.

#include <string>

#include "input/parametros.h"
#include "text/avisos.h"
#include "text/numeros.h"

namespace {

/// "entrada.txt, linha 13 (dt)", or "dt" for a value that was not read from
/// the file (a case of a sweep).
std::string local(const LinhasParametros& linhas, CampoParametro campo) {
  std::string nome(kNomesCampos[campo]);
  if (linhas[campo] <= 0) return nome;
  return std::string(kArquivoParametros) + ", linha " + std::to_string(linhas[campo]) + " (" +
         nome + ")";
}

}  // namespace

void verificar_parametros(const Parametros& parametros, Avisos& avisos) {
  verificar_parametros(motor_especificado(parametros), parametros.linhas, avisos);
}

void verificar_parametros(const MotorEspecificado& p, const LinhasParametros& linhas,
                          Avisos& avisos) {
  auto aviso = [&](CampoParametro campo, const std::string& valor, const std::string& texto) {
    avisar(avisos, local(linhas, campo) + ": " + valor + ": " + texto);
  };
  // !(v > 0) also holds for a value that is not a number, which a case of a
  // sweep may carry.
  auto positivo = [&](CampoParametro campo, double v, const char* sentido) {
    if (!(v > 0)) aviso(campo, real_em_texto(v), sentido);
  };

  // In the order of the file.
  positivo(kCampoDGarganta, p.d_garganta, "o diametro da garganta deve ser maior que 0");
  positivo(kCampoDExterno, p.d_externo, "o diametro externo do grao deve ser maior que 0");
  // Types 1 and 5 are solid cylinders: their core diameter is normally 0.
  const std::string tipo = std::to_string(p.grao);
  if (grao_com_alma(p.grao) && !(p.d_alma > 0))
    aviso(kCampoDAlma, real_em_texto(p.d_alma),
          "o diametro da alma deve ser maior que 0 no grao tipo " + tipo);
  else if (grao_com_alma(p.grao) && p.d_alma >= p.d_externo)
    aviso(kCampoDAlma, real_em_texto(p.d_alma),
          "a alma nao e mais estreita que o grao (d_externo " + real_em_texto(p.d_externo) +
              "): o grao tipo " + tipo + " nao tem propelente");
  else if (p.d_alma < 0)
    aviso(kCampoDAlma, real_em_texto(p.d_alma), "o diametro da alma nao pode ser negativo");
  // With the throat as wide as the core, the core chokes the flow, not the
  // nozzle, which the model does not know.
  if (grao_com_alma(p.grao) && p.d_alma > 0 && p.d_alma < p.d_externo &&
      p.d_garganta >= p.d_alma)
    aviso(kCampoDGarganta, real_em_texto(p.d_garganta),
          "a garganta nao e mais estreita que a alma (d_alma " + real_em_texto(p.d_alma) +
              "): no inicio o escoamento se estrangula na alma, nao no bocal");
  positivo(kCampoComprimento, p.comprimento, "o comprimento do grao deve ser maior que 0");
  if (p.grao < 1 || p.grao > 6)
    aviso(kCampoGrao, std::to_string(p.grao),
          "tipo de grao desconhecido (1 a 6): a area de queima (a face de diametro externo) e "
          "o volume livre ficam os iniciais durante toda a queima, que so termina quando x passa "
          "do comprimento do grao");
  positivo(kCampoRhoP, p.rho_p, "a massa especifica do propelente deve ser maior que 0");
  positivo(kCampoPAtm, p.p_atm, "a pressao atmosferica deve ser maior que 0");
  positivo(kCampoDt, p.dt, "o passo de tempo deve ser maior que 0");
  if (!(p.relax > 0 && p.relax <= 1))
    aviso(kCampoRelax, real_em_texto(p.relax), "o fator de relaxamento deve estar em (0, 1]");
  positivo(kCampoCd, p.Cd, "o coeficiente de descarga deve ser maior que 0");
  positivo(kCampoEt, p.Et, "a eficiencia da temperatura de chama deve ser maior que 0");
  if (p.prop < 0 || p.prop > 3)
    aviso(kCampoProp, std::to_string(p.prop),
          "propelente desconhecido (0 a 3): as propriedades do gas sao todas 0, a camara nao "
          "pressuriza e empuxo e vazao nao serao numeros finitos");
}
