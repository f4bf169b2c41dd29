#include "export/exportacao.h"

#include <cmath>

#include "export/decimal.h"
#include "export/estatisticas.h"
#include "export/pontos.h"
#include "grain/grao.h"
#include "input/motor.h"
#include "propellant/propriedades.h"
#include "text/versao.h"

namespace {

constexpr double kToleranciaImpulso = 0.005;  // of the full history's
constexpr double kToleranciaPico = 0.01;

std::string mm(double metros) { return decimal_significativo(metros * 1000, 6) + " mm"; }
std::string num(double v) { return decimal_significativo(v, 6); }

/// The grain's dimension in whole millimetres, at least 1.
double milimetros_do_grao(double metros) {
  const double r = std::round(metros * 1000);
  return std::isfinite(r) && r >= 1 ? r : 1;
}

void escrever_arquivo(const std::string& caminho, const std::string& texto) {
  Saida arquivo = Saida::criar(caminho);
  arquivo.buffer() += texto;
  arquivo.registro_concluido();
  arquivo.fechar();
}

}  // namespace

std::string caminho_eng(const std::string& titulo_aparado, const PastaCorrida& pasta) {
  return pasta_output(pasta) + titulo_aparado + ".eng";
}

std::string caminho_rse(const std::string& titulo_aparado, const PastaCorrida& pasta) {
  return pasta_output(pasta) + titulo_aparado + ".rse";
}

MotorExportado motor_exportado(const OpcoesExportacao& opcoes, const Motor& motor,
                               const std::string& titulo_aparado, const CurvaEmpuxo& curva) {
  MotorExportado m;
  m.estatisticas = estatisticas_empuxo(curva.tempo.data(), curva.empuxo.data(), curva.tempo.size());
  const EstatisticasEmpuxo& e = m.estatisticas;
  m.designacao = designacao_motor(e.impulso_total, e.empuxo_medio);
  m.diametro = opcoes.diametro_motor > 0 ? opcoes.diametro_motor
                                          : milimetros_do_grao(d_externo_do_motor(motor));
  m.comprimento = opcoes.comprimento_motor > 0 ? opcoes.comprimento_motor
                                               : milimetros_do_grao(comprimento_do_motor(motor));
  m.atrasos = opcoes.atrasos;
  m.massa_propelente = massa_embarcada(motor);
  m.massa_vazia = opcoes.massa_vazia;
  m.rho_p = massa_especifica_do_motor(motor);
  m.fabricante = opcoes.fabricante;

  const std::string titulo = texto_ascii(titulo_aparado);
  const auto descrito = [&](const DescricaoMotor& d) {
    m.garganta = d.bocal.d_garganta * 1000;
    m.saida = d.bocal.d_saida * 1000;
    m.comentarios = {titulo.empty() ? "(sem titulo)" : titulo,
                     std::string("curva simulada por motor_sim ") + kVersaoPrograma +
                         ", motor descrito em " + texto_ascii(d.arquivo)};
    m.comentarios.push_back("propelente " + texto_ascii(d.propelente.nome) +
                            ", massa especifica " + num(d.propelente.rho) + " kg/m3");
    for (std::size_t i = 0; i < d.segmentos.size(); ++i) {
      const Segmento& s = d.segmentos[i];
      std::string linha = "grao " + std::to_string(i + 1) + ": " + nome_tipo_segmento(s.tipo) +
                          ", diametro externo " + mm(s.d_externo);
      if (s.tipo == TipoSegmento::bates)
        linha += ", alma " + mm(s.d_alma);
      linha += texto_da_porta(s, mm);
      linha += ", comprimento " + mm(s.comprimento);
      if (s.tipo != TipoSegmento::queima_topo)
        linha += std::string(", faces inibidas: ") + nome_faces_inibidas(s.inibidas);
      m.comentarios.push_back(linha);
    }
    m.comentarios.push_back("garganta " + mm(d.bocal.d_garganta) + ", saida " +
                            (d.bocal.d_saida > 0 ? mm(d.bocal.d_saida) : "nenhuma (expansao ideal)") +
                            ", passo de tempo " + num(d.dt) + " s");
    m.comentarios.push_back("NFPA 1125: impulso total " + num(e.impulso_total) +
                            " N.s, tempo de queima " + num(e.tempo_queima) + " s, empuxo medio " +
                            num(e.empuxo_medio) + " N, empuxo maximo " + num(e.empuxo_maximo) +
                            " N");
  };
  const auto especificado = [&](const MotorEspecificado& p) {
  m.comentarios = {
      titulo.empty() ? "(sem titulo)" : titulo,
      std::string("curva simulada por motor_sim ") + kVersaoPrograma,
      "propelente " + nome_propelente(p.prop) + ", massa especifica " + num(p.rho_p) + " kg/m3",
      "grao tipo " + std::to_string(p.grao) + ", " + nome_grao(p.grao) + ": diametro externo " +
          mm(p.d_externo) + ", alma " + mm(p.d_alma) + ", comprimento " + mm(p.comprimento),
      "garganta " + mm(p.d_garganta) + ", passo de tempo " + num(p.dt) + " s",
      "NFPA 1125: impulso total " + num(e.impulso_total) + " N.s, tempo de queima " +
          num(e.tempo_queima) + " s, empuxo medio " + num(e.empuxo_medio) + " N, empuxo maximo " +
          num(e.empuxo_maximo) + " N",
  };
  };
  conforme_motor(motor, especificado, descrito);
  if (motor.modelo == ModeloCamara::mistura)
    m.comentarios.push_back("modelo mistura: toda a massa queimada entra no balanco da camara");
  const double inicio = inicio_da_curva(curva);
  if (inicio != 0)
    m.comentarios.push_back("t = 0 aqui e t = " + num(inicio) +
                            " s do historico, ate onde o empuxo foi nulo");
  return m;
}

