#include "platform/pastas.h"

std::string pasta_output(const PastaCorrida& pasta) {
  return pasta.raiz.empty() ? kPastaOutput : pasta.raiz + "/output/";
}

std::string pasta_temp(const PastaCorrida& pasta) {
  return pasta.raiz.empty() ? kPastaTemp : pasta.raiz + "/temp/";
}
