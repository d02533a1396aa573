/*
 * Append gathers text in a memory buffer; once it reaches the limit, Spill writes it to a
 * temporary file opened on first need and adds its length to spilled_. Replay streams the file
 * from its start and then the buffer, so the bytes come out in the order they were appended.
 */
#include "conversion/output_spool.h"

#include <cerrno>
#include <cstring>

namespace torvel {

TOutputSpool::~TOutputSpool() { Clear(); }

void TOutputSpool::Clear() {
  if (file_) std::fclose(file_);  // an anonymous file: closing deletes it
  file_ = nullptr;
  // Swapping with an empty string frees the buffer's capacity, which clear() would keep.
  std::string().swap(buffer_);
  spilled_ = 0;
}

void TOutputSpool::Spill() {
  if (!file_) {
    file_ = std::tmpfile();
    if (!file_) {
      throw TFileError(std::string("Cannot write a temporary file: ") + std::strerror(errno));
    }
  }
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    throw TFileError(std::string("Cannot write a temporary file: ") + std::strerror(errno));
  }
  spilled_ += buffer_.size();
  buffer_.clear();
}

void TOutputSpool::Replay(const TWriteChunk& write) {
  if (file_) {
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
      throw TFileError(std::string("Cannot read a temporary file: ") + std::strerror(errno));
    }
    std::string chunk(std::size_t{1} << 20, '\0');
    for (;;) {
      const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file_);
      if (n > 0) write(std::string_view(chunk.data(), n));
      if (n < chunk.size()) {
        if (std::ferror(file_)) {
          throw TFileError(std::string("Cannot read a temporary file: ") + std::strerror(errno));
        }
        break;
      }
    }
    // Back to the end, so a later Spill appends after the replayed bytes instead of writing over
    // them.
    std::fseek(file_, 0, SEEK_END);
  }
  write(buffer_);
}

std::string TOutputSpool::TakeText() {
  std::string text;
  Replay([&](std::string_view chunk) { text += chunk; });
  Clear();
  return text;
}

}  // namespace torvel