Exportacao::Exportacao(const OpcoesExportacao& opcoes, const std::string& titulo_aparado,
                       const EstadoGrao& grao, const PastaCorrida& pasta,
                       std::vector<ColunaMotor> colunas_motor)
    : opcoes_(opcoes), titulo_(titulo_aparado), pasta_(pasta) {
  if (opcoes_.eng) destino_curva_.emplace(grao, curva_);
  if (opcoes_.csv) {
    csv_.emplace(abrir_csv(titulo_, pasta_, colunas_motor));
    destino_csv_.emplace(*csv_, colunas_motor);
  }
}

void Exportacao::adicionar_csv(ListaDestinos& destinos) {
  if (destino_csv_) destinos.adicionar(*destino_csv_);
}

void Exportacao::adicionar_curva(ListaDestinos& destinos) {
  if (destino_curva_) destinos.adicionar(*destino_curva_);
}

void Exportacao::fechar_csv() {
  if (csv_) csv_->fechar();
}

void Exportacao::escrever_curva_motor(const Motor& motor_da_corrida, Avisos& avisos) {
  if (!destino_curva_) return;
  const CurvaEmpuxo& curva = curva_;
  const std::string nao_escritos = ": " + caminho_eng(titulo_, pasta_) + " e .rse nao foram escritos";

  for (double F : curva.empuxo) {
    if (!std::isfinite(F)) {
      avisar(avisos, "a curva de empuxo tem um valor que nao e numero" + nao_escritos);
      return;
    }
  }
  const std::vector<PontoEng> pontos =
      pontos_eng(curva, numericos(motor_da_corrida).dt, static_cast<std::size_t>(opcoes_.pontos));
  if (pontos.empty()) {
    // Either no row has thrust, or all of it lies in the first 0.5 ms of
    // the curve, where the format's spacing leaves no point.
    double ultimo = -1;
    for (std::size_t k = 0; k < curva.empuxo.size(); ++k)
      if (curva.empuxo[k] > kEmpuxoMinimoPonto) ultimo = curva.tempo[k] - inicio_da_curva(curva);
    if (ultimo < 0) {
      avisar(avisos, "nenhum empuxo acima de 0.0005 N" + nao_escritos);
    } else {
      avisar(avisos, "a curva de empuxo dura menos que o espacamento de 0.5 ms entre pontos "
                     "que o formato exige (o ultimo empuxo acima de 0.0005 N em t = " +
                         num(ultimo) + " s do inicio da curva)" + nao_escritos);
    }
    return;
  }
  const MotorExportado motor = motor_exportado(opcoes_, motor_da_corrida, titulo_, curva);
  if (!(motor.massa_propelente >= 0) || !std::isfinite(massa_total(motor))) {
    avisar(avisos, "massa de propelente invalida (" + decimal_curto(motor.massa_propelente) +
                       " kg)" + nao_escritos);
    return;
  }

  // The points against the full history.
  std::vector<double> t, F;
  for (const PontoEng& p : pontos) {
    t.push_back(p.t);
    F.push_back(p.F);
  }
  const EstatisticasEmpuxo dos_pontos = estatisticas_empuxo(t.data(), F.data(), t.size());
  const EstatisticasEmpuxo& e = motor.estatisticas;
  if (std::abs(dos_pontos.impulso_total - e.impulso_total) > kToleranciaImpulso * e.impulso_total ||
      std::abs(dos_pontos.empuxo_maximo - e.empuxo_maximo) > kToleranciaPico * e.empuxo_maximo) {
    avisar(avisos, "com " + std::to_string(pontos.size()) + " pontos, a curva de " +
                       caminho_eng(titulo_, pasta_) + " tem impulso " + num(dos_pontos.impulso_total) +
                       " N.s e pico " + num(dos_pontos.empuxo_maximo) + " N, contra " +
                       num(e.impulso_total) + " N.s e " + num(e.empuxo_maximo) +
                       " N do historico; aumente --pontos");
  }

  escrever_arquivo(caminho_eng(titulo_, pasta_), texto_eng(motor, pontos));
  escrever_arquivo(caminho_rse(titulo_, pasta_), texto_rse(motor, pontos));
}
