// SaveNoClobber's temporary file: its name, the stale ones it removes, a
// save cut short by a signal, and file systems without hard links. The
// last two run the torvel program itself.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "conversion/file_io.h"
#include "test_support.h"

extern char** environ;

namespace torvel {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The pid of a process that has ended and been reaped.
pid_t GonePid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

std::string TempName(const std::string& prefix, pid_t pid) {
  return prefix + ".torvel-" + std::to_string(pid) + "-0123456789abcdef.tmp";
}

TEST(SaveNoClobber, RemovesOnlyStaleTemporariesOfTheSameOutput) {
  const test::TempDir dir;
  const pid_t gone = GonePid();
  struct Row {
    std::string name;
    bool kept;
  };
  const Row rows[] = {
      {TempName("out.nc", gone), false},
      {TempName("out.nc", ::getpid()), true},  // a live process may still be writing it
      {TempName("other.nc", gone), true},
      {TempName("out.nc.nc", gone), true},
      {"out.nc.torvel-" + std::to_string(gone) + "-0123456789abcde.tmp", true},  // 15 hex
      {"out.nc.torvel-" + std::to_string(gone) + "-0123456789ABCDEF.tmp", true},
      {TempName("out.nc", gone) + ".keep", true},
      {"out.nc.torvel-0-0123456789abcdef.tmp", true},  // pid 0 is no process
      {"notes.txt", true},
  };
  std::vector<std::string> expected = {"out.nc"};
  for (const Row& r : rows) {
    test::WriteFile(dir.File(r.name), "left");
    if (r.kept) expected.push_back(r.name);
  }
  SaveNoClobber(dir.File("out.nc"), [](const TWriteChunk& write) { write("G0 X1\n"); });
  EXPECT_EQ(Sorted(dir.Entries()), Sorted(expected));
  EXPECT_EQ(test::ReadFile(dir.File("out.nc")), "G0 X1\n");
}

TEST(SaveNoClobber, TemporaryNameFitsBesideLongNames) {
  const test::TempDir dir;
  if (::pathconf(dir.Path().c_str(), _PC_NAME_MAX) != 255) {
    GTEST_SKIP() << "the expected names are worked out for names of up to 255 bytes";
  }
  // ".torvel-" + pid of up to 10 digits + "-" + 16 hex + ".tmp" is 39
  // bytes, leaving 216 for the output's name.
  std::string accents;
  for (int i = 0; i < 125; ++i) accents += "\xC3\xA9";  // é, 2 bytes
  struct Row {
    const char* name;
    std::string output;
    std::string prefix;
  };
  const Row rows[] = {
      {"short name kept whole", "out.nc", "out.nc"},
      {"250 bytes", std::string(246, 'a') + ".ngc", std::string(216, 'a')},
      {"255 bytes", std::string(251, 'b') + ".ngc", std::string(216, 'b')},
      // Byte 216 is the second byte of an é: cut before that é.
      {"254 bytes of UTF-8", "x" + accents + ".nc", "x" + accents.substr(0, 214)},
  };
  const pid_t gone = GonePid();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string output = dir.File(r.output);
    const std::string stale = TempName(r.prefix, gone);
    test::WriteFile(dir.File(stale), "left");
    std::vector<std::string> during;
    SaveNoClobber(output, [&](const TWriteChunk& write) {
      during = dir.Entries();
      write("G0 X1\n");
    });
    ASSERT_EQ(during.size(), 1u);
    const std::string start = r.prefix + ".torvel-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(during[0].substr(0, start.size()), start);
    const std::string tail = during[0].substr(std::min(start.size(), during[0].size()));
    EXPECT_TRUE(tail.size() == 20 && tail.substr(16) == ".tmp" &&
                tail.find_first_not_of("0123456789abcdef") == 16)
        << during[0];
    EXPECT_LE(during[0].size(), 255u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{r.output});
    EXPECT_EQ(test::ReadFile(output), "G0 X1\n");
    std::filesystem::remove(output);
  }
}

