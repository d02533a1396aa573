#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // The program's text is read into one block and freed before the
  // preview is drawn. Taken from the heap rather than mapped on its own,
  // its pages stay with the process and hold the picture, instead of being
  // handed back and faulted in afresh (32 MiB: glibc's largest threshold).
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
  return torvel::RunCli(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr,
                        isatty(STDERR_FILENO) != 0);
}
