// The rows handed to their destinations on the writing thread: every row, in
// order, to every destination in the list's order, however many blocks they
// fill; a destination's failure stops the writing at its row, as it stops the
// loop, and reaches the caller once; a failure of the caller's own leaves
// every row it handed written.
#include "ballistics/fila_linhas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "input/parametros.h"
#include "text/erro.h"

namespace {

/// Notes which rows it got, and fails at row `falha_em` (0: never).
struct Anotador final : DestinoLinhas {
  std::vector<std::int32_t>* registro;
  std::int32_t marca;
  std::int32_t falha_em = 0;
  Anotador(std::vector<std::int32_t>& r, std::int32_t m, std::int32_t f = 0)
      : registro(&r), marca(m), falha_em(f) {}
  void linha(const LinhaHistorico& l) override {
    if (l.i == falha_em)
      throw ErroES(ErroES::Tipo::saida, "./output/t.txt", 0, "", "erro de escrita: No space left on device");
    registro->push_back(marca * 1000000 + l.i);
  }
};

LinhaHistorico linha_numero(std::int32_t i) {
  LinhaHistorico l;
  l.i = i;
  l.tempo = i * 1e-3;
  return l;
}

/// What the destinations get from the loop itself: rows 1..n, each to the
/// first destination, then to the second, up to row `falha` of `quem`.
std::vector<std::int32_t> esperado(std::int32_t n, std::int32_t falha = 0, int quem = 1) {
  std::vector<std::int32_t> v;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == falha && quem == 1) break;
    v.push_back(1000000 + i);
    if (i == falha) break;
    v.push_back(2000000 + i);
  }
  return v;
}

TEST(FilaLinhas, CadaLinhaEmOrdemACadaDestinoEmDuasFases) {
  // Rows that fill blocks exactly, and rows that leave one part full.
  constexpr std::int32_t kBloco = FilaLinhas::kLinhasPorBloco;
  for (const std::int32_t primeira_fase : {1, kBloco, 3 * kBloco + 7, 40 * kBloco}) {
    SCOPED_TRACE(primeira_fase);
    std::vector<std::int32_t> registro;
    Anotador a(registro, 1);
    Anotador b(registro, 2);
    ListaDestinos lista;
    lista.adicionar(a);
    lista.adicionar(b);
    FilaLinhas fila(lista);
    for (std::int32_t i = 1; i <= primeira_fase; ++i) fila.linha(linha_numero(i));
    fila.esvaziar();
    EXPECT_EQ(registro, esperado(primeira_fase));
    for (std::int32_t i = primeira_fase + 1; i <= primeira_fase + 5; ++i) fila.linha(linha_numero(i));
    fila.esvaziar();
    EXPECT_EQ(registro, esperado(primeira_fase + 5));
  }
}

// A failure of the first destination (the history) or the second (the CSV):
// no later row reaches either, and the caller gets the failure once, from
// the row it hands on or at the end of the phase.
TEST(FilaLinhas, FalhaDeUmDestinoParaAEscritaNaSuaLinhaEChegaUmaVez) {
  struct Caso {
    std::int32_t falha;
    int quem;
    std::int32_t entregues;
  };
  constexpr std::int32_t kBloco = FilaLinhas::kLinhasPorBloco;
  const Caso casos[] = {
      {5, 1, 20},                          // thrown at the end of the phase
      {5, 2, 20},
      {kBloco + 1, 1, 60 * kBloco},        // thrown while the rows come
      {2 * kBloco, 2, 60 * kBloco},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "linha " << c.falha << ", destino " << c.quem);
    std::vector<std::int32_t> registro;
    Anotador a(registro, 1, c.quem == 1 ? c.falha : 0);
    Anotador b(registro, 2, c.quem == 2 ? c.falha : 0);
    ListaDestinos lista;
    lista.adicionar(a);
    lista.adicionar(b);
    int lancadas = 0;
    std::string mensagem;
    {
      FilaLinhas fila(lista);
      try {
        for (std::int32_t i = 1; i <= c.entregues; ++i) fila.linha(linha_numero(i));
        fila.esvaziar();
      } catch (const ErroES& e) {
        ++lancadas;
        mensagem = e.what();
      }
      try {
        fila.esvaziar();  // already told: not again
      } catch (const ErroES&) {
        ++lancadas;
      }
    }
    EXPECT_EQ(lancadas, 1);
    EXPECT_EQ(mensagem, "motor_sim: ./output/t.txt: erro de escrita: No space left on device");
    EXPECT_EQ(registro, esperado(c.falha, c.falha, c.quem));
  }
}

// The loop fails on its own (memory, say): every row it handed on before
// is still written, as it is when the loop writes its rows itself.
TEST(FilaLinhas, FalhaDoLacoDeixaEscritasAsLinhasJaEntregues) {
  std::vector<std::int32_t> registro;
  Anotador a(registro, 1);
  Anotador b(registro, 2);
  ListaDestinos lista;
  lista.adicionar(a);
  lista.adicionar(b);
  try {
    FilaLinhas fila(lista);
    for (std::int32_t i = 1; i <= 1000; ++i) fila.linha(linha_numero(i));
    throw std::runtime_error("o laco falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(registro, esperado(1000));
}

// The grains whose loop prints or writes frames keep their rows in the loop.
TEST(FilaLinhas, SoOsGraosQueNadaEscrevemNoLaco) {
  MotorEspecificado p;
  for (std::int32_t g = 0; g <= 7; ++g) {
    p.grao = g;
    EXPECT_EQ(linhas_em_fila_servem(Motor{.tipo = p}), g != 4 && g != 6) << "grao " << g;
  }
  EXPECT_TRUE(linhas_em_fila_servem(Motor{.tipo = DescricaoMotor{}}));
}

}  // namespace

namespace {

/// Keeps each row's motor columns as it gets them.
struct Colunas final : DestinoLinhas {
  std::vector<std::vector<double>> vistas;
  void linha(const LinhaHistorico& l) override {
    vistas.emplace_back(l.motor.begin(), l.motor.end());
  }
};

// A row's motor columns live in the loop's buffer, which the next row
// overwrites before the writer gets to it: the queue keeps its own copy.
TEST(FilaLinhas, ColunasDoMotorCopiadasComALinha) {
  Colunas c;
  DestinoLinhas* lista[] = {&c};
  const std::int32_t n = 3 * FilaLinhas::kLinhasPorBloco + 5;
  {
    FilaLinhas fila(lista, 3);
    std::vector<double> buffer(3);
    for (std::int32_t i = 1; i <= n; ++i) {
      for (std::size_t k = 0; k < 3; ++k) buffer[k] = i * 10.0 + static_cast<double>(k);
      LinhaHistorico l = linha_numero(i);
      l.motor = buffer;
      fila.linha(l);
    }
    fila.esvaziar();
  }
  ASSERT_EQ(c.vistas.size(), static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i)
    EXPECT_EQ(c.vistas[static_cast<std::size_t>(i - 1)],
              (std::vector<double>{i * 10.0, i * 10.0 + 1, i * 10.0 + 2}))
        << i;
}

}  // namespace