// The torvel program run as a child with standard error in a file.
class TChild {
 public:
  TChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
         const std::string& errFile) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string key = entry.substr(0, entry.find('=') + 1);
      const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
        return x.compare(0, key.size(), key) == 0;
      });
      if (!replaced) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(TORVEL_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The signals act as they would from a shell, whatever the test inherited.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    spawnError_ = posix_spawn(&pid_, TORVEL_BINARY, &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  ~TChild() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }
  bool Started() const { return spawnError_ == 0; }
  // The wait status once the child has ended, polled until `limit`.
  std::optional<int> Wait(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (Running()) {
      int status = 0;
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) status_ = status;
      if (r != 0 && r != pid_) break;  // lost: not ours to wait for
      if (r == 0 && Clock::now() > deadline) break;
      if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status_;
  }
  bool Running() const { return Started() && !status_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int spawnError_ = -1;
  std::optional<int> status_;
};

bool IsTempName(const std::string& name) {
  return name.find(".torvel-") != std::string::npos && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

TEST(SaveInterrupted, BySignalLeavesNeitherOutputNorTemporary) {
  const test::TempDir inputs;
  const std::string in = inputs.File("circles.nc");
  // Each full circle of 5 mm radius in 0.01 mm segments is over 3000
  // output lines: about 200 MB of output, saved over a good part of a second.
  std::string program = "G0 X0 Y0 Z1\n";
  for (int i = 0; i < 3000; ++i) program += "G2 X0 Y0 I5 J0\n";
  test::WriteFile(in, program);

  int interrupted = 0;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const test::TempDir dir;
    const std::string out = dir.File("circles Wrapped.nc");
    TChild child({in, out, "--max-segment", "0.01", "-q"}, {}, inputs.File("err.txt"));
    ASSERT_TRUE(child.Started());
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    bool tempSeen = false;
    while (!tempSeen && child.Running() && Clock::now() < deadline) {
      for (const std::string& name : dir.Entries()) tempSeen = tempSeen || IsTempName(name);
      if (!tempSeen) {
        child.Wait(std::chrono::milliseconds(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ASSERT_TRUE(tempSeen || !child.Running()) << "no temporary file within 60 s";
    if (tempSeen) ::kill(child.Pid(), sig);
    const std::optional<int> status = child.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status) << "torvel did not end";
    if (!tempSeen || FileExists(out)) {
      // The save finished before the signal could cut it short.
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == kExitFinished);
      continue;
    }
    ++interrupted;
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "status " << *status;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
  }
  if (interrupted == 0) GTEST_SKIP() << "every save finished before its signal";
}

// A file system without hard links, made by a library preloaded into torvel.
TEST(SaveWithoutHardLinks, RenamesWithoutReplacingOrRefuses) {
  struct Row {
    const char* mode;
    int status;
    std::optional<std::string> output;  // its content, when it exists
    std::string message;                 // after "torvel: Cannot write \"OUT\": "
  };
  const Row rows[] = {
      {"plain", kExitFinished, test::ExampleOutput(), ""},
      // The file that appears as the link is refused is the user's: kept.
      {"race", kExitFileError, "theirs\n", "a file of that name already exists"},
      {"no-renameat2", kExitFileError, std::nullopt,
       "this file system can neither link nor rename without replacing, so the file is not "
       "written"},
  };
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
      "verify_asan_link_order=0";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    const test::TempDir dir, logs;
    const std::string in = dir.File("part.nc"), out = dir.File("part Wrapped.nc");
    test::WriteFile(in, test::kExampleProgram);
    TChild child({in, out, "--wrap", "X", "-q"},
                 {std::string("LD_PRELOAD=") + TORVEL_NO_LINK_LIBRARY,
                  std::string("TORVEL_TEST_NO_LINK=") + r.mode, asanOptions},
                 logs.File("err.txt"));
    ASSERT_TRUE(child.Started());
    const std::optional<int> status = child.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status) << "torvel did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), r.status);
    const std::string err = test::ReadFile(logs.File("err.txt"));
    if (!r.message.empty()) {
      EXPECT_NE(err.find("torvel: Cannot write \"" + out + "\": " + r.message + "\n"),
                std::string::npos)
          << err;
    }
    std::vector<std::string> expected = {"part.nc"};
    if (r.output) expected.push_back("part Wrapped.nc");
    EXPECT_EQ(Sorted(dir.Entries()), Sorted(expected));
    if (r.output) {
      EXPECT_EQ(test::ReadFile(out), *r.output);
    }
  }
}

}  // namespace
}  // namespace torvel
