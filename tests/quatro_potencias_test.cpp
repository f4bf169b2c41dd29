// Whole runs on each kernel of the four-lane power: every shipped example,
// under both chamber models, and every described motor give the same rows and
// totals to the bit with SSE2 as with AVX, so that the files cannot tell which
// kernel the CPU had. These are the powers a run meets, pressure by pressure,
// from the filling through the tail-off.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "apoio.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/parametros.h"
#include "input/tabela_pq.h"
#include "propellant/quatro_potencias.h"

namespace {

/// Switches the kernel for the life of the object, then back.
class KernelTrocado {
 public:
  explicit KernelTrocado(KernelPotencias k) : antes_(kernel_potencias()) {
    EXPECT_TRUE(usar_kernel_potencias(k));
  }
  ~KernelTrocado() { usar_kernel_potencias(antes_); }
  KernelTrocado(const KernelTrocado&) = delete;
  KernelTrocado& operator=(const KernelTrocado&) = delete;

 private:
  KernelPotencias antes_;
};

// Every field of a row, as bits: a NaN of the run must be the same NaN.
std::vector<std::uint64_t> bits_das_linhas(const std::vector<LinhaHistorico>& linhas) {
  std::vector<std::uint64_t> v;
  for (const LinhaHistorico& l : linhas) {
    for (double x : {l.tempo, l.Fd, l.r, l.p, l.K, l.fmt, l.Ve, l.x, l.Cf, l.Is, l.dp, l.a, l.n})
      v.push_back(std::bit_cast<std::uint64_t>(x));
    v.push_back(static_cast<std::uint64_t>(l.i));
    v.push_back(static_cast<std::uint64_t>(l.iteracoes));
  }
  return v;
}

void comparar_kernels(const Motor& parametros, const TabelaPQ* tabela) {
  apoio::CorridaEmMemoria sse2;
  apoio::CorridaEmMemoria avx;
  {
    KernelTrocado k(KernelPotencias::sse2);
    sse2 = apoio::correr_em_memoria(parametros, tabela);
  }
  {
    KernelTrocado k(KernelPotencias::avx);
    avx = apoio::correr_em_memoria(parametros, tabela);
  }
  ASSERT_GT(sse2.linhas.size(), 0u);
  ASSERT_EQ(sse2.linhas.size(), avx.linhas.size());
  const std::vector<std::uint64_t> a = bits_das_linhas(sse2.linhas);
  const std::vector<std::uint64_t> b = bits_das_linhas(avx.linhas);
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i], b[i]) << "row " << i / 15 + 1 << ", field " << i % 15;
  }
  const TotaisSimulacao& ts = sse2.simulacao.totais;
  const TotaisSimulacao& ta = avx.simulacao.totais;
  for (auto campo : {&TotaisSimulacao::impulso_total, &TotaisSimulacao::soma_fluxo_massa,
                     &TotaisSimulacao::pressao_maxima, &TotaisSimulacao::empuxo_maximo,
                     &TotaisSimulacao::integral_pressao}) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ts.*campo), std::bit_cast<std::uint64_t>(ta.*campo));
  }
}

class Kernels : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!avx_disponivel()) GTEST_SKIP() << "this CPU has no AVX: one kernel only";
  }
};

TEST_P(Kernels, ExemploDaOsMesmosBits) {
  const std::filesystem::path pasta = apoio::fonte() / "examples" / GetParam();
  Parametros p = ler_parametros((pasta / "entrada.txt").string());
  p.freq = 0;  // the frames of the activation front are written, not computed
  TabelaPQ tabela;
  if (p.tab_pq == 1) tabela = ler_tabela_pq((pasta / "tabela_pq.txt").string());
  for (ModeloCamara modelo : {ModeloCamara::gas, ModeloCamara::mistura}) {
    SCOPED_TRACE(modelo == ModeloCamara::gas ? "gas" : "mistura");
    comparar_kernels(apoio::motor(p, modelo), p.tab_pq == 1 ? &tabela : nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Exemplos, Kernels, ::testing::ValuesIn(apoio::exemplos()),
                         [](const auto& info) { return info.param; });

// The described motors: the shipped ones and the peer's test set.
TEST(KernelsMotorDescrito, CadaMotorDaOsMesmosBits) {
  if (!avx_disponivel()) GTEST_SKIP() << "this CPU has no AVX: one kernel only";
  const std::filesystem::path raiz = apoio::fonte();
  for (const std::filesystem::path& arquivo :
       {raiz / "examples/motores/knsb_tres_segmentos/motor.txt",
        raiz / "examples/motores/composto_ric/composto_dois_graos.ric",
        raiz / "tests/dados/motores/simples.ric", raiz / "tests/dados/motores/tabular.ric",
        raiz / "tests/dados/motores/queima_topo.ric"}) {
    SCOPED_TRACE(arquivo.string());
    const DescricaoMotor motor = ler_descricao_motor(arquivo.string());
    comparar_kernels(apoio::motor(motor), nullptr);
  }
}

}  // namespace
