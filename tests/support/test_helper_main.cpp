// The other process of the Windows tests (see other_process.h): reads its job on standard
// input, says "r" on standard output where it stops or waits, and goes on at "g".
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "support/other_process.h"

int main() {
  // Bytes as they are sent: paths are UTF-8.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  const tarnwick::testing::OtherProcessJob job = tarnwick::testing::ReadJob(std::cin);
  return tarnwick::testing::RunOtherProcessJob(
      job,
      [] {
        std::fputc('r', stdout);
        std::fflush(stdout);
      },
      [] { return std::cin.get() == 'g'; });
}
