// LoadText on files, FIFOs and pipes: what it loads as it stands and what
// it refuses before memory runs out.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <type_traits>

#include "conversion/file_io.h"
#include "test_support.h"

namespace torvel {
namespace {

static_assert(!std::is_base_of_v<TFileError, TInputRefused>,
              "a refused input is told apart from a failure to read");

// Small bounds, so that the refusals cost a few bytes.
constexpr TLoadLimits kSmall{1000, 100};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// ASCII as UTF-16, with or without its byte-order mark.
std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
  std::string s;
  if (mark) s += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    s += bigEndian ? '\0' : c;
    s += bigEndian ? c : '\0';
  }
  return s;
}

// Writes `content` into the write end of a FIFO or pipe from a thread, so
// that the reader sees it arrive as a stream without a size. Contents stay
// under a pipe's buffer, so a reader that stops early never blocks it.
class TFeeder {
 public:
  // A FIFO: opened for writing once LoadText opens it for reading.
  TFeeder(const std::string& fifo, std::string content)
      : thread_([fifo, content = std::move(content)] {
          int fd = -1;
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
                 errno == ENXIO && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          if (fd < 0) return;
          WriteAll(fd, content);
          ::close(fd);
        }) {}
  // A pipe: the write end, closed when all is written.
  TFeeder(int writeFd, std::string content)
      : thread_([writeFd, content = std::move(content)] {
          WriteAll(writeFd, content);
          ::close(writeFd);
        }) {}
  ~TFeeder() { thread_.join(); }

 private:
  static void WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n < 0 && errno == EAGAIN) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (n <= 0) return;  // the reader has gone: it refused the input
      done += static_cast<std::size_t>(n);
    }
  }
  std::thread thread_;
};

// SIGPIPE ignored meanwhile: a reader that refuses early closes the FIFO.
class TIgnoreSigpipe {
 public:
  TIgnoreSigpipe() { old_ = std::signal(SIGPIPE, SIG_IGN); }
  ~TIgnoreSigpipe() { std::signal(SIGPIPE, old_); }

 private:
  void (*old_)(int);
};

enum class TSource { sFile, sFifo, sPipe };

struct TLoaded {
  std::string path;
  std::string text;
  std::string refusal;  // the message of TInputRefused, or ""
};

TLoaded LoadFrom(TSource source, const std::string& content, const TLoadLimits& limits,
                 const test::TempDir& dir) {
  TLoaded r;
  const auto load = [&] {
    try {
      r.text = LoadText(r.path, limits);
    } catch (const TInputRefused& e) {
      r.refusal = e.what();
    }
  };
  switch (source) {
    case TSource::sFile:
      r.path = dir.File("part.nc");
      test::WriteFile(r.path, content);
      load();
      break;
    case TSource::sFifo: {
      r.path = dir.File("fifo.nc");
      EXPECT_EQ(::mkfifo(r.path.c_str(), 0600), 0);
      const TFeeder feeder(r.path, content);
      load();
      break;
    }
    case TSource::sPipe: {
      // As /dev/stdin is: a /dev/fd name of a pipe.
      int fds[2];
      EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
      r.path = "/dev/fd/" + std::to_string(fds[0]);
      {
        const TFeeder feeder(fds[1], content);
        load();
      }
      ::close(fds[0]);
      break;
    }
  }
  return r;
}

