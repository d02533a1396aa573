#include "conversion/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <system_error>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace torvel {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string CannotRead(const std::string& path, const std::string& reason) {
  return "Cannot read \"" + path + "\": " + reason;
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "Cannot write \"" + path + "\": " + reason;
}

// "2 GB" and "64 MB" for the real limits, bytes for the small ones of tests.
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20, kGiB = std::uint64_t{1} << 30;
  if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GB";
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MB";
  return std::to_string(bytes) + " bytes";
}

class TFdCloser {
 public:
  explicit TFdCloser(int fd) : fd_(fd) {}
  ~TFdCloser() { ::close(fd_); }
  TFdCloser(const TFdCloser&) = delete;
  TFdCloser& operator=(const TFdCloser&) = delete;

 private:
  int fd_;
};

class TFileCloser {
 public:
  explicit TFileCloser(std::FILE* f) : f_(f) {}
  ~TFileCloser() {
    if (f_) std::fclose(f_);
  }
  TFileCloser(const TFileCloser&) = delete;
  TFileCloser& operator=(const TFileCloser&) = delete;
  std::FILE* get() const { return f_; }
  int Close() {
    const int r = std::fclose(f_);
    f_ = nullptr;
    return r;
  }

 private:
  std::FILE* f_;
};

// Enough of the start to tell UTF-16 from text with a stray NUL.
constexpr std::size_t kHeadBytes = 4096;

// A byte-order mark, or NUL at every other byte: ASCII saved as UTF-16.
// Nothing but NUL (/dev/zero, a file never written after a crash) is not
// UTF-16: it is stopped by the line-end bound, or reported by the reader.
bool LooksLikeUtf16(std::string_view head) {
  head = head.substr(0, kHeadBytes);
  if (head.size() < 2) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)) return true;
  bool evenNul = true, oddNul = true;
  for (std::size_t i = 0; i < head.size() && (evenNul || oddNul); ++i) {
    if (head[i] != '\0') (i % 2 == 0 ? evenNul : oddNul) = false;
  }
  return evenNul != oddNul;
}

std::string ReadAll(const std::string& path, int fd, const TLoadLimits& limits) {
  const auto tooLong = [&] {
    return TInputRefused(CannotRead(path, "it is longer than " + SizeText(limits.maxBytes)));
  };
  const auto refuseUtf16 = [&](std::string_view head) {
    if (LooksLikeUtf16(head)) {
      throw TInputRefused(CannotRead(
          path, "it is UTF-16 text; save it as plain text (ASCII or UTF-8) and try again"));
    }
  };

  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Pipes, FIFOs and terminals have no size: they are bounded as they are read.
    if (static_cast<std::uint64_t>(st.st_size) > limits.maxBytes) throw tooLong();
    text.reserve(static_cast<std::size_t>(st.st_size) + 1);
  }
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  bool headChecked = false, lineEndSeen = false;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.get(), kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TFileError(CannotRead(path, Reason(errno)));
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > limits.maxBytes) throw tooLong();
    const std::size_t start = text.size();
    text.append(chunk.get(), static_cast<std::size_t>(n));
    if (!headChecked && text.size() >= kHeadBytes) {
      refuseUtf16(text);
      headChecked = true;
    }
    if (!lineEndSeen) {
      const std::size_t end = text.find_first_of("\r\n", start);
      lineEndSeen = end != std::string::npos;
      if (end >= limits.maxFirstLine && text.size() > limits.maxFirstLine) {
        refuseUtf16(text);  // the better reason, when it is one
        throw TInputRefused(CannotRead(path, "no end of line in the first " +
                                                 SizeText(limits.maxFirstLine) +
                                                 "; is it a G-code program?"));
      }
    }
  }
  if (!headChecked) refuseUtf16(text);
  return text;
}

