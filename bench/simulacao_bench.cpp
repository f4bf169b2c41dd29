// Cost of a time step and of its pieces: a whole run of a small tubular
// KNSu motor with a fine time step (about 1e5 steps, the history written to a
// temporary file; and with the rows going nowhere on each kernel of the
// four-lane power), and separately the property fits, the nozzle relations
// and the rendering of one row. A step evaluates the fits and the Mach number
// once at its start, once per trial and once at its end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ballistics/bocal.h"
#include "ballistics/historico.h"
#include "ballistics/simulacao.h"
#include "grain/grao.h"
#include "input/descricao_motor.h"
#include "input/motor.h"
#include "input/motor_arquivo.h"
#include "input/parametros.h"
#include "propellant/quatro_potencias.h"

namespace {

/// The shipped tubular example with a time step a hundred times finer.
Parametros motor() {
  Parametros p = ler_parametros(MOTOR_SIM_FONTE "/examples/knsu_tubular/entrada.txt");
  p.titulo = "bench";
  p.dt = 1e-5;
  p.max_passos = 2000000;
  return p;
}

std::string arquivo_temporario() {
  return (std::filesystem::temp_directory_path() / "motor_sim_bench_historico.txt").string();
}

void BM_CorridaCompleta(benchmark::State& state) {
  Saida console = Saida::console();
  std::int64_t passos = 0;
  std::int64_t tentativas_total = 0;
  for (auto _ : state) {
    // Argument 1: the whole-mixture model, whose step must cost the same.
    const Motor parametros = motor_da_entrada(
        motor(), state.range(0) == 1 ? ModeloCamara::mistura : ModeloCamara::gas);
    Simulacao s;
    preparar_simulacao(parametros, nullptr, s, console);
    Saida historico = Saida::criar(arquivo_temporario());
    DestinoHistorico destino(historico);
    DestinoLinhas* const destinos[] = {&destino};
    simular_queima(parametros, nullptr, s, destinos, console);
    if (havera_despressurizacao(parametros, s))
      simular_despressurizacao(parametros, nullptr, s, destinos);
    fechar_historico(historico);
    passos += s.camara.i;
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
  // Trials per step, from column 13 of the rows of the last run.
  {
    std::FILE* f = std::fopen(arquivo_temporario().c_str(), "rb");
    char linha[512];
    std::int64_t linhas = 0;
    if (f != nullptr && std::fgets(linha, sizeof linha, f) != nullptr) {
      while (std::fgets(linha, sizeof linha, f) != nullptr) {
        if (std::strlen(linha) < 181) continue;
        linha[181] = '\0';
        tentativas_total += std::strtol(linha + 173, nullptr, 10);
        ++linhas;
      }
    }
    if (f != nullptr) std::fclose(f);
    state.counters["tentativas_por_passo"] =
        linhas > 0 ? static_cast<double>(tentativas_total) / static_cast<double>(linhas) : 0;
  }
  std::remove(arquivo_temporario().c_str());
  state.counters["passos_por_corrida"] =
      benchmark::Counter(static_cast<double>(passos) / static_cast<double>(state.iterations()));
  state.counters["passos_por_s"] =
      benchmark::Counter(static_cast<double>(passos), benchmark::Counter::kIsRate);
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CorridaCompleta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The same run with the rows going nowhere, on each kernel of the four-lane
/// power (argument 0 SSE2, 1 AVX; skipped where the CPU has no AVX).
void BM_CorridaPorKernel(benchmark::State& state) {
  const KernelPotencias antes = kernel_potencias();
  const KernelPotencias kernel = state.range(0) == 1 ? KernelPotencias::avx : KernelPotencias::sse2;
  if (!usar_kernel_potencias(kernel)) {
    state.SkipWithError("sem AVX");
    return;
  }
  Saida console = Saida::console();
  std::int64_t passos = 0;
  for (auto _ : state) {
    const Motor parametros = motor_da_entrada(motor());
    Simulacao s;
    preparar_simulacao(parametros, nullptr, s, console);
    simular_queima(parametros, nullptr, s, {}, console);
    if (havera_despressurizacao(parametros, s))
      simular_despressurizacao(parametros, nullptr, s, {});
    passos += s.camara.i;
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
  usar_kernel_potencias(antes);
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CorridaPorKernel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A described motor of N BATES segments of the same total length (the
/// simple motor of the peer's test set split in N), its propellant the
/// user's, its nozzle with an exit; the rows go nowhere, so that the cost is
/// the step's own.
std::string motor_em_segmentos(int n) {
  std::string t;
  for (int i = 0; i < n; ++i)
    t += "[grao]\ntipo = BATES\nd_externo = 83.058 mm\nd_alma = 31.75 mm\ncomprimento = " +
         std::to_string(279.4 / n) + " mm\n";
  t += "[propelente]\nnome = teste\nmassa_especifica = 1680\n"
       "[faixa]\np_min = 0\np_max = 1e9\na = 3.517054e-5\nn = 0.3273\nk = 1.21\nM = 23.67\n"
       "T = 3500\n[bocal]\ngarganta = 13.97 mm\nsaida = 34.925 mm\nsemiangulo = 15\n"
       "eficiencia = 0.9\n[simulacao]\ndt = 1e-4\n";
  return t;
}

void BM_MotorDescrito(benchmark::State& state) {
  Saida console = Saida::console();
  const DescricaoMotor motor =
      ler_motor_texto("bench", motor_em_segmentos(static_cast<int>(state.range(0))));
  std::int64_t passos = 0;
  const Motor parametros{.tipo = motor};
  for (auto _ : state) {
    Simulacao s;
    preparar_simulacao(parametros, nullptr, s, console);
    simular_queima(parametros, nullptr, s, {}, console);
    if (havera_despressurizacao(parametros, s))
      simular_despressurizacao(parametros, nullptr, s, {});
    passos += s.camara.i;
    benchmark::DoNotOptimize(s.totais.impulso_total);
  }
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MotorDescrito)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

/// The described motors of the peer's test set and the shipped ones, each
/// run whole in memory as read from its file: the time of a run and its
/// steps (the README's table of described motors).
constexpr const char* kMotoresArquivo[] = {
    "tests/dados/motores/simples.ric", "tests/dados/motores/tabular.ric",
    "tests/dados/motores/queima_topo.ric", "examples/motores/composto_ric/composto_dois_graos.ric",
    "examples/motores/knsb_tres_segmentos/motor.txt"};

/// Argument 1 divides the motor's step by that much: the finer run the
/// figures of the table are held against.
void BM_MotorDescritoArquivo(benchmark::State& state) {
  const char* arquivo = kMotoresArquivo[state.range(0)];
  state.SetLabel(arquivo);
  const DescricaoMotor motor = ler_descricao_motor(std::string(MOTOR_SIM_FONTE "/") + arquivo);
  Simulacao s;
  Motor parametros{.tipo = motor};
  DescricaoMotor& fino = std::get<DescricaoMotor>(parametros.tipo);
  fino.dt /= static_cast<double>(state.range(1));
  fino.max_passos *= static_cast<std::int32_t>(state.range(1));
  for (auto _ : state) {
    s = Simulacao{};
    simular_em_memoria(parametros, nullptr, s, {});
    benchmark::ClobberMemory();
  }
  state.counters["passos"] = s.camara.i;
  state.counters["impulso_Ns"] = s.totais.impulso_total;
  state.counters["p_max_Pa"] = s.totais.pressao_maxima;
  state.counters["tempo_s"] = s.totais.tempo_final;
}
BENCHMARK(BM_MotorDescritoArquivo)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {1, 8}})
    ->Unit(benchmark::kMillisecond);

/// The peer's o3100 firing (four BATES) with Mukunda-Paul's erosive burning
/// in 0 (the model off), 1 or 20 slices a segment: the cost of a step of the
/// slices against the segments' (the README's table of slices).
void BM_MotorErosivo(benchmark::State& state) {
  DescricaoMotor motor =
      ler_descricao_motor(std::string(MOTOR_SIM_FONTE "/") + "tests/dados/ensaios/o3100.ric");
  if (state.range(0) > 0) {
    motor.erosao.modelo = ModeloErosao::mukunda_paul;
    motor.erosao.fatias = static_cast<std::int32_t>(state.range(0));
  }
  Simulacao s;
  std::int64_t passos = 0;
  const Motor parametros{.tipo = motor};
  for (auto _ : state) {
    s = Simulacao{};
    simular_em_memoria(parametros, nullptr, s, {});
    passos += s.camara.i;
    benchmark::ClobberMemory();
  }
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MotorErosivo)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

/// The dual-thrust example as shipped (argument 1: two propellants, the
/// mixture's policy) and with every segment on the motor's KNSB (0: the
/// policy of one propellant's bands): the cost of a mixed motor's step.
void BM_MotorMisto(benchmark::State& state) {
  DescricaoMotor motor = ler_descricao_motor(std::string(MOTOR_SIM_FONTE "/") +
                                             "examples/motores/duplo_empuxo/motor.txt");
  if (state.range(0) == 0)
    for (Segmento& g : motor.segmentos) g.propelente = -1;
  Simulacao s;
  std::int64_t passos = 0;
  const Motor parametros{.tipo = motor};
  for (auto _ : state) {
    s = Simulacao{};
    simular_em_memoria(parametros, nullptr, s, {});
    passos += s.camara.i;
    benchmark::ClobberMemory();
  }
  state.counters["s_por_passo"] = benchmark::Counter(
      static_cast<double>(passos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MotorMisto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A spread of chamber pressures, as the trials of a run meet them.
constexpr double kPressoes[] = {1.2e5, 4e5, 1e6, 2.5e6, 4e6, 5.5e6, 7e6, 9e6};

void BM_Propriedades(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    const PropriedadesGas g = propriedades_com_eficiencia(0, kPressoes[k], 0.95);
    benchmark::DoNotOptimize(g);
    k = (k + 1) % std::size(kPressoes);
  }
}
BENCHMARK(BM_Propriedades);

/// The gas at each of the pressures above, T_chama with Et.
std::array<PropriedadesGas, std::size(kPressoes)> gases() {
  std::array<PropriedadesGas, std::size(kPressoes)> g;
  for (std::size_t k = 0; k < g.size(); ++k) g[k] = propriedades_com_eficiencia(0, kPressoes[k], 0.95);
  return g;
}

/// The nozzle work of one trial: Mach number and burning-step residual.
void BM_BocalTentativa(benchmark::State& state) {
  const DadosPassoQueima passo{.dt = 1e-5, .rho_p = 1750, .a = 1e-4, .n = 0.32,
                               .Ab = 6.6e-3, .Vc = 4.0e-5, .Vc_ant = 3.99e-5,
                               .p_anterior = 4e6, .Cd = 0.95, .At = 7.85e-5};
  const std::array<PropriedadesGas, std::size(kPressoes)> gas = gases();
  std::size_t k = 0;
  for (auto _ : state) {
    const double M = mach_expansao(kPressoes[k], 101325, gas[k].k);
    const double f = residuo_queima(kPressoes[k], gas[k], M, passo);
    benchmark::DoNotOptimize(f);
    k = (k + 1) % std::size(kPressoes);
  }
}
BENCHMARK(BM_BocalTentativa);

/// The nozzle work of a step's final evaluation.
void BM_BocalDesempenho(benchmark::State& state) {
  const std::array<PropriedadesGas, std::size(kPressoes)> gas = gases();
  std::size_t k = 0;
  for (auto _ : state) {
    const double M = mach_expansao(kPressoes[k], 101325, gas[k].k);
    const DesempenhoBocal d = desempenho_bocal(kPressoes[k], gas[k], M, 6.6e-3, 7.85e-5, 0.95, 0.05);
    benchmark::DoNotOptimize(d);
    k = (k + 1) % std::size(kPressoes);
  }
}
BENCHMARK(BM_BocalDesempenho);

void BM_Linha(benchmark::State& state) {
  Saida historico = Saida::criar(arquivo_temporario());
  LinhaHistorico l{12345, 0.12345, 251.3, 0.0123, 4.1e6, 84.2, 0.0521, 1012.7,
                   0.00712, 1.43, 103.2, 0.37, 7, 1e-4, 0.32, {}};
  for (auto _ : state) {
    escrever_linha_historico(historico, l);
    l.tempo += 1e-5;
  }
  fechar_historico(historico);
  std::remove(arquivo_temporario().c_str());
}
BENCHMARK(BM_Linha);

}  // namespace