TEST(LoadText, LoadsOrRefusesFromFilesFifosAndPipes) {
  const TIgnoreSigpipe ignoreSigpipe;
  const std::string utf16 =
      "it is UTF-16 text; save it as plain text (ASCII or UTF-8) and try again";
  const std::string noLineEnd = "no end of line in the first 100 bytes; is it a G-code program?";
  // 166 lines of 6 bytes and "M30\n": 1000 bytes.
  const std::string atSizeLimit = Repeat("G1 X1\n", 166) + "M30\n";
  struct Row {
    const char* name;
    std::string content;
    std::string refusal;  // after "Cannot read \"PATH\": ", or "" when loaded as it stands
  };
  const Row rows[] = {
      {"a program", "G0 X1 Y2\r\nG1 Z-1 F100\n", ""},
      {"empty", "", ""},
      {"a NUL inside is the reader's to report", std::string("G0 X1\n\0G1 X2\n", 13), ""},
      {"nothing but NUL, short", std::string(8, '\0'), ""},
      {"UTF-16 LE with its mark", Utf16("G0 X1\r\n", false, true), utf16},
      {"UTF-16 BE with its mark", Utf16("G0 X1\r\n", true, true), utf16},
      {"UTF-16 LE without a mark", Utf16("G0 X1\r\nG1 X2\r\n", false, false), utf16},
      {"UTF-16 BE without a mark", Utf16("G0 X1\r\nG1 X2\r\n", true, false), utf16},
      {"UTF-16 without line ends past the line bound", Utf16(std::string(60, 'G'), false, false),
       utf16},
      {"at the size bound", atSizeLimit, ""},
      {"a byte over the size bound", atSizeLimit + "\n", "it is longer than 1000 bytes"},
      {"first line end within the line bound", std::string(99, 'X') + "\nG0\n", ""},
      {"first line end just past the line bound", std::string(100, 'X') + "\nG0\n", noLineEnd},
      {"one line without an end, as long as the bound", std::string(100, 'X'), ""},
      {"no line end past the line bound", std::string(101, 'X'), noLineEnd},
  };
  const std::pair<TSource, const char*> sources[] = {
      {TSource::sFile, "file"}, {TSource::sFifo, "FIFO"}, {TSource::sPipe, "/dev/fd of a pipe"}};
  for (const auto& [source, sourceName] : sources) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(sourceName) + ": " + r.name);
      const test::TempDir dir;
      const TLoaded loaded = LoadFrom(source, r.content, kSmall, dir);
      if (r.refusal.empty()) {
        EXPECT_EQ(loaded.refusal, "");
        EXPECT_EQ(loaded.text, r.content);
      } else {
        EXPECT_EQ(loaded.refusal, "Cannot read \"" + loaded.path + "\": " + r.refusal);
      }
    }
  }
}

TEST(LoadText, RealBoundsStopEndlessAndHugeInputs) {
  // /dev/zero: endless, no line end; refused after 64 MiB.
  try {
    LoadText("/dev/zero");
    FAIL() << "/dev/zero was loaded";
  } catch (const TInputRefused& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot read \"/dev/zero\": no end of line in the first 64 MB; is it a G-code "
                 "program?");
  }
  // A sparse file a byte over 2 GiB, refused by its size before it is read.
  const test::TempDir dir;
  const std::string big = dir.File("big.nc");
  test::WriteFile(big, "G0 X1\n");
  ASSERT_EQ(::truncate(big.c_str(), (off_t{2} << 30) + 1), 0);
  try {
    LoadText(big);
    FAIL() << "a file over 2 GiB was loaded";
  } catch (const TInputRefused& e) {
    EXPECT_EQ(e.what(), "Cannot read \"" + big + "\": it is longer than 2 GB");
  }
}

TEST(LoadText, ReadFailuresStayFileErrors) {
  const test::TempDir dir;
  const std::string missing = dir.File("missing.nc");
  try {
    LoadText(missing);
    FAIL() << "a missing file was loaded";
  } catch (const TFileError& e) {
    EXPECT_EQ(e.what(), "Cannot read \"" + missing + "\": No such file or directory");
  }
}

TEST(LoadText, ShortOfMemoryIsARefusalNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the bound allows";
#else
  const test::TempDir dir;
  const std::string path = dir.File("part.nc");
  test::WriteFile(path, "G0 X1\nG1 X2\n");
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);  // sparse: costs no disk
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  ASSERT_GT(pages, 0);
  const rlim_t bound = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 256 MiB more address space than now: too little for 1 GiB of text.
    const rlimit limit{bound, bound};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    try {
      LoadText(path);
    } catch (const TInputRefused& e) {
      ::_exit(std::string(e.what()) ==
                      "Cannot read \"" + path + "\": not enough memory to read it"
                  ? 0
                  : 1);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 1: another message; 2: another exception; 3: no bound; 4: loaded.
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
}  // namespace torvel
