#include "input/motor.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "text/erro.h"
#include "text/numeros.h"

namespace {

struct Verificacao {
  const DescricaoMotor& m;
  const LinhasMotor* linhas;

  /// The key's own line when the reader knows it, else `linha`.
  [[noreturn]] void erro(int linha, const std::string& campo, const std::string& motivo,
                         double valor) const {
    if (linhas != nullptr) {
      const auto l = linhas->find(campo);
      if (l != linhas->end()) linha = l->second;
    }
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, linha, campo, motivo, real_em_texto(valor));
  }
  void positivo(int linha, const std::string& campo, double v) const {
    if (!(v > 0) || !std::isfinite(v)) erro(linha, campo, "precisa ser maior que 0", v);
  }
};

/// What a shaped port cannot have; the peer's warnings (a fin past the
/// casing and the like) are left to the map, which clips the port there.
void verificar_porta(const Verificacao& v, const Segmento& s, const std::string& g) {
  const PortaSegmento& p = s.porta;
  const auto alma = [&] {
    v.positivo(s.linha, g + "d_alma", s.d_alma);
    if (!(s.d_alma < s.d_externo))
      v.erro(s.linha, g + "d_alma", "a alma precisa ser mais estreita que o grao", s.d_alma);
  };
  const auto contagem = [&](const char* campo, std::int32_t n) {
    if (n < 1 || n > 64) v.erro(s.linha, g + campo, "de 1 a 64", n);
  };
  switch (s.tipo) {
    case TipoSegmento::finocyl:
      alma();
      contagem("aletas", p.aletas);
      v.positivo(s.linha, g + "largura_aleta", p.largura_aleta);
      v.positivo(s.linha, g + "comprimento_aleta", p.comprimento_aleta);
      break;
    case TipoSegmento::estrela:
      contagem("pontas", p.pontas);
      v.positivo(s.linha, g + "comprimento_ponta", p.comprimento_ponta);
      v.positivo(s.linha, g + "largura_ponta", p.largura_ponta);
      break;
    case TipoSegmento::lua:
      alma();
      if (!std::isfinite(p.deslocamento_alma))
        v.erro(s.linha, g + "deslocamento_alma", "precisa ser um numero finito",
               p.deslocamento_alma);
      break;
    case TipoSegmento::fenda_c:
      v.positivo(s.linha, g + "largura_fenda", p.largura_fenda);
      [[fallthrough]];
    case TipoSegmento::fenda_d:
      if (!(std::fabs(p.deslocamento_fenda) < s.d_externo * 0.5))
        v.erro(s.linha, g + "deslocamento_fenda", "precisa estar dentro do raio do grao",
               p.deslocamento_fenda);
      break;
    case TipoSegmento::cruz:
      v.positivo(s.linha, g + "largura_fenda", p.largura_fenda);
      v.positivo(s.linha, g + "comprimento_fenda", p.comprimento_fenda);
      break;
    case TipoSegmento::haste_tubo:
      alma();
      v.positivo(s.linha, g + "d_haste", p.d_haste);
      if (!(p.d_haste < s.d_alma))
        v.erro(s.linha, g + "d_haste", "a haste precisa ser mais estreita que a alma", p.d_haste);
      if (!(p.d_suporte >= 0 && p.d_suporte < p.d_haste))
        v.erro(s.linha, g + "d_suporte", "de 0 ate o diametro da haste", p.d_suporte);
      break;
    case TipoSegmento::conico:
      for (const auto& [campo, d] : {std::pair{"d_alma_cabeca", p.d_alma_cabeca},
                                     std::pair{"d_alma_bocal", p.d_alma_bocal}}) {
        v.positivo(s.linha, g + campo, d);
        if (!(d < s.d_externo))
          v.erro(s.linha, g + campo, "a alma precisa ser mais estreita que o grao", d);
      }
      break;
    case TipoSegmento::personalizado:
      if (p.poligonos.empty())
        v.erro(s.linha, g + "poligono", "a porta desenhada nao tem nenhum poligono", 0);
      for (const PoligonoSegmento& q : p.poligonos)
        for (std::size_t k = 0; k < q.x.size(); ++k)
          if (!std::isfinite(q.x[k]) || !std::isfinite(q.y[k]))
            v.erro(s.linha, g + "poligono", "precisa ser um numero finito",
                   std::isfinite(q.x[k]) ? q.y[k] : q.x[k]);
      break;
    case TipoSegmento::bates:
    case TipoSegmento::queima_topo: break;
  }
}


