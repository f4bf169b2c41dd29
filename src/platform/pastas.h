// Where a run's files go: a folder that holds output/ (and temp/ for grain
// type 4), the working directory unless told otherwise. The command line
// writes below its working directory; the Python module below the folder it
// is given, leaving the working directory alone. The plot scripts name their
// files relative to that folder and the plotter is started in it, so that a
// folder's files are the same bytes wherever the folder lies.
#pragma once

#include <string>

struct PastaCorrida {
  /// "" for the working directory, else the folder's path.
  std::string raiz;
};

/// The output folder as the scripts name it, relative to the run's folder,
/// and, below the working directory, as every path and message names it.
inline constexpr const char* kPastaOutput = "./output/";
inline constexpr const char* kPastaTemp = "./temp/";

/// kPastaOutput for the working directory, else raiz + "/output/".
std::string pasta_output(const PastaCorrida& pasta);
/// kPastaTemp for the working directory, else raiz + "/temp/".
std::string pasta_temp(const PastaCorrida& pasta);
