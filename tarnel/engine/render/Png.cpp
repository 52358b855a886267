#include <tarnel/engine/render/Png.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <new>

#include <tarnel/base/Log.h>

namespace tarnel {

namespace {

constexpr const char* kModule = "Png";

// libpng reports errors through a callback that must not return; the message is kept in a
// fixed buffer because nothing that may throw can run between setjmp and longjmp.
struct ErrorSink {
  char text[160] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  if (sink && message) std::strncpy(sink->text, message, sizeof(sink->text) - 1);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct WriteTarget {
  std::vector<uint8_t>* bytes;
};

void WriteBytes(png_structp png, png_bytep data, size_t length) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    target->bytes->insert(target->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // png_error leaves through longjmp, so it is called outside the handler.
  if (failed) png_error(png, "out of memory for the encoded bytes");
}

void FlushBytes(png_structp) {}

enum class PngDirection { Read, Write };

// Owns a libpng read or write struct and its info struct.
template <PngDirection kDirection>
class PngHandle {
 public:
  explicit PngHandle(ErrorSink* sink) {
    if constexpr (kDirection == PngDirection::Read)
      m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
    else
      m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
    if (m_png) m_info = png_create_info_struct(m_png);
  }
  ~PngHandle() {
    if (!m_png) return;
    if constexpr (kDirection == PngDirection::Read)
      png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    else
      png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
  }
  PngHandle(const PngHandle&) = delete;
  PngHandle& operator=(const PngHandle&) = delete;

  bool valid() const { return m_png && m_info; }
  png_structp png() const { return m_png; }
  png_infop info() const { return m_info; }

 private:
  png_structp m_png = nullptr;
  png_infop m_info = nullptr;
};

using PngReadHandle = PngHandle<PngDirection::Read>;
using PngWriteHandle = PngHandle<PngDirection::Write>;

struct ReadSource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "truncated data");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int channels = 0;
  size_t rowBytes = 0;
};

// Reads the header and sets up the conversion to 8-bit RGB or RGBA. Like the other functions
// that call libpng here it holds no object with a destructor, so the longjmp skips nothing.
bool ReadHeader(png_structp png, png_infop info, ReadSource* source, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, ReadBytes);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // Depth is scaled, not gamma-converted: a file's values are taken as they are, the way
  // browsers show files without colour information.
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->channels = png_get_channels(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadImage(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// The chunks after the pixels carry nothing we use; a file cut off after its last pixel row
// still gives its picture.
void ReadEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return;
  png_read_end(png, nullptr);
}

int ColorTypeFor(int channels) {
  switch (channels) {
    case 1:
      return PNG_COLOR_TYPE_GRAY;
    case 2:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case 3:
      return PNG_COLOR_TYPE_RGB;
    default:
      return PNG_COLOR_TYPE_RGB_ALPHA;
  }
}

// Every libpng call that can fail lives here, with no object that has a destructor, so the
// longjmp back to setjmp skips nothing.
bool WriteRows(png_structp png, png_infop info, WriteTarget* target, const uint8_t* pixels,
               int width, int height, int channels, size_t stride) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, target, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               ColorTypeFor(channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Screenshots are taken inside a frame, so speed comes first: zlib level 1 with the Up filter
  // was both the fastest and among the smallest on menu frames (adaptive filtering costs 2.5x
  // the time for 5% less; no filter is slower and twice the size).
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * stride);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels,
                               size_t stride) {
  if (!pixels || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      channels < 1 || channels > 4) {
    Log::Error(kModule, "cannot encode a {}x{} picture with {} channels", width, height, channels);
    return {};
  }
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  if (stride == 0) stride = rowBytes;
  if (stride < rowBytes) {
    Log::Error(kModule, "row stride {} is shorter than a row of {} bytes", stride, rowBytes);
    return {};
  }

  std::vector<uint8_t> bytes;
  ErrorSink sink;
  PngWriteHandle handle(&sink);
  if (!handle.valid()) {
    Log::Error(kModule, "libpng could not start an encoder");
    return {};
  }
  try {
    // A typical UI frame compresses to well under a quarter of its raw size; reserving that
    // avoids most regrowth of the output.
    bytes.reserve(rowBytes * static_cast<size_t>(height) / 4 + 1024);
  } catch (const std::bad_alloc&) {
    Log::Error(kModule, "out of memory for a {}x{} picture", width, height);
    return {};
  }
  WriteTarget target{&bytes};
  if (!WriteRows(handle.png(), handle.info(), &target, pixels, width, height, channels, stride)) {
    Log::Error(kModule, "encode failed: {}", sink.text);
    return {};
  }
  return bytes;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    Log::Warning(kModule, "decode failed: not a PNG file ({} bytes)", bytes.size());
    return std::nullopt;
  }
  ErrorSink sink;
  PngReadHandle handle(&sink);
  if (!handle.valid()) {
    Log::Error(kModule, "libpng could not start a decoder");
    return std::nullopt;
  }
  ReadSource source{bytes.data(), bytes.size(), 0};
  Header header;
  if (!ReadHeader(handle.png(), handle.info(), &source, &header)) {
    Log::Warning(kModule, "decode failed: {}", sink.text);
    return std::nullopt;
  }
  const int64_t width = header.width;
  const int64_t height = header.height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    Log::Warning(kModule, "decode refused: {}x{} is larger than allowed", width, height);
    return std::nullopt;
  }
  if ((header.channels != 3 && header.channels != 4) ||
      header.rowBytes != static_cast<size_t>(width) * header.channels) {
    Log::Warning(kModule, "decode failed: unexpected layout ({} channels)", header.channels);
    return std::nullopt;
  }

  DecodedImage decoded;
  decoded.width = static_cast<int>(width);
  decoded.height = static_cast<int>(height);
  decoded.channels = header.channels;
  std::vector<png_bytep> rows;
  try {
    decoded.pixels.resize(header.rowBytes * static_cast<size_t>(height));
    rows.resize(static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    Log::Warning(kModule, "decode failed: out of memory for {}x{}", width, height);
    return std::nullopt;
  }
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = decoded.pixels.data() + y * header.rowBytes;
  if (!ReadImage(handle.png(), rows.data())) {
    Log::Warning(kModule, "decode failed: {}", sink.text);
    return std::nullopt;
  }
  ReadEnd(handle.png());
  return decoded;
}

}  // namespace tarnel