/// The fields of a propellant, `pre` naming a segment's own ("propelente 2: ").
void verificar_propelente(const Verificacao& v, const PropelenteMotor& p, const std::string& pre) {
  v.positivo(0, pre + "massa_especifica", p.rho);
  if (p.embutido >= 0) {
    v.positivo(0, pre + "a", p.a);
    if (!std::isfinite(p.n)) v.erro(0, pre + "n", "precisa ser um numero finito", p.n);
    v.positivo(0, pre + "Et", p.Et);
  } else {
    if (p.faixas.empty())
      throw ErroES(ErroES::Tipo::entrada, v.m.arquivo, 0, pre + "faixa",
                   "o propelente nao tem nenhuma faixa de pressao");
    for (std::size_t i = 0; i < p.faixas.size(); ++i) {
      const FaixaPropelente& f = p.faixas[i];
      const std::string c = pre + "faixa " + std::to_string(i + 1) + ": ";
      if (!(f.p_min >= 0) || !std::isfinite(f.p_min))
        v.erro(0, c + "p_min", "precisa ser 0 ou mais", f.p_min);
      if (!(f.p_max > f.p_min) || !std::isfinite(f.p_max))
        v.erro(0, c + "p_max", "precisa ser maior que p_min", f.p_max);
      v.positivo(0, c + "a", f.a);
      if (!std::isfinite(f.n)) v.erro(0, c + "n", "precisa ser um numero finito", f.n);
      if (!(f.k > 1) || !std::isfinite(f.k)) v.erro(0, c + "k", "precisa ser maior que 1", f.k);
      v.positivo(0, c + "M", f.M);
      v.positivo(0, c + "T", f.T);
      for (std::size_t j = 0; j < i; ++j) {
        const FaixaPropelente& o = p.faixas[j];
        if (f.p_min < o.p_max && o.p_min < f.p_max)
          v.erro(0, c + "p_min", "a faixa se sobrepoe a faixa " + std::to_string(j + 1),
                 f.p_min);
      }
    }
  }
}

}  // namespace

namespace {

/// Erosive burning cuts BATES segments and the shaped ports of a map into
/// slices and burns an end burner on its face; the closed forms of the rod
/// in a tube and of the cone have no slices.
void conferir_erosao(const DescricaoMotor& m) {
  if (m.erosao.modelo == ModeloErosao::nenhum) return;
  // The slices take one burn rate, the motor's propellant's, along the
  // whole stack.
  if (motor_misto(m))
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, 0, "erosao",
                 "a queima erosiva vale so para um motor de um propelente: os segmentos deste "
                 "queimam propelentes diferentes",
                 nome_erosao(m.erosao.modelo));
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    if (s.tipo != TipoSegmento::haste_tubo && s.tipo != TipoSegmento::conico) continue;
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, s.linha,
                 "grao " + std::to_string(i + 1) + ": tipo",
                 "a queima erosiva nao vale para segmentos de haste e tubo nem conicos",
                 nome_tipo_segmento(s.tipo));
  }
}

}  // namespace