// The save whose temporary file a signal removes. One at a time: the
// handler can only know one name, held where it may read it safely.
std::mutex gSaveMutex;
char gTempPath[PATH_MAX];
volatile std::sig_atomic_t gTempExists = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction gOldActions[kSignalCount];

// Async-signal-safe only: unlink, sigaction, raise.
void RemoveTempAndReraise(int sig) {
  const int savedErrno = errno;
  if (gTempExists) {
    gTempExists = 0;
    ::unlink(gTempPath);
  }
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gOldActions[i], nullptr);
  }
  ::raise(sig);  // blocked until this handler returns, then acted on as before the save
  errno = savedErrno;
}

void BlockEndingSignals(sigset_t* old) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, old);
}

// Holds the temporary file's name for the signal handler while the file
// exists, and removes the file if the save ends any other way than by
// moving it into place.
class TTempFileGuard {
 public:
  TTempFileGuard() : lock_(gSaveMutex) {
    struct sigaction act {};
    act.sa_handler = RemoveTempAndReraise;
    sigemptyset(&act.sa_mask);
    for (int sig : kEndingSignals) sigaddset(&act.sa_mask, sig);
    act.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
      struct sigaction old {};
      if (::sigaction(kEndingSignals[i], nullptr, &old) != 0) continue;
      // An ignored signal (nohup, a background job) does not end the save.
      if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
      gOldActions[i] = old;  // before the handler that reads it
      installed_[i] = ::sigaction(kEndingSignals[i], &act, nullptr) == 0;
    }
  }
  ~TTempFileGuard() {
    sigset_t old;
    BlockEndingSignals(&old);
    if (gTempExists) ::unlink(gTempPath);
    gTempExists = 0;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
      if (installed_[i]) ::sigaction(kEndingSignals[i], &gOldActions[i], nullptr);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  TTempFileGuard(const TTempFileGuard&) = delete;
  TTempFileGuard& operator=(const TTempFileGuard&) = delete;

  // Creates the file exclusively; -1 with errno on failure. Signals wait
  // meanwhile, so that no file exists without the handler knowing it.
  int Create(const std::string& temp) {
    if (temp.size() >= sizeof gTempPath) {
      errno = ENAMETOOLONG;
      return -1;
    }
    sigset_t old;
    BlockEndingSignals(&old);
    std::memcpy(gTempPath, temp.c_str(), temp.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int fd = ::open(gTempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int err = errno;
    if (fd >= 0) gTempExists = 1;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return fd;
  }
  // The file was renamed into place: its name is no longer ours.
  void Moved() { gTempExists = 0; }

 private:
  std::lock_guard<std::mutex> lock_;
  bool installed_[kSignalCount] = {};
};

// ".torvel-" + pid (up to 10 digits) + "-" + 16 hex digits + ".tmp".
constexpr char kTempTag[] = ".torvel-";
constexpr std::size_t kTagLength = sizeof kTempTag - 1;
constexpr std::size_t kTempTailMax = kTagLength + 10 + 1 + 16 + 4;

// The output's name, cut so that any temporary name fits in `nameMax`
// bytes: the same cut for every pid, so stale files are found by it. Whole
// UTF-8 characters are kept.
std::string TempPrefix(const std::string& name, std::size_t nameMax) {
  std::size_t keep = nameMax > kTempTailMax ? nameMax - kTempTailMax : 1;
  if (name.size() <= keep) return name;
  std::size_t whole = keep;
  while (whole > 0 && (static_cast<unsigned char>(name[whole]) & 0xC0) == 0x80) --whole;
  return name.substr(0, whole > 0 ? whole : keep);
}

// The pid in "<prefix>.torvel-<pid>-<16 hex>.tmp", or 0 for any other name.
pid_t TempFilePid(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  if (name.substr(0, kTagLength) != kTempTag) return 0;
  name.remove_prefix(kTagLength);
  std::int64_t pid = 0;
  std::size_t digits = 0;
  while (digits < name.size() && digits < 10 && name[digits] >= '0' && name[digits] <= '9') {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  if (digits == 0 || name[0] == '0' || pid > INT_MAX) return 0;
  name.remove_prefix(digits);
  if (name.size() != 1 + 16 + 4 || name[0] != '-' || name.substr(17) != ".tmp") return 0;
  for (char c : name.substr(1, 16)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  }
  return static_cast<pid_t>(pid);
}

// Temporary files of this output left by a save that was killed outright.
// Only those of processes that are gone: a live one may still be writing.
void RemoveStaleTempFiles(const fs::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TempFilePid(entry->d_name, prefix);
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink((folder / name).c_str());
}

int RenameNoReplace(const char* from, const char* to) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#endif
}

bool Unsupported(int err) { return err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

}  // namespace

std::string LoadText(const std::string& path) { return LoadText(path, TLoadLimits{}); }

std::string LoadText(const std::string& path, const TLoadLimits& limits) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    throw TFileError(CannotRead(path, "it is a folder, not a file"));
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw TFileError(CannotRead(path, Reason(errno)));
  const TFdCloser closer(fd);
  try {
    return ReadAll(path, fd, limits);
  } catch (const std::bad_alloc&) {
    // The text is freed by now, so the message has room.
    throw TInputRefused(CannotRead(path, "not enough memory to read it"));
  }
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

void SaveNoClobber(const std::string& path, const TProduce& produce) {
  const fs::path target(path);
  std::error_code ec;
  if (fs::exists(target, ec)) {
    throw TFileError(CannotWrite(path, "a file of that name already exists"));
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    throw TFileError(
        CannotWrite(path, "the folder \"" + folder.string() + "\" does not exist"));
  }

  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::string prefix =
      TempPrefix(target.filename().string(), nameMax > 0 ? std::min(nameMax, 255L) : 255);
  RemoveStaleTempFiles(folder, prefix);

  // A unique temporary name beside the target, created exclusively.
  TTempFileGuard guard;
  std::random_device rd;
  std::mt19937_64 rng((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s%ld-%016llx.tmp", kTempTag,
                  static_cast<long>(::getpid()), static_cast<unsigned long long>(rng()));
    temp = (folder / (prefix + suffix)).string();
    fd = guard.Create(temp);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) throw TFileError(CannotWrite(path, Reason(errno)));
  std::FILE* raw = ::fdopen(fd, "wb");
  if (!raw) {
    const int err = errno;
    ::close(fd);
    throw TFileError(CannotWrite(path, Reason(err)));
  }
  TFileCloser file(raw);

  try {
    produce([&](std::string_view chunk) {
      if (chunk.empty()) return;
      if (std::fwrite(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) {
        throw TFileError(Reason(errno));
      }
    });
  } catch (const TFileError& e) {
    throw TFileError(CannotWrite(path, e.what()));
  }
  if (std::fflush(file.get()) != 0) throw TFileError(CannotWrite(path, Reason(errno)));
  if (file.Close() != 0) throw TFileError(CannotWrite(path, Reason(errno)));

  // A hard link never replaces an existing file: the no-clobber move. The
  // guard removes the temporary name afterwards.
  if (::link(temp.c_str(), path.c_str()) == 0) return;
  int err = errno;
  if (err == EPERM || Unsupported(err)) {
    // No hard links here (FAT, exFAT, some network mounts): a rename that
    // refuses to replace, never a plain one, which would.
    if (RenameNoReplace(temp.c_str(), path.c_str()) == 0) {
      guard.Moved();
      return;
    }
    err = errno;
    if (Unsupported(err) || err == EINVAL) {
      throw TFileError(CannotWrite(path,
                                   "this file system can neither link nor rename without "
                                   "replacing, so the file is not written"));
    }
  }
  if (err == EEXIST) throw TFileError(CannotWrite(path, "a file of that name already exists"));
  throw TFileError(CannotWrite(path, Reason(err)));
}

}  // namespace torvel
