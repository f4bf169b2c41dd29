// The activation front of grain type 4. Cell k (1-based) is frente[k-1]; the
// indices are carried in 64 bits so that a front of close to 2^31 cells, or a
// step index at the 32-bit limit, never overflows a loop bound.
#include "grain/frente.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <stdexcept>

#include "platform/memoria.h"
#include "propellant/constantes.h"
#include "text/erro.h"
#include "text/registro.h"
#include "text/saida.h"

namespace {


/// The cell count trunc(q) + 1, or 0 when q is not finite or the count does
/// not fit a 32-bit integer (a zero activation rate, a vanishing time step):
/// such a front has no cells and ends the burn at its first step.
std::int32_t numero_celulas(double q) {
  if (!std::isfinite(q)) return 0;
  const double t = std::trunc(q);
  if (t < -2147483648.0 || t > 2147483646.0) return 0;
  return static_cast<std::int32_t>(t) + 1;
}

void escrever_quadro(const EstadoGrao& grao) {
  Saida quadro = Saida::criar(caminho_quadro(grao.n_quadros, grao.pasta_quadros));
  const std::int64_t N = grao.ativacao;
  // An empty front leaves an empty frame: there is no cell N to repeat.
  if (N > 0) {
    for (std::int64_t k = 1; k <= N; ++k) {
      escrever_livre(quadro, {static_cast<double>(k - 1) * grao.delta_grao,
                              grao.frente[static_cast<std::size_t>(k - 1)]});
    }
    escrever_livre(quadro, {static_cast<double>(N) * grao.delta_grao,
                            grao.frente[static_cast<std::size_t>(N - 1)]});
  }
  quadro.fechar();
}

}  // namespace

std::int32_t celulas_da_frente(const MotorEspecificado& motor) {
  // The grain length L is comprimento as read.
  return numero_celulas((motor.comprimento / motor.taxa_ativacao) / motor.dt);
}

void preparar_frente(const MotorEspecificado& motor, EstadoGrao& grao, Saida& console) {
  const std::int32_t N = celulas_da_frente(motor);
  grao.ativacao = N;

  const std::size_t celulas = N > 0 ? static_cast<std::size_t>(N) : 0;
  auto sem_memoria = [&]() {
    return ErroES(ErroES::Tipo::memoria, kArquivoParametros, 0, "taxa_ativacao",
                  "nao ha memoria para as " + std::to_string(N) +
                      " celulas da frente de ativacao");
  };
  // Half of what the process may fill at most: filling a larger array would
  // not fail cleanly but get the process killed.
  const std::uint64_t limite = memoria_disponivel() / 2;
  if (limite > 0 && static_cast<std::uint64_t>(celulas) > limite / sizeof(double)) throw sem_memoria();
  try {
    grao.frente.assign(celulas, grao.Ri);
  } catch (const std::bad_alloc&) {
    throw sem_memoria();
  } catch (const std::length_error&) {
    throw sem_memoria();
  }

  // Infinite or NaN for an empty front, negative for a negative count: shown
  // as computed.
  grao.delta_grao = grao.L / static_cast<double>(N);

  escrever_livre(console, {"delta_grao = ", grao.delta_grao});
  escrever_livre(console, {"ativacao = ", N});

  grao.k_queimada = 0;
  grao.frente_monotona = true;
  grao.n_quadros = 0;
}

