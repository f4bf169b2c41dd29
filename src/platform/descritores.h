// The three standard descriptors of the process. Started with one of them
// closed, the program would get that number for its first output file, and
// the console lines would go into the time history.
#pragma once

/// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed.
void garantir_descritores_padrao();
