// Loading the input program and saving the output without ever
// overwriting a file or leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// A file that cannot be read or written; the message names the file and
// the reason.
class TFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input that is refused for what it holds, not for a failure to read it:
// too long, no line end, UTF-16, more than memory holds. The message names
// the file and the reason.
class TInputRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds that stop an endless or foreign input (/dev/zero, a disk image)
// before memory runs out.
struct TLoadLimits {
  std::uint64_t maxBytes = std::uint64_t{2} << 30;       // 2 GiB
  std::uint64_t maxFirstLine = std::uint64_t{64} << 20;  // 64 MiB before the first CR or LF
};

// The whole file as it stands; works on pipes, FIFOs and /dev/stdin too.
// Throws TFileError when it cannot be read, TInputRefused when what it holds
// is refused.
std::string LoadText(const std::string& path);
std::string LoadText(const std::string& path, const TLoadLimits& limits);

// Receives the bytes of the output, in order; throws TFileError on failure.
using TWriteChunk = std::function<void(std::string_view)>;
// Produces the whole output through `write`.
using TProduce = std::function<void(const TWriteChunk& write)>;

// Writes a temporary file in the destination folder and links it into
// place only if no file of that name exists by then. On any failure neither
// the output nor the temporary file is left, and TFileError is thrown;
// SIGINT, SIGTERM or SIGHUP during the save remove the temporary file
// before they end the process. Temporary files of the same output left by
// processes that are gone are removed first.
void SaveNoClobber(const std::string& path, const TProduce& produce);

bool FileExists(const std::string& path);

}  // namespace torvel