AvancoGrao avancar_frente(EstadoGrao& grao, std::int32_t i, double ds) {
  const std::int64_t N = grao.ativacao;
  const std::int64_t passo = i;
  std::vector<double>& frente = grao.frente;
  auto f = [&frente](std::int64_t k) -> double& {  // cell k, k = 1 .. N
    return frente[static_cast<std::size_t>(k - 1)];
  };
  const double Re = grao.Re;
  const std::int64_t k0 = grao.k_queimada;
  // Cells 1 .. passo (1 .. N once all are lit) recede by ds; those past the
  // outer radius stop there, and the highest of them is the new k_queimada
  // (k0 when none).
  std::int64_t k_queimada = k0;
  if (!(ds >= 0)) grao.frente_monotona = false;
  if (grao.frente_monotona) {
    // Cells 1 .. k0 sit at Re and would come back to it: only the cells
    // after them move, and the ones that pass Re are a run from k0 + 1.
    const std::int64_t ultima_acesa = std::min(passo, N);
    for (std::int64_t k = k0 + 1; k <= ultima_acesa; ++k) f(k) = f(k) + ds;
    for (std::int64_t k = k0 + 1; k <= N && f(k) > Re; ++k) {
      f(k) = Re;
      k_queimada = k;
    }
    // A core that started past Re has every cell clamped at once; until the
    // lit cells catch up, the last of them to come back to Re is cell i.
    if (k_queimada == k0 && passo < k0 && Re + ds > Re) k_queimada = passo;
  } else {
    if (passo <= N) {
      for (std::int64_t k = 1; k <= passo; ++k) f(k) = f(k) + ds;
    } else {
      for (std::int64_t k = k0 + 1; k <= N; ++k) f(k) = f(k) + ds;
    }
    for (std::int64_t k = 1; k <= N; ++k) {
      if (f(k) > Re) {
        f(k) = Re;
        k_queimada = k;
      }
    }
  }
  grao.k_queimada = static_cast<std::int32_t>(k_queimada);

  if (N <= 0) {
    // No cells, no surface: the product with an infinite delta_grao would
    // give NaN and let the burn go on without a front.
    grao.Ab = 0;
    grao.Vc = 0;
    return AvancoGrao::frente_esgotada;
  }

  // One pass over the cell pairs j, j + 1 with their mean radius m: S sums
  // m over the burning pairs j = k_queimada + 1 .. min(passo, N) - 1, Q sums
  // m^2 over all of them, each in cell order.
  double S = 0;
  if (passo <= N && passo == 1) S = f(N) / 2;
  double Q = 0;
  const std::int64_t ultima = std::min(passo, N);
  const std::int64_t inicio_S = k_queimada + 1;
  const std::int64_t fim_S = std::min(ultima - 1, N - 1);
  const double* r = frente.data();  // r[j - 1] is cell j
  std::int64_t j = 1;
  for (; j <= N - 1 && j < inicio_S; ++j) {
    const double m = (r[j - 1] + r[j]) / 2;
    Q = Q + m * m;
  }
  for (; j <= fim_S; ++j) {
    const double m = (r[j - 1] + r[j]) / 2;
    S = S + m;
    Q = Q + m * m;
  }
  for (; j <= N - 1; ++j) {
    const double m = (r[j - 1] + r[j]) / 2;
    Q = Q + m * m;
  }
  // A cell that burnt through in this step counts once at the outer radius.
  if (k_queimada - k0 > 0) S = S + static_cast<double>(k_queimada - k0) * Re;

  grao.Ab = 2 * kPi * grao.delta_grao * S;
  grao.Vc = kPi * grao.delta_grao * Q;

  if (grao.Ab <= kAreaEsgotada) return AvancoGrao::frente_esgotada;

  if (quadro_no_passo(grao, i)) {
    grao.n_quadros = grao.n_quadros + 1;
    escrever_quadro(grao);
  }
  return AvancoGrao::queimando;
}

std::string texto_numero_quadro(std::int32_t numero) {
  char texto[16];
  char* p = texto;
  if (numero >= 0 && numero < 100000) {
    // Five digits with leading zeros, so that the frames sort by name.
    for (int d = 10000; d > 0; d /= 10) *p++ = static_cast<char>('0' + (numero / d) % 10);
  } else {
    p = std::to_chars(texto, texto + sizeof texto, numero).ptr;
  }
  return std::string(texto, p);
}

std::string caminho_quadro(std::int32_t numero, const std::string& pasta) {
  return pasta + texto_numero_quadro(numero) + ".txt";
}
