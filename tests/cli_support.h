// The command line run in the test's own process, with what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace torvel::test {

struct CliRun {
  int status = -1;
  std::string out, err;
};

// `args` without the program's name.
inline CliRun RunTorvel(std::vector<std::string> args) {
  args.insert(args.begin(), "torvel");
  std::ostringstream out, err;
  CliRun r;
  r.status = RunCli(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Standard error without the figures that follow the final status.
inline std::string BeforeFigures(const std::string& err) {
  return err.substr(0, err.find("Rotation: "));
}

}  // namespace torvel::test
