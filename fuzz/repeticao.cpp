// Replays a fuzz target's corpus without libFuzzer: every file of the
// directories (or the files) named on the command line goes through the
// target once. The ordinary builds run this as a test, so every input that
// ever found a fault stays a regression case.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> arquivos;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p)) arquivos.push_back(e.path());
    } else {
      arquivos.push_back(p);
    }
  }
  for (const auto& a : arquivos) {
    std::ifstream f(a, std::ios::binary);
    std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
  }
  std::printf("%zu inputs replayed\n", arquivos.size());
  return arquivos.empty() ? 1 : 0;
}
