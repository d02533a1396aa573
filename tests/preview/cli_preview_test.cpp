// The command line's --preview: the picture beside the output, or a clear
// refusal before anything is written.
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "tests/cli_support.h"
#include "test_support.h"

namespace torvel {
namespace {

using test::RunTorvel;

constexpr char kSquare[] = "G0 X0 Y0 Z10\nG1 Z6 F100\nG1 X10\nG1 Y10\nG1 X0\nG1 Y0\nG0 Z10\n";

TEST(CliPreview, WritesTheToolpathAsSvgOrPng) {
  test::TempDir dir;
  const std::string in = dir.File("square.nc");
  test::WriteFile(in, kSquare);
  const test::CliRun svg = RunTorvel({in, dir.File("a.nc"), "--preview", dir.File("a.svg"), "-q"});
  EXPECT_EQ(svg.status, kExitFinished) << svg.err;
  const std::string text = test::ReadFile(dir.File("a.svg"));
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("stroke=\"#1c5dc4\""), std::string::npos);  // the feed moves
  const test::CliRun png = RunTorvel({in, dir.File("b.nc"), "--preview", dir.File("b.PNG"), "-q"});
  EXPECT_EQ(png.status, kExitFinished) << png.err;
  EXPECT_EQ(test::ReadFile(dir.File("b.PNG")).substr(1, 3), "PNG");
}

TEST(CliPreview, ABadNameOrAnExistingPictureStopsTheRunBeforeItWrites) {
  test::TempDir dir;
  const std::string in = dir.File("square.nc");
  test::WriteFile(in, kSquare);
  const test::CliRun bad = RunTorvel({in, dir.File("a.nc"), "--preview", dir.File("a.jpg"), "-q"});
  EXPECT_EQ(bad.status, kExitRefused);
  EXPECT_NE(bad.err.find("--preview needs a name ending in .svg or .png"), std::string::npos);
  test::WriteFile(dir.File("old.svg"), "kept");
  const test::CliRun exists = RunTorvel({in, dir.File("b.nc"), "--preview", dir.File("old.svg"), "-q"});
  EXPECT_EQ(exists.status, kExitRefused);
  EXPECT_NE(exists.err.find("exists already"), std::string::npos);
  EXPECT_EQ(test::ReadFile(dir.File("old.svg")), "kept");
  EXPECT_EQ(dir.Entries().size(), 2u);  // the input and the old picture only

  // The output's own name, or a folder that is not there: refused before
  // the output is written, not after.
  const test::CliRun same = RunTorvel({in, dir.File("c.svg"), "--preview", dir.File("./c.svg"), "-q"});
  EXPECT_EQ(same.status, kExitRefused);
  EXPECT_NE(same.err.find("names the input or the output"), std::string::npos);
  const test::CliRun nowhere =
      RunTorvel({in, dir.File("d.nc"), "--preview", dir.File("no such folder/d.png"), "-q"});
  EXPECT_EQ(nowhere.status, kExitRefused);
  EXPECT_NE(nowhere.err.find("does not exist"), std::string::npos);
  EXPECT_EQ(dir.Entries().size(), 2u);
}

}  // namespace
}  // namespace torvel
