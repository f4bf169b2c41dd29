// The rows handed to their destinations on the writing thread: every row, in
// order, to every destination in the list's order, however many blocks they
// fill; a destination's failure stops the writing at its row, as it stops the
// loop, and reaches the caller once; a failure of the caller's own leaves
// every row it handed written.
#include "ballistics/fila_linhas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "apoio.h"
#include "input/parametros.h"
#include "text/erro.h"

namespace fs = std::filesystem;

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

// Grain type 4 with a frame every fewer steps than a block holds keeps its
// rows in the loop: the loop would wait for the writer at nearly every frame.
TEST(FilaLinhas, SoAFrenteComQuadrosAmiudadosFicaNoLaco) {
  const std::int32_t bloco = static_cast<std::int32_t>(FilaLinhas::kLinhasPorBloco);
  struct Caso {
    std::int32_t grao, freq;
    bool fila;
  } casos[] = {{1, 1, true},  {2, 0, true},      {3, 5, true},
               {5, 0, true},  {6, 40, true},     {4, 0, true},
               {4, 1, false}, {4, bloco - 1, false}, {4, bloco, true}};
  for (const Caso& c : casos) {
    MotorEspecificado p;
    p.grao = c.grao;
    p.freq = c.freq;
    EXPECT_EQ(linhas_em_fila_servem(Motor{.tipo = p}), c.fila)
        << "grao " << c.grao << ", freq " << c.freq;
  }
  EXPECT_TRUE(linhas_em_fila_servem(Motor{.tipo = DescricaoMotor{}}));
}

// What the loop writes of its own, a frame file of grain type 4 or the
// burn-out line of type 6, comes only after every row before it is written:
// when one of those rows fails, the run stops there, with that row's error
// and with no frame and no line after it, as when the loop writes its rows
// itself.
TEST(FilaLinhas, OLacoSoEscreveOSeuDepoisDasLinhasDeAntes) {
  struct Caso {
    const char* nome;
    std::int32_t grao, freq;
  } casos[] = {
      {"frente, um quadro a cada 130 passos", 4, 130},
      {"tubular com coroas, a linha do fim da queima", 6, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const apoio::DiretorioDeTrabalho dir({"temp"});
    MotorEspecificado p = apoio::especificado_knsu_tubular();
    p.grao = c.grao;
    p.freq = c.freq;
    p.taxa_ativacao = 0.1;
    ASSERT_TRUE(linhas_em_fila_servem(apoio::motor(p)));
    // The run as it goes with nothing failing: the step of the first frame,
    // or the burn-out's.
    Saida console = Saida::memoria();
    const apoio::CorridaEmMemoria inteira = apoio::correr_em_memoria(p, nullptr, {}, &console);
    const std::int32_t ultima = c.grao == 4 ? c.freq - 1 : static_cast<std::int32_t>(inteira.linhas_queima);
    ASSERT_GT(ultima, static_cast<std::int32_t>(FilaLinhas::kLinhasPorBloco));
    if (c.grao == 4) {
      ASSERT_TRUE(fs::exists("temp/00001.txt"));
    } else {
      ASSERT_NE(console.buffer().find("x > "), std::string::npos) << console.buffer();
    }
    fs::remove_all("temp");
    fs::create_directory("temp");

    // The row just before the frame, or the burn-out's own, fails.
    for (bool em_fila : {false, true}) {
      SCOPED_TRACE(em_fila ? "em fila" : "no laco");
      std::vector<std::int32_t> registro;
      Anotador a(registro, 1, ultima);
      ListaDestinos lista;
      lista.adicionar(a);
      std::optional<FilaLinhas> fila;
      ListaDestinos destinos = lista;
      if (em_fila) {
        fila.emplace(lista);
        destinos = ListaDestinos{};
        destinos.adicionar(*fila);
      }
      Saida console_falha = Saida::memoria();
      EXPECT_THROW(apoio::correr_em_memoria(p, nullptr, destinos, &console_falha), ErroES);
      fila.reset();
      ASSERT_EQ(registro.size(), static_cast<std::size_t>(ultima - 1));
      EXPECT_EQ(registro.back(), 1000000 + ultima - 1);
      EXPECT_FALSE(fs::exists("temp/00001.txt"));
      EXPECT_EQ(console_falha.buffer().find("x > "), std::string::npos) << console_falha.buffer();
    }
  }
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
