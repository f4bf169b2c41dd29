// Exclusive use of a folder by one run. Two runs writing into the same
// ./output/ interleave their time histories, and two runs of grain type 4
// overwrite and remove each other's frames in ./temp/ while a plotter reads
// them. A run therefore holds a lock on each folder it writes into, from
// before its first file to its end. The lock is taken on the folder's own
// descriptor (flock), so no lock file ever appears among the results, and
// the system releases it when the process ends, however it ends.
#pragma once

#include <string>

#include "text/avisos.h"

/// A run writes files named by its title and takes the folder for itself; the
/// parts of a sweep, each writing its own file, share it with one another.
enum class UsoPasta { exclusivo, compartilhado };

class TravaPasta {
 public:
  TravaPasta() = default;
  TravaPasta(TravaPasta&& outra) noexcept;
  TravaPasta& operator=(TravaPasta&& outra) noexcept;
  TravaPasta(const TravaPasta&) = delete;
  TravaPasta& operator=(const TravaPasta&) = delete;
  /// Releases the lock.
  ~TravaPasta();

  bool travada() const { return fd_ >= 0; }

 private:
  friend TravaPasta travar_pasta(const std::string& pasta, Avisos& avisos, UsoPasta uso);
  explicit TravaPasta(int fd) : fd_(fd) {}
  int fd_ = -1;
};

/// Takes the lock of `pasta` (a run's output folder) without waiting. When another
/// process holds it in a way that excludes `uso`, throws ErroES (output, exit 3) naming the
/// folder. A folder that does not exist or is not a folder is left to the
/// creation of the first file, whose error names it; a folder that cannot
/// be opened or locked otherwise (no read permission, a file system without
/// locks) is used unlocked, with a warning.
TravaPasta travar_pasta(const std::string& pasta, Avisos& avisos,
                        UsoPasta uso = UsoPasta::exclusivo);

/// A file that one process at a time may write (the CSV of a sweep, or of
/// one part of it: two sweeps into one file would mix their rows), opened for
/// reading and writing, created when missing and never truncated here, with
/// an exclusive lock on the file itself taken without waiting, so that the
/// caller truncates it only once it is its own. When another process holds
/// the lock, throws ErroES (output, exit 3) naming the file, which is left
/// as it was. A file system without locks: used unlocked, with a warning.
/// Returns the descriptor (close-on-exec); closing it releases the lock.
int abrir_arquivo_travado(const std::string& caminho, Avisos& avisos);