void verificar_motor(const DescricaoMotor& m, const LinhasMotor* linhas) {
  const Verificacao v{m, linhas};
  for (char ch : m.titulo) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f)
      throw ErroES(ErroES::Tipo::entrada, m.arquivo, 0, "",
                   "o nome do arquivo nomeia os arquivos de saida e nao pode ter caracteres de "
                   "controle");
  }
  if (m.titulo.empty())
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, 0, "",
                 "o nome do arquivo, sem a extensao, nomeia os arquivos de saida e esta vazio");
  if (m.segmentos.empty())
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, 0, "grao", "o motor nao tem nenhum grao");
  if (m.segmentos.size() > static_cast<std::size_t>(kMaximoSegmentos))
    throw ErroES(ErroES::Tipo::entrada, m.arquivo, m.segmentos[kMaximoSegmentos].linha, "grao",
                 "o motor tem mais de " + std::to_string(kMaximoSegmentos) + " graos");
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const Segmento& s = m.segmentos[i];
    const std::string g = "grao " + std::to_string(i + 1) + ": ";
    v.positivo(s.linha, g + "d_externo", s.d_externo);
    v.positivo(s.linha, g + "comprimento", s.comprimento);
    if (s.tipo == TipoSegmento::bates) {
      v.positivo(s.linha, g + "d_alma", s.d_alma);
      if (!(s.d_alma < s.d_externo))
        v.erro(s.linha, g + "d_alma", "a alma precisa ser mais estreita que o grao", s.d_alma);
    }
    verificar_porta(v, s, g);
  }
  verificar_propelente(v, m.propelente, "");
  for (std::size_t j = 0; j < m.propelentes.size(); ++j)
    verificar_propelente(v, m.propelentes[j], prefixo_propelente(j));
  for (std::size_t i = 0; i < m.segmentos.size(); ++i) {
    const std::int32_t j = m.segmentos[i].propelente;
    if (j < -1 || j >= static_cast<std::int32_t>(m.propelentes.size()))
      v.erro(m.segmentos[i].linha, "grao " + std::to_string(i + 1) + ": propelente",
             "o segmento nomeia um propelente que o motor nao tem", j);
  }
  if (!(m.limiar_teia >= 0) || !std::isfinite(m.limiar_teia))
    v.erro(0, "limiar_teia", "precisa ser 0 ou mais", m.limiar_teia);
  if (m.dimensao_mapa < 64 || m.dimensao_mapa > 4000)
    v.erro(0, "dimensao_mapa", "de 64 a 4000 celulas", m.dimensao_mapa);
  const BocalMotor& b = m.bocal;
  v.positivo(0, "garganta", b.d_garganta);
  if (b.d_saida != 0 && !(b.d_saida >= b.d_garganta))
    v.erro(0, "saida", "a saida nao pode ser mais estreita que a garganta", b.d_saida);
  if (!(b.semiangulo >= 0 && b.semiangulo < 90))
    v.erro(0, "semiangulo", "de 0 a menos de 90 graus", b.semiangulo);
  if (!(b.comprimento_garganta >= 0) || !std::isfinite(b.comprimento_garganta))
    v.erro(0, "comprimento_garganta", "precisa ser 0 ou mais", b.comprimento_garganta);
  if (!(b.eficiencia > 0 && b.eficiencia <= 1))
    v.erro(0, "eficiencia", "de mais de 0 ate 1", b.eficiencia);
  v.positivo(0, "Cd", b.Cd);
  if (m.com_volume_livre && (!(m.volume_livre >= 0) || !std::isfinite(m.volume_livre)))
    v.erro(0, "volume_livre", "precisa ser 0 ou mais", m.volume_livre);
  if (m.com_comprimento_camara) {
    double soma = 0;
    for (const Segmento& s : m.segmentos) soma += s.comprimento;
    if (!(m.comprimento_camara >= soma))
      v.erro(0, "comprimento",
             "a camara e mais curta que os graos (" + real_em_texto(soma) + " m)",
             m.comprimento_camara);
  }
  v.positivo(0, "dt", m.dt);
  if (!(m.tol_passo >= 0 && m.tol_passo < 1))
    v.erro(0, "tol_passo", "de 0 (o passo fixo dt) ate menos de 1", m.tol_passo);
  if (m.max_passos < 1) v.erro(0, "max_passos", "precisa ser 1 ou mais", m.max_passos);
  if (m.max_iter < 1) v.erro(0, "max_iter", "precisa ser 1 ou mais", m.max_iter);
  v.positivo(0, "tol", m.tol);
  if (!(m.relax > 0 && m.relax <= 1)) v.erro(0, "relax", "de mais de 0 ate 1", m.relax);
  v.positivo(0, "ho", m.ho);
  v.positivo(0, "p_atm", m.p_atm);
  conferir_erosao(m);
}

