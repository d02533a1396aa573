// Preloaded into torvel by the save tests: a file system without hard
// links. TORVEL_TEST_NO_LINK chooses how it behaves:
//   "plain"         link() is refused with EPERM, as on FAT or exFAT;
//   "race"          as plain, and a file of the target's name appears just
//                   before link() is refused;
//   "no-renameat2"  as plain, and renameat2() is refused with ENOSYS.
// A plain rename() is always refused, so a save that falls back to it fails.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool ModeIs(const char* mode) {
  const char* value = std::getenv("TORVEL_TEST_NO_LINK");
  return value && std::strcmp(value, mode) == 0;
}

int RefuseLink(int dirfd, const char* to) {
  if (ModeIs("race")) {
    const int fd = ::openat(dirfd, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      static const char kTheirs[] = "theirs\n";
      const ssize_t written = ::write(fd, kTheirs, sizeof kTheirs - 1);
      (void)written;
      ::close(fd);
    }
  }
  errno = EPERM;
  return -1;
}

}  // namespace

extern "C" {

int link(const char*, const char* to) noexcept { return RefuseLink(AT_FDCWD, to); }

int linkat(int, const char*, int dirfd, const char* to, int) noexcept {
  return RefuseLink(dirfd, to);
}

int rename(const char*, const char*) noexcept {
  errno = EACCES;
  return -1;
}

int renameat(int, const char*, int, const char*) noexcept {
  errno = EACCES;
  return -1;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to,
              unsigned int flags) noexcept {
  using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static const auto real = reinterpret_cast<TRenameat2>(::dlsym(RTLD_NEXT, "renameat2"));
  if (ModeIs("no-renameat2") || !real) {
    errno = ENOSYS;
    return -1;
  }
  return real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
