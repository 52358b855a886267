#define ZLIB_CONST
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>

#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <new>
#include <string>

#include <fmt/format.h>

namespace g::utils {

namespace {

constexpr int kLevel = 6;
constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper only
constexpr int kMemLevel = 8;
constexpr int kOsUnknown = 255;
// A trailer's length is trusted with an allocation up front only up to this ratio to the
// input (text deflates about 3:1 to 10:1), so that a damaged trailer cannot ask for
// gigabytes. Deflate reaches about 1032:1; beyond the guess the output simply grows.
constexpr uint64_t kTrustedRatio = 64;
constexpr uint64_t kTrustedSlack = 64 * 1024;
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();

std::string ZlibText(const z_stream& stream, int code) {
  if (stream.msg != nullptr) return stream.msg;
  return fmt::format("zlib error {}", code);
}

// Owns one deflate stream that writes the gzip wrapper.
class Deflater {
 public:
  Deflater() {
    if (deflateInit2(&m_stream, kLevel, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::bad_alloc();
    }
  }
  ~Deflater() { deflateEnd(&m_stream); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream* operator->() { return &m_stream; }
  z_stream* get() { return &m_stream; }

 private:
  z_stream m_stream{};
};

// Owns one inflate stream that accepts the gzip wrapper only (no zlib or raw data).
class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&m_stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&m_stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream* operator->() { return &m_stream; }
  z_stream* get() { return &m_stream; }

 private:
  z_stream m_stream{};
};

// zlib counts in 32-bit units; feed larger arrays in pieces.
void Refill(z_stream& stream, const uint8_t*& next, size_t& left) {
  if (stream.avail_in != 0 || left == 0) return;
  const size_t chunk = std::min(left, kMaxChunk);
  stream.next_in = next;
  stream.avail_in = static_cast<uInt>(chunk);
  next += chunk;
  left -= chunk;
}

// Room for the next inflate call: the output doubles as needed, never past `limit` bytes.
void Aim(z_stream& stream, std::vector<uint8_t>& out, size_t produced,
         size_t limit = std::numeric_limits<size_t>::max()) {
  if (produced == out.size()) out.resize(std::min(std::max<size_t>(out.size() * 2, 64), limit));
  stream.next_out = out.data() + produced;
  stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
}

std::span<const uint8_t> Slice(std::span<const uint8_t> bytes, int32_t offset, int32_t count) {
  if (offset < 0 || count < 0 ||
      static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) > bytes.size()) {
    throw std::out_of_range(fmt::format("GCompressUtil: slice {}+{} outside an array of {} bytes",
                                        offset, count, bytes.size()));
  }
  return bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
}

}  // namespace

std::vector<uint8_t> GCompressUtil::Compress(std::span<const uint8_t> inputBytes) {
  Deflater deflater;
  gz_header header{};
  header.text = 0;
  header.time = static_cast<uLong>(static_cast<uint32_t>(std::time(nullptr)));
  header.os = kOsUnknown;
  if (deflateSetHeader(deflater.get(), &header) != Z_OK) {
    throw GCompressError("GCompressUtil: cannot set the gzip header");
  }

  // The bound covers the header, the worst-case deflate data and the trailer, so one call
  // normally finishes the member; growth remains for inputs larger than zlib can count.
  std::vector<uint8_t> out(
      deflateBound(deflater.get(), static_cast<uLong>(std::min(inputBytes.size(), kMaxChunk))));
  const uint8_t* next = inputBytes.data();
  size_t left = inputBytes.size();
  size_t produced = 0;
  for (;;) {
    Refill(*deflater.get(), next, left);
    Aim(*deflater.get(), out, produced);
    const uInt room = deflater->avail_out;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    const int code = deflate(deflater.get(), flush);
    produced += room - deflater->avail_out;
    if (code == Z_STREAM_END) break;
    if (code != Z_OK && code != Z_BUF_ERROR) {
      throw GCompressError("GCompressUtil: " + ZlibText(*deflater.get(), code));
    }
  }
  out.resize(produced);
  return out;
}

std::vector<uint8_t> GCompressUtil::Compress(std::span<const uint8_t> inputBytes, int32_t offset,
                                             int32_t count) {
  return Compress(Slice(inputBytes, offset, count));
}

std::vector<uint8_t> GCompressUtil::DecompressBytes(std::span<const uint8_t> inputBytes) {
  return DecompressBytes(inputBytes, std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> GCompressUtil::DecompressBytes(std::span<const uint8_t> inputBytes,
                                                    size_t maxOutputBytes) {
  Inflater inflater;
  z_stream& stream = *inflater.get();

  // The trailer's length field is a good first guess of the output size: for a single member
  // it is exact, so the output is allocated once and inflated straight into.
  size_t guess = 0;
  if (inputBytes.size() >= 18) {
    const uint8_t* isize = inputBytes.data() + inputBytes.size() - 4;
    const uint64_t claimed = uint64_t{isize[0]} | uint64_t{isize[1]} << 8 |
                             uint64_t{isize[2]} << 16 | uint64_t{isize[3]} << 24;
    guess = static_cast<size_t>(
        std::min<uint64_t>(claimed, inputBytes.size() * kTrustedRatio + kTrustedSlack));
  }
  // One byte past the limit is room enough to see it passed.
  const size_t room =
      maxOutputBytes == std::numeric_limits<size_t>::max() ? maxOutputBytes : maxOutputBytes + 1;
  std::vector<uint8_t> out(std::max<size_t>(std::min(guess, room), 1));

  const uint8_t* next = inputBytes.data();
  size_t left = inputBytes.size();
  size_t produced = 0;
  int members = 0;
  for (;;) {
    Refill(stream, next, left);
    Aim(stream, out, produced, room);
    const uInt before = stream.avail_out;
    const int code = inflate(&stream, Z_NO_FLUSH);
    produced += before - stream.avail_out;
    if (produced > maxOutputBytes)
      throw GCompressLimitError(fmt::format(
          "GCompressUtil: the data inflates to more than the limit of {} bytes", maxOutputBytes));
    if (code == Z_STREAM_END) {
      ++members;
      if (stream.avail_in == 0 && left == 0) break;
      // More bytes follow: they must be another whole member.
      if (inflateReset(&stream) != Z_OK) throw std::bad_alloc();
      continue;
    }
    if (code == Z_OK) continue;
    if (code == Z_MEM_ERROR) throw std::bad_alloc();
    const std::string where = members == 0 ? "" : " after a complete member";
    // With room for output, no progress means that the input ran out inside a member.
    if (code == Z_BUF_ERROR) throw GCompressError("GCompressUtil: gzip data ends early" + where);
    throw GCompressError("GCompressUtil: " + ZlibText(stream, code) + where);
  }
  out.resize(produced);
  return out;
}

std::vector<uint8_t> GCompressUtil::DecompressBytes(std::span<const uint8_t> inputBytes,
                                                    int32_t offset, int32_t count) {
  return DecompressBytes(Slice(inputBytes, offset, count));
}

}  // namespace g::utils
