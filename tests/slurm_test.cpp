// The README's resumable Slurm job script, run as Slurm runs it, with
// stand-ins for srun (which runs the step and, when asked, sends it SIGTERM
// as --signal does before the time limit) and scontrol (which notes its
// arguments): a part that finishes ends the script with 0 (COMPLETED), a
// stopped one asks for its own requeue and the requeued run finishes the
// file, a failing sweep ends with its status and is not put back.
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apoio.h"

namespace {

namespace fs = std::filesystem;

/// The script of the README: the indented block that starts with its
/// #!/bin/bash line and asks for --requeue, without its indentation.
std::string script_do_readme() {
  std::istringstream readme(apoio::ler_arquivo(apoio::fonte() / "README.md"));
  std::vector<std::string> bloco;
  std::string linha, achado;
  const auto fechar = [&] {
    std::string t;
    for (const std::string& l : bloco) t += l + "\n";
    if (achado.empty() && t.find("#SBATCH --requeue") != std::string::npos) achado = t;
    bloco.clear();
  };
  while (std::getline(readme, linha)) {
    if (linha.rfind("    ", 0) == 0 && (!bloco.empty() || linha == "    #!/bin/bash")) {
      bloco.push_back(linha.substr(4));
    } else if (!bloco.empty()) {
      fechar();
    }
  }
  fechar();
  return achado;
}

void executavel(const fs::path& caminho, const std::string& texto) {
  apoio::escrever_arquivo(caminho, texto);
  fs::permissions(caminho, fs::perms::owner_all);
}

struct Tarefa {
  apoio::DiretorioTemporario dir;
  fs::path bin = dir / "bin";

  Tarefa() {
    fs::create_directory(bin);
    fs::create_directory(dir / "output");
    fs::create_symlink(MOTOR_SIM_EXE, bin / "motor_sim");
    executavel(bin / "srun",
               "#!/bin/bash\n\"$@\" &\npasso=$!\n"
               "if [ -n \"${SINAL_APOS:-}\" ]; then sleep \"$SINAL_APOS\"; kill -TERM \"$passo\"; fi\n"
               "wait \"$passo\"\n");
    executavel(bin / "scontrol", "#!/bin/bash\necho \"$*\" >> \"$SCONTROL_NOTAS\"\n");
    apoio::escrever_arquivo(dir / "job.sh", script_do_readme());
    std::vector<std::string> v = apoio::motor_knsu_tubular();
    v[apoio::kDt] = "4e-3";
    apoio::escrever_arquivo(dir / "entrada.txt", apoio::entrada(v));
  }

  /// The script as task 1 of job 77, an array of 2, with `sinal` the
  /// seconds after which the step is signalled ("" : never).
  apoio::Execucao rodar(const std::string& sinal) {
    const std::string ambiente =
        "SLURM_CPUS_PER_TASK=2 SLURM_ARRAY_JOB_ID=77 SLURM_ARRAY_TASK_ID=1 "
        "SLURM_ARRAY_TASK_COUNT=2 SCONTROL_NOTAS=" + (dir / "scontrol.txt").string() +
        " SINAL_APOS=" + sinal;
    return apoio::executar("/bin/bash", dir.caminho(),
                           {.argumentos = {"-c", ambiente + " exec bash job.sh"},
                            .path = bin.string() + ":/usr/bin:/bin"});
  }

  std::string notas() {
    return fs::exists(dir / "scontrol.txt") ? apoio::ler_arquivo(dir / "scontrol.txt") : "";
  }
};

TEST(ScriptSlurm, TerminadaCompletaInterrompidaVoltaAFilaFalhaNao) {
  ASSERT_NE(script_do_readme().find("srun motor_sim --varrer v.txt"), std::string::npos);
  Tarefa t;
  const fs::path csv = t.dir / "output" / "varredura_parte1-de-2.csv";

  // Finished: status 0, no requeue.
  apoio::escrever_arquivo(t.dir / "v.txt", "d_garganta = 0.008:0.011:4\ncomprimento = 0.08 0.1 0.12\n");
  apoio::Execucao e = t.rodar("");
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(t.notas(), "");

  // 3000 cases, 1500 in this part: some seconds, signalled at a random
  // moment after the first rows.
  apoio::escrever_arquivo(t.dir / "v.txt",
                          "d_garganta = 0.008:0.012:30\ncomprimento = 0.08:0.12:100\n");
  fs::remove(csv);
  e = t.rodar("");
  ASSERT_EQ(e.status, 0) << e.erro;
  const std::string todo = apoio::ler_arquivo(csv);
  fs::remove(csv);
  std::random_device semente;
  const unsigned s = semente();
  SCOPED_TRACE("semente " + std::to_string(s));
  const double apos = 0.3 + 0.1 * static_cast<double>(std::mt19937(s)() % 10);
  e = t.rodar(std::to_string(apos));
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_NE(e.erro.find("varredura interrompida por SIGTERM"), std::string::npos) << e.erro;
  EXPECT_EQ(t.notas(), "requeue 77_1\n");
  const std::string parcial = apoio::ler_arquivo(csv);
  EXPECT_LT(parcial.size(), todo.size());
  EXPECT_EQ(parcial, todo.substr(0, parcial.size()));
  // The requeued task resumes and finishes the part.
  e = t.rodar("");
  EXPECT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(apoio::ler_arquivo(csv), todo);
  EXPECT_EQ(t.notas(), "requeue 77_1\n");

  // A sweep that fails ends the task with its status, and stays out of the
  // queue.
  apoio::escrever_arquivo(t.dir / "v.txt", "d_garganta = abc\n");
  e = t.rodar("");
  EXPECT_EQ(e.status, 2) << e.erro;
  EXPECT_EQ(t.notas(), "requeue 77_1\n");
}

}  // namespace
