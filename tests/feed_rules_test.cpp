// Each controller's own feed rule, simulated in a few lines, times every
// feed move of the output written for it; the tool tip must then run at
// the programmed feed. The rules, from the controllers' documentation:
//   inverse time (G93)  the move takes 1 / F minutes; LinuxCNC runs it at
//                       no less than 0.1 units/min over its X, Y, Z length
//                       (its degrees when X, Y, Z stay); Haas reads no F
//                       above 9999.99
//   per minute (G94)    LinuxCNC: F along X, Y, Z, else in degrees/min;
//                       grbl, Mach3, Haas: F along one length of mm and
//                       degrees together
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "conversion/run.h"
#include "test_support.h"

namespace torvel {
namespace {

struct TController {
  const char* machine;
  char rotary;      // the letter its rotary word has
  bool xyzFirst;    // per minute: along X, Y, Z first (LinuxCNC)
  double minRate;   // inverse time: the least rate over the length
  double maxF;      // inverse time: the largest F read (0: none)
};

// The tool tip's path between two places on the cylinder (x, radius,
// degrees), by Simpson's rule.
double TipLength(double x0, double r0, double a0, double x1, double r1, double a1) {
  const double dx = x1 - x0, dr = r1 - r0, dt = (a1 - a0) * M_PI / 180.0;
  const int n = 400;
  const auto speed = [&](double t) {
    const double r = r0 + dr * t;
    return std::sqrt(dx * dx + dr * dr + r * r * dt * dt);
  };
  double sum = speed(0) + speed(1);
  for (int i = 1; i < n; ++i) sum += speed(double(i) / n) * (i % 2 ? 4 : 2);
  return sum / (3.0 * n);
}

// Every feed move's tip speed over the programmed feed; `out` the output
// body, Z of the centreline 0, absolute places.
struct TSpeeds {
  int moves = 0;
  int off = 0;  // more than 0.1 % from the feed
  std::string worst;
};
TSpeeds Simulate(const TController& c, const std::string& body, double feed) {
  TSpeeds result;
  std::map<char, double> at;
  bool inverse = false;
  double f = 0.0;
  std::istringstream lines(body);
  std::string line;
  int motion = 0;
  while (std::getline(lines, line)) {
    // Comments say nothing to the controller.
    std::string block;
    int depth = 0;
    for (const char ch : line) {
      if (ch == ';' && depth == 0) break;
      if (ch == '(') ++depth;
      if (depth == 0 && ch != '\r') block += ch;
      if (ch == ')' && depth > 0) --depth;
    }
    std::map<char, double> words;
    std::istringstream in(block);
    char letter = 0;
    bool moves = false;
    std::map<char, double> to = at;
    while (in >> letter) {
      double value = 0.0;
      if (!(in >> value)) break;
      if (letter == 'G' && (value == 0 || value == 1)) motion = static_cast<int>(value);
      if (letter == 'G' && value == 93) inverse = true;
      if (letter == 'G' && value == 94) inverse = false;
      if (letter == 'F') f = value;
      if (letter == 'X' || letter == 'Z' || letter == c.rotary) {
        to[letter] = value;
        moves = true;
      }
    }
    if (!moves) continue;
    if (motion == 1 && at.count('X') && at.count('Z') && at.count(c.rotary)) {
      const double dx = to['X'] - at['X'], dz = to['Z'] - at['Z'];
      const double degrees = std::fabs(to[c.rotary] - at[c.rotary]);
      const double xyz = std::hypot(dx, dz);
      double minutes;
      if (inverse) {
        EXPECT_TRUE(c.maxF == 0.0 || f <= c.maxF) << line;
        const double counted = xyz > 0.0 ? xyz : degrees;
        minutes = counted / std::max(counted * f, c.minRate);
      } else {
        minutes = (c.xyzFirst ? (xyz > 0.0 ? xyz : degrees) : std::hypot(xyz, degrees)) / f;
      }
      const double tip =
          TipLength(at['X'], at['Z'], at[c.rotary], to['X'], to['Z'], to[c.rotary]);
      const double speed = tip / minutes;
      ++result.moves;
      if (std::fabs(speed / feed - 1.0) > 0.001) {
        ++result.off;
        if (result.worst.empty()) result.worst = line + ": " + std::to_string(speed);
      }
    }
    at = to;
  }
  return result;
}

const TController kControllers[] = {
    {"linuxcnc", 'A', true, 0.1, 0.0},   {"grbl", 'A', false, 0.0, 0.0},
    {"grbl-y-port", 'Y', false, 0.0, 0.0}, {"mach3", 'A', false, 0.0, 0.0},
    {"haas", 'A', false, 0.0, 9999.99},
};

// One feed per program, so that every feed move has it. Under
// OneMmPerDegree flat X turns the rotary a degree a millimetre, flat Y is
// the output's X, Z the radius. Lines, arcs and helices at and below the
// surface; a turn with a hair of X (0.0002 mm); a few thousandths of a
// degree at a high feed; a slow turn alone.
struct TProgram {
  const char* text;
  double feed;
};
const TProgram kPrograms[] = {
    {"G0 X0 Y0 Z60\nG1 Z56 F500\nG1 X20 Y5\nG2 X30 Y5 I5 J0\nG1 X30 Y15 Z55\n"
     "G3 X20 Y15 Z56 I-5 J0\nG1 X30 Y15.0002\nG1 Y30\nG2 X30 Y30 I0 J3 Z50\nG1 Z60\n",
     500},
    {"G0 X0 Y0 Z57.29577951308232\nG1 X0.004 F6000\nG1 X10.005\nG1 X10.006 Y0.001\n", 6000},
    {"G0 X0 Y0 Z57.29577951308232\nG1 X1 F0.05\nG1 X1.5 Y0.0001\n", 0.05},
};

TEST(FeedRules, EveryControllerRunsTheTipAtTheProgrammedFeed) {
  for (const TController& c : kControllers) {
    for (const TProgram& p : kPrograms) {
      SCOPED_TRACE(std::string(c.machine) + "\n" + p.text);
      RunSettings s = test::OneMmPerDegree();
      s.machine = c.machine;
      s.inverseTimeFeed = true;
      const TSpeeds speeds = Simulate(c, ConvertText(p.text, s).body, p.feed);
      EXPECT_GT(speeds.moves, 1);
      EXPECT_EQ(speeds.off, 0) << speeds.worst;
    }
  }
}

// What the rules are there for: the generic output in inverse time, on
// LinuxCNC, runs the turn with a hair of X fifty times too fast; F as
// written runs no turn at its feed anywhere.
TEST(FeedRules, WithoutTheMachinesRulesTheTipRunsOff) {
  const TController linuxcnc = kControllers[0];
  RunSettings s = test::OneMmPerDegree();
  s.inverseTimeFeed = true;
  EXPECT_GT(Simulate(linuxcnc, ConvertText(kPrograms[0].text, s).body, 500).off, 0);
  s.machine = "linuxcnc";
  s.inverseTimeFeed = false;
  EXPECT_GT(Simulate(linuxcnc, ConvertText(kPrograms[0].text, s).body, 500).off, 3);
}

}  // namespace
}  // namespace torvel