void verificar_motor_da_corrida(const Motor& motor, const LinhasParametros& linhas,
                                Avisos& avisos) {
  conforme_motor(
      motor, [&](const MotorEspecificado& m) { verificar_parametros(m, linhas, avisos); },
      [](const DescricaoMotor& m) { verificar_motor(m, m.linhas.get()); });
}

std::string titulo_do_arquivo(const std::string& caminho) {
  std::string nome = caminho;
  const std::size_t barra = nome.find_last_of('/');
  if (barra != std::string::npos) nome = nome.substr(barra + 1);
  const std::size_t ponto = nome.find_last_of('.');
  if (ponto != std::string::npos && ponto > 0) nome = nome.substr(0, ponto);
  return nome;
}

std::string prefixo_propelente(std::size_t indice) {
  return "propelente " + std::to_string(indice + 2) + ": ";
}

const char* nome_tipo_segmento(TipoSegmento tipo) {
  switch (tipo) {
    case TipoSegmento::bates: return "BATES";
    case TipoSegmento::queima_topo: return "queima de topo";
    case TipoSegmento::finocyl: return "finocyl";
    case TipoSegmento::estrela: return "estrela";
    case TipoSegmento::lua: return "alma deslocada";
    case TipoSegmento::fenda_c: return "fenda C";
    case TipoSegmento::fenda_d: return "fenda D";
    case TipoSegmento::cruz: return "cruz";
    case TipoSegmento::haste_tubo: return "haste e tubo";
    case TipoSegmento::personalizado: return "porta desenhada";
    case TipoSegmento::conico: return "conico";
  }
  return "?";
}

const char* nome_faces_inibidas(FacesInibidas faces) {
  switch (faces) {
    case FacesInibidas::nenhuma: return "nenhuma";
    case FacesInibidas::cabeca: return "cabeca";
    case FacesInibidas::bocal: return "bocal";
    case FacesInibidas::ambas: return "ambas";
  }
  return "?";
}

const char* nome_separacao(SeparacaoBocal separacao) {
  switch (separacao) {
    case SeparacaoBocal::nenhuma: return "nenhuma";
    case SeparacaoBocal::summerfield: return "summerfield";
  }
  return "?";
}

const char* nome_erosao(ModeloErosao modelo) {
  switch (modelo) {
    case ModeloErosao::nenhum: return "nenhum";
    case ModeloErosao::mukunda_paul: return "mukunda_paul";
    case ModeloErosao::lenoir_robillard: return "lenoir_robillard";
  }
  return "?";
}

void aplicar_escolhas(DescricaoMotor& motor, const EscolhasMotor& e) {
  if (e.com_separacao) motor.bocal.separacao = e.separacao;
  if (e.com_erosao) motor.erosao.modelo = e.erosao;
  if (e.com_passo) motor.tol_passo = e.tol_passo;
  conferir_erosao(motor);
  const ErosaoMotor& z = motor.erosao;
  if (z.modelo == ModeloErosao::lenoir_robillard && !(z.alfa > 0 && z.beta > 0))
    throw ErroES(ErroES::Tipo::entrada, motor.arquivo, 0, "erosao",
                 "Lenoir-Robillard precisa de alfa e beta na secao [erosao] do motor",
                 "lenoir_robillard");
}

void por_numericos_padrao(DescricaoMotor& motor) {
  motor.dt = kDtMotor;
  motor.tol_passo = kTolPassoMotor;
  motor.max_passos = kMaxPassosMotor;
  motor.max_iter = kMaxIterMotor;
  motor.tol = kTolMotor;
  motor.relax = kRelaxMotor;
  motor.ho = kHoMotor;
  motor.p_atm = kPAtmMotor;
}
