#include "thermochemistry/especies.h"

#include "thermochemistry/dados_termo.h"

const std::vector<EspecieTermo>& especies_embutidas() {
  static const std::vector<EspecieTermo> especies =
      ler_dados_termo(dados_termo_embutidos(), "dados termodinamicos embutidos");
  return especies;
}
