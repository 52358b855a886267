#include <tarnel/game/Loc/Export/txt/TXTFile.h>

#include <string>

#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>

namespace g::txt {

namespace {

uint32_t ReadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void WriteBigEndian(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

uint32_t SignExtend(int8_t mask) {
  return static_cast<uint32_t>(static_cast<int32_t>(mask));
}

// Offset of the modification time in a gzip header.
constexpr size_t kGzipTimeOffset = 4;

}  // namespace

void TXTFile::Scramble(std::span<uint8_t> payload, int8_t maskA, int8_t maskB) {
  if (payload.size() < 4)
    throw GTXTOutOfRange("text table payload too short for its scramble: " +
                         std::to_string(payload.size()) + " byte(s), at least 4 needed");
  size_t last = payload.size() - 4;
  uint32_t head = ReadBigEndian(payload.data());
  uint32_t tail = ReadBigEndian(payload.data() + last);
  WriteBigEndian(payload.data(), head ^ SignExtend(maskA));
  WriteBigEndian(payload.data() + last, tail ^ SignExtend(maskB));
}

std::vector<uint8_t> TXTFile::Pack(std::span<const uint8_t> text, int8_t maskA, int8_t maskB) {
  std::vector<uint8_t> gzip = utils::GCompressUtil::Compress(text);
  for (size_t i = 0; i < 4; ++i) gzip[kGzipTimeOffset + i] = 0;  // 0: no time stamp (RFC 1952)
  std::vector<uint8_t> file;
  file.reserve(gzip.size() + 2);
  file.push_back(static_cast<uint8_t>(maskA));
  file.push_back(static_cast<uint8_t>(maskB));
  file.insert(file.end(), gzip.begin(), gzip.end());
  Scramble(std::span<uint8_t>(file).subspan(2), maskA, maskB);
  return file;
}

std::vector<uint8_t> TXTFile::Unpack(std::span<const uint8_t> fileData) {
  if (fileData.size() < 2)
    throw GTXTOutOfRange("text table too short: " + std::to_string(fileData.size()) +
                         " byte(s), but two mask bytes and a gzip member are needed");
  auto maskA = static_cast<int8_t>(fileData[0]);
  auto maskB = static_cast<int8_t>(fileData[1]);
  std::vector<uint8_t> payload(fileData.begin() + 2, fileData.end());
  Scramble(payload, maskA, maskB);
  return utils::GCompressUtil::DecompressBytes(payload, kMaxTextBytes);
}

}  // namespace g::txt
