// Fuzzes the reference server's HTTP request reading: RequestParser on the input as a stream
// of pipelined requests, read once whole and once in pieces of the sizes the first byte picks
// (as a slow or dripping client sends them), then the Range header of each complete request
// through ParseByteRange. Both readings must see the same requests with the same outcome (a
// malformed request whose header has not ended may be refused at once or only once more
// bytes arrive, so where the input stops mid-request one reading may end with a refusal the
// other has yet to reach), no read may take more bytes than it was given, a refusal must carry
// one of the statuses the server answers with, and a range must lie inside the file it was
// parsed for.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <tarnel/server/http/ByteRange.h>
#include <tarnel/server/http/RequestParser.h>

namespace {

using namespace tarnel::server::http;

// Broken invariants abort, so that libFuzzer keeps the input, after naming their line.
void Require(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken at line %d\n", line);
  std::abort();
}

// Small limits, so that the fuzzer reaches each of them with short inputs.
RequestLimits Limits() {
  RequestLimits limits;
  limits.maxTargetBytes = 96;
  limits.maxHeaderBytes = 512;
  limits.maxHeaderCount = 8;
  limits.maxBodyBytes = 64;
  return limits;
}

struct Outcome {
  RequestParser::State state;
  int status = 0;
  HttpRequest request;
};

// Which fault a refusal names first may depend on how much had arrived (a malformed line or
// the header limit), so refusals compare by their place only.
bool Same(const Outcome& a, const Outcome& b) {
  if (a.state != b.state) return false;
  if (a.state != RequestParser::State::Complete) return true;
  const HttpRequest& x = a.request;
  const HttpRequest& y = b.request;
  return x.method == y.method && x.target == y.target && x.path == y.path && x.query == y.query &&
         x.version == y.version && x.keepAlive == y.keepAlive && x.range == y.range;
}

void CheckRequest(const HttpRequest& request, const RequestLimits& limits) {
  Require(!request.method.empty());
  Require(request.version == 10 || request.version == 11);
  Require(!request.target.empty() && request.target.front() == '/');
  Require(request.target.size() <= limits.maxTargetBytes);
  for (uint64_t size : {uint64_t{0}, uint64_t{1}, uint64_t{100}, uint64_t{1} << 40}) {
    if (!request.range) break;
    const ByteRange range = ParseByteRange(*request.range, size);
    if (range.kind == ByteRange::Kind::Part)
      Require(range.first <= range.last && range.last < size);
    if (size == 0) Require(range.kind != ByteRange::Kind::Part);
  }
}

// Reads `bytes` as a connection does: each request until it is complete or refused (a refusal
// ends the connection), the unused rest kept for the next. `piece` 0 hands over everything at
// once; otherwise bytes arrive `piece` at a time.
std::vector<Outcome> ReadAll(std::string_view bytes, size_t piece) {
  const RequestLimits limits = Limits();
  RequestParser parser(limits);
  std::vector<Outcome> outcomes;
  std::string pending;
  size_t arrived = 0;
  while (true) {
    if (arrived < bytes.size()) {
      const size_t take = piece == 0 ? bytes.size() - arrived : piece;
      pending.append(bytes.substr(arrived, take));
      arrived += std::min(take, bytes.size() - arrived);
    }
    const size_t used = parser.Feed(pending);
    Require(used <= pending.size());
    pending.erase(0, used);
    const RequestParser::State state = parser.GetState();
    if (state == RequestParser::State::NeedMore) {
      // Everything has arrived and the request is still unfinished: the client went quiet.
      if (arrived == bytes.size()) break;
      continue;
    }
    Outcome outcome{state, 0, {}};
    if (state == RequestParser::State::Refused) {
      outcome.status = parser.RefusalStatus();
      const int status = outcome.status;
      Require(status == 400 || status == 413 || status == 414 || status == 431 || status == 505);
      outcomes.push_back(std::move(outcome));
      break;
    }
    Require(parser.HeaderComplete());
    outcome.request = parser.Take();
    CheckRequest(outcome.request, limits);
    outcomes.push_back(std::move(outcome));
    parser.Reset();
    if (pending.empty() && arrived == bytes.size()) break;
  }
  return outcomes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<Outcome> whole = ReadAll(bytes, 0);
  const std::vector<Outcome> pieces = ReadAll(bytes, piece);
  const size_t common = std::min(whole.size(), pieces.size());
  for (size_t i = 0; i < common; ++i) Require(Same(whole[i], pieces[i]));
  const std::vector<Outcome>& longer = whole.size() > pieces.size() ? whole : pieces;
  Require(longer.size() - common <= 1);
  if (longer.size() > common) Require(longer.back().state == RequestParser::State::Refused);
  return 0;
}
