/*
 * Drives WebRequest end to end against local peers: a loopback HTTP server for ordinary replies
 * and a HostilePeer for silence, resets and oversized responses. The fixture owns a headless
 * engine, and a test typically creates a request, sends it through Fetch and then reads its error,
 * text and response code. The WebRequests service supplies the caps, the timeout and the count of
 * active transfers. Later tests cut a transfer short through its routine, its owner, Dispose or
 * the end of the engine, and check that the peer sees the connection close.
 */
#include <tarnel/engine/services/WebRequest.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/render/Png.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/services/WebRequests.h>
#include "tests/engine/services/WebRequestTestPeer.h"
#include "tests/support/CaseName.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

using test::HostilePeer;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// An empty component that exists to own routines, so that a test can stop, deactivate or destroy
// the owner under a running request.
class Owner : public Component {};

using Reply = test::LoopbackHttpServer::Reply;
using Request = test::LoopbackHttpServer::Request;

// Transfers move only while frames are stepped, but they run on real time: every wait here
// steps frames until its condition holds or a wall-clock limit passes.
class WebRequestTest : public ::testing::Test {
 protected:
  // The handler runs after this call has returned, so it holds its own copies of the body and
  // type.
  static test::LoopbackHttpServer::Handler Text(std::string body, std::string type) {
    return [body = std::move(body), type = std::move(type)](const Request&) {
      return Reply{.contentType = type, .body = body};
    };
  }
  static test::LoopbackHttpServer::Handler Redirect(std::string location) {
    return [location = std::move(location)](const Request&) {
      return Reply{.status = 302, .location = location};
    };
  }
  // Holds each byte value once, 0 to 255, so a body cut at a zero byte or converted as text would
  // show.
  static std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
  }
  // Six RGBA pixels, 3 wide and 2 high, hence 3 * 2 * 4 = 24 bytes. The second pixel, 0, 255, 0,
  // 128, is the one the decoding test reads back at (1, 0).
  static std::string SmallPng() {
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                              9,   9, 9, 255, 1, 2,   3, 4,   5, 6, 7,   8};
    const auto png = EncodePng(pixels, 3, 2, 4);
    return std::string(png.begin(), png.end());
  }
  // Reflects what the server received. Accepts is a count, so a header sent twice shows up even
  // when its value looks right, and a header that never arrived leaves an empty field.
  static Reply EchoHeaders(const Request& request) {
    return {.body = "Content-Type=" + request.Header("Content-Type") +
                    ";Accept=" + request.Header("Accept") +
                    ";Accepts=" + std::to_string(request.HeaderCount("Accept")) +
                    ";X-Injected=" + request.Header("X-Injected")};
  }

  std::string Url(const std::string& path) const { return m_http.Url(path); }

  // Returns true as soon as done() holds, or false once wallSeconds have passed. The condition is
  // tested before the clock, so one that already holds costs no frame. With no transfer active
  // there is nothing to wait on, as when a test waits for clientHungUp(), and the short sleep
  // keeps the loop from spinning.
  bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (web.activeCount() > 0)
        web.WaitForActivity(10);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      host.Step();
    }
    return true;
  }

  // Sends `request` outside any routine and steps until it is done.
  WebRequest& Fetch(WebRequest& request) {
    // Running out of time is a non-fatal failure that names the address, so the caller's own
    // checks still run and can show the request's error.
    request.Send();
    EXPECT_TRUE(Pump([&] { return request.isDone(); })) << request.url();
    return request;
  }

  // First, so that it goes last: curl keeps its connections open until the engine goes.
  test::LoopbackHttpServer m_http{{
      {"/text", Text("hello w\xc3\xb6rld", "text/plain; charset=utf-8")},
      {"/bytes", Text(AllBytes(), "application/octet-stream")},
      {"/headers", EchoHeaders},
      {"/fail", [](const Request&) { return Reply{.status = 500, .body = "broken"}; }},
      {"/moved", Redirect("/text")},
      {"/to-file", Redirect("file:///etc/hostname")},
      {"/png", Text(SmallPng(), "image/png")},
  }};
  test::TempDir temp{"tarnel-web"};
  // Members are built in declaration order: the host needs temp's path, and web, object and owner
  // below are all taken from the host's engine. Keep this order.
  HeadlessHost host{EngineOptions{.dataFolder = temp.Path() / "data"}};
  WebRequests& web = host.engine().Service<WebRequests>();
  SceneObject* object = host.engine().CreateSceneObject("owner");
  Owner* owner = object->AddComponent<Owner>();
};

TEST_F(WebRequestTest, ARoutineAwaitsTheTextAndResumesInTheFrameItArrives) {
  struct Result {
    bool done = false;
    std::string text, error;
    long code = -1;
    uint64_t frame = 0;
  } result;
  // The frame in which the transfer ended, seen right after the service's frame hook.
  uint64_t doneFrame = 0;
  // Points at the request inside the coroutine, where the hook can look at it. The routine clears
  // the pointer before that local dies, or the hook would follow a dangling pointer in the next
  // frame.
  WebRequest* watched = nullptr;
  host.engine().AddFrameHook(FramePhase::BeginFrame, [&] {
    // Zero stands for not seen yet, so later frames do not overwrite the first one.
    if (!doneFrame && watched && watched->isDone()) doneFrame = Time::frameCount();
  });
  auto routine = [&]() -> Routine {
    auto request = WebRequest::Get(Url("/text"));
    watched = &request;
    co_await request.Send();
    result = {true, request.text(), request.error(), request.responseCode(), Time::frameCount()};
    watched = nullptr;
  };
  owner->StartRoutine(routine());
  ASSERT_TRUE(Pump([&] { return result.done; }));
  // The hook must have seen the end, since two frame numbers left at 0 would compare equal below.
  EXPECT_NE(doneFrame, 0u);
  EXPECT_EQ(result.text, "hello w\xc3\xb6rld");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.code, 200);
  EXPECT_EQ(result.frame, doneFrame);
  EXPECT_EQ(web.activeCount(), 0u);
}

TEST_F(WebRequestTest, BytesArriveUnchanged) {
  auto request = WebRequest::Get(Url("/bytes"));
  Fetch(request);
  ASSERT_EQ(request.error(), "");
  // Fatal on a mismatch, because the loop below indexes 256 bytes.
  ASSERT_EQ(request.data().size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(request.data()[i], i);
}

TEST_F(WebRequestTest, RequestHeadersAreSentAndALineBreakCannotAddOne) {
  LogCapture log;
  auto request = WebRequest::Get(Url("/headers"));
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("accept", "text/plain");
  request.SetRequestHeader("Accept", "application/json");  // replaces, whatever the case
  // The line break in this value would begin a second header line, and the name in the next call
  // holds a space. Both are refused, which makes the count of 2 below, while the request still
  // goes out with its other headers.
  request.SetRequestHeader("X-Evil", "a\r\nX-Injected: 1");
  request.SetRequestHeader("Bad Name", "x");
  Fetch(request);
  EXPECT_EQ(request.text(),
            "Content-Type=application/json;Accept=application/json;Accepts=1;X-Injected=");
  EXPECT_EQ(log.Count("refused"), 2u);
  // The transfer is over by now, so this header can no longer reach the server; the log tells the
  // caller.
  request.SetRequestHeader("Late", "x");
  EXPECT_TRUE(log.Contains("already sent"));
}

TEST_F(WebRequestTest, AnHttpErrorIsItsStatusLineAndTheBodyStaysReadable) {
  // The fixture's table has no entry for this path, which is what yields the 404.
  auto missing = WebRequest::Get(Url("/missing"));
  Fetch(missing);
  EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing.responseCode(), 404);

  auto failing = WebRequest::Get(Url("/fail"));
  Fetch(failing);
  EXPECT_EQ(failing.error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(failing.responseCode(), 500);
  EXPECT_EQ(failing.text(), "broken");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnTheWebOnly) {
  auto moved = WebRequest::Get(Url("/moved"));
  Fetch(moved);
  EXPECT_EQ(moved.error(), "");
  EXPECT_EQ(moved.text(), "hello w\xc3\xb6rld");

  // The server does answer, with a 302 whose target is a file address. The failure has to come
  // from following it, and no text may be left behind.
  auto toFile = WebRequest::Get(Url("/to-file"));
  Fetch(toFile);
  EXPECT_THAT(toFile.error(), Not(IsEmpty()));
  EXPECT_THAT(toFile.text(), IsEmpty());
}

TEST_F(WebRequestTest, UrlsThatCannotBeFetchedEndInAnError) {
  // Even an empty or malformed address goes through Send and reaches isDone, so code that waits
  // for the request is not left hanging.
  for (const std::string& url :
       {std::string(), std::string("not a url"), std::string("ftp://127.0.0.1:1/file"),
        std::string("gopher://127.0.0.1:1/")}) {
    auto request = WebRequest::Get(url);
    Fetch(request);
    EXPECT_THAT(request.error(), Not(IsEmpty())) << url;
  }
}

// An address may come from downloaded data: Get never reads a local file, whatever the
// spelling, and a redirect cannot lead to one either (the /to-file case above).
TEST_F(WebRequestTest, GetFetchesFromTheWebOnly) {
  // The file exists and has content, so an empty text means that it was not read rather than that
  // it was absent.
  const auto path = temp.Path() / "secret.txt";
  { std::ofstream(path, std::ios::binary) << "local"; }
  // The path is absolute, so the first spelling has three slashes after the colon and the second
  // has four. The others vary the case of the scheme, the target and the host.
  for (const std::string& url :
       {"file://" + path.string(), "file:///" + path.string(), "FILE://" + path.string(),
        std::string("file:///etc/passwd"), "file://localhost" + path.string()}) {
    auto request = WebRequest::Get(url);
    Fetch(request);
    EXPECT_EQ(request.error(), "only http and https addresses are fetched, not " + url);
    EXPECT_THAT(request.text(), IsEmpty()) << url;
  }
}

// The program's own files: only a regular file is read; anything else fails at once, without
// being opened, so a pipe with no writer never holds up the frame.
TEST_F(WebRequestTest, GetLocalFileReadsOnlyRegularFiles) {
  const auto file = temp.Path() / "file.json";
  { std::ofstream(file, std::ios::binary) << "[{\"title_en\":\"x\"}]"; }
  const auto pipe = temp.Path() / "pipe";
  // Nothing opens this pipe for writing, so a blocking open for reading would hang the test rather
  // than fail it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto link = temp.Path() / "link";
  std::filesystem::create_symlink(file, link);
  const auto linkToPipe = temp.Path() / "link-to-pipe";
  // A link is refused for being a link, whatever it leads to: the one to the regular file and this
  // one expect the same message.
  std::filesystem::create_symlink(pipe, linkToPipe);
  struct Case {
    std::string url, text, error;
  };
  const Case cases[] = {
      {"file://" + file.string(), "[{\"title_en\":\"x\"}]", ""},
      // The "file:///" + absolute path form the game builds.
      {"file:///" + file.string(), "[{\"title_en\":\"x\"}]", ""},
      {"file://" + file.string() + ".missing", "", "Couldn't open file: "},
      {"file://" + temp.Path().string(), "", "is a folder, not a regular file"},
      {"file://" + pipe.string(), "", "is a pipe, not a regular file"},
      {"file://" + link.string(), "", "is a symbolic link, not a regular file"},
      {"file://" + linkToPipe.string(), "", "is a symbolic link, not a regular file"},
      {"file:///dev/zero", "", "is a device, not a regular file"},
      {"file:relative.json", "", "not a file:// address of an absolute path"},
      {"http://127.0.0.1:1/", "", "not a file:// address of an absolute path"},
  };
  for (const Case& c : cases) {
    auto request = WebRequest::GetLocalFile(c.url);
    // Sent without Fetch, whose frame stepping would hide a read that finished late.
    request.Send();
    // Read as it is sent: done at once, in this frame.
    EXPECT_TRUE(request.isDone()) << c.url;
    // Every text contains the empty text, so HasSubstr would accept any error here; a row that
    // expects success needs the exact comparison.
    if (c.error.empty())
      EXPECT_EQ(request.error(), "") << c.url;
    else
      EXPECT_THAT(request.error(), HasSubstr(c.error)) << c.url;
    EXPECT_EQ(request.text(), c.text) << c.url;
    // No HTTP exchange takes place, so the code is 0 for success and failure alike.
    EXPECT_EQ(request.responseCode(), 0) << c.url;
  }
}

TEST_F(WebRequestTest, ARefusedConnectionIsAnError) {
  test::RefusingPort port;
  auto request = WebRequest::Get(port.url());
  Fetch(request);
  EXPECT_THAT(request.error(), HasSubstr("Connection refused"));
  // No status line ever arrived, so there is no HTTP code to report.
  EXPECT_EQ(request.responseCode(), 0);
}

TEST_F(WebRequestTest, APeerThatNeverAnswersTimesOut) {
  // Set before the request is made, and short enough that the test waits 300 ms for the silent
  // peer.
  web.settings().totalTimeoutMs = 300;
  HostilePeer peer(HostilePeer::Behaviour::Silent);
  auto request = WebRequest::Get(peer.url());
  const auto start = std::chrono::steady_clock::now();
  Fetch(request);
  EXPECT_THAT(request.error(), HasSubstr("timed out after"));
  // Half of Pump's limit of 10 seconds, so the request's own timeout ended the wait and not the
  // helper's.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The error alone does not show that the connection was let go; the peer seeing it close does.
  EXPECT_TRUE(Pump([&] { return peer.clientHungUp(); }, 5));
}

TEST_F(WebRequestTest, AResetConnectionIsAnError) {
  HostilePeer peer(HostilePeer::Behaviour::Reset);
  auto request = WebRequest::Get(peer.url());
  Fetch(request);
  EXPECT_THAT(request.error(), HasSubstr("Connection reset by peer"));
  EXPECT_THAT(request.text(), IsEmpty());
}

TEST_F(WebRequestTest, ResponsesBeyondTheCapsAreErrors) {
  web.settings().maxResponseBytes = 65536;
  web.settings().maxHeaderBytes = 4096;
  struct Case {
    HostilePeer::Behaviour behaviour;
    size_t bytes;
    std::string error;
  };
  const std::string tooLarge = "response larger than 65536 bytes";
  const std::string tooLong = "response headers larger than 4096 bytes";
  // Both caps are inclusive: 65536 bytes of body pass and 65537 fail, 4096 bytes of headers pass
  // and 4097 fail. The far larger and endless cases must end in the same errors.
  for (const Case& c : {Case{HostilePeer::Behaviour::BodyUntilClose, 65536, ""},
                        Case{HostilePeer::Behaviour::BodyUntilClose, 65537, tooLarge},
                        Case{HostilePeer::Behaviour::BodyUntilClose, 8 << 20, tooLarge},
                        Case{HostilePeer::Behaviour::HugeLength, 10 << 20, tooLarge},
                        Case{HostilePeer::Behaviour::HeaderOfSize, 4096, ""},
                        Case{HostilePeer::Behaviour::HeaderOfSize, 4097, tooLong},
                        Case{HostilePeer::Behaviour::EndlessHeaders, 0, tooLong}}) {
    HostilePeer peer(c.behaviour, c.bytes);
    auto request = WebRequest::Get(peer.url());
    Fetch(request);
    EXPECT_EQ(request.error(), c.error) << c.bytes;
    const bool body = c.behaviour == HostilePeer::Behaviour::BodyUntilClose;
    // A response over the cap leaves no partial text, and the header cases carry no body, so both
    // expect 0.
    EXPECT_EQ(request.text().size(), c.error.empty() && body ? c.bytes : 0u);
  }
}

// A reader of the beginning: the cap at its value and one past, a length announced beyond the
// response cap, and a beginning that is no shorter than the response cap (the cap rules).
TEST_F(WebRequestTest, ReadAtMostKeepsTheBeginningAndEndsTheTransferThere) {
  web.settings().maxResponseBytes = 65536;
  struct Case {
    HostilePeer::Behaviour behaviour;
    size_t bytes, keep, kept;
    bool truncated;
    std::string error;
  };
  using B = HostilePeer::Behaviour;
  // With keep below the response cap, the read stops at keep without an error: of 1001 bytes 1000
  // are kept and truncated is set, while exactly 1000 leave it false. With keep equal to the cap,
  // the cap rule applies instead, so 65537 bytes give the error, no text and truncated false.
  for (const Case& c :
       {Case{B::BodyUntilClose, 1000, 1000, 1000, false, ""},
        Case{B::BodyUntilClose, 1001, 1000, 1000, true, ""},
        Case{B::BodyUntilClose, 999, 1000, 999, false, ""},
        Case{B::BodyUntilClose, 8 << 20, 1000, 1000, true, ""},
        Case{B::HugeLength, 10 << 20, 1000, 1000, true, ""},
        Case{B::BodyUntilClose, 65536, 65536, 65536, false, ""},
        Case{B::BodyUntilClose, 65537, 65536, 0, false, "response larger than 65536 bytes"}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, keeping " + std::to_string(c.keep));
    HostilePeer peer(c.behaviour, c.bytes);
    auto request = WebRequest::Get(peer.url());
    request.ReadAtMost(c.keep);
    Fetch(request);
    EXPECT_EQ(request.error(), c.error);
    EXPECT_EQ(request.text().size(), c.kept);
    EXPECT_EQ(request.truncated(), c.truncated);
  }
}

// A local file at the response cap and one past it.
TEST_F(WebRequestTest, LocalFilesBeyondTheCapAreErrors) {
  web.settings().maxResponseBytes = 4096;
  for (const size_t size : {size_t{4096}, size_t{4097}}) {
    const auto path = temp.Path() / ("file-" + std::to_string(size));
    { std::ofstream(path, std::ios::binary) << std::string(size, 'f'); }
    auto request = WebRequest::GetLocalFile("file://" + path.string());
    Fetch(request);
    if (size == 4096) {
      EXPECT_EQ(request.error(), "");
      EXPECT_EQ(request.text().size(), 4096u);
    } else {
      // One byte too many yields no text at all, not the first 4096 bytes.
      EXPECT_THAT(request.error(), HasSubstr("is larger than 4096 bytes"));
      EXPECT_THAT(request.text(), IsEmpty());
    }
  }
}

// Ways to cut short a request in flight. The first three act on the routine or its owner; Dispose
// ends the request alone, so its routine carries on.
enum class Ending { StopRoutine, DeactivateOwner, DestroyOwner, Dispose };

// Takes the server, engine and owner from the fixture and adds the ending as a parameter, so each
// ending runs as a test of its own.
class WebRequestCancel : public WebRequestTest, public ::testing::WithParamInterface<Ending> {};

// The transfer dies with whatever ends its routine: the peer sees the connection close, and
// nothing is delivered afterwards.
TEST_P(WebRequestCancel, EndingTheRequestInFlightClosesTheConnection) {
  HostilePeer peer(HostilePeer::Behaviour::Silent);
  bool resumed = false;
  // Gives the Dispose case access to the routine's local. Only that case follows the pointer, and
  // the routine is still suspended then, so the request exists; after the other endings it may
  // dangle.
  WebRequest* live = nullptr;
  auto routine = [&]() -> Routine {
    auto request = WebRequest::Get(peer.url());
    live = &request;
    co_await request.Send();
    resumed = true;
    live = nullptr;
  };
  owner->StartRoutine(routine());
  // Waits until the peer has the request, so that the ending meets an open connection and not one
  // still being set up.
  ASSERT_TRUE(Pump([&] { return peer.requestSeen(); }));
  ASSERT_EQ(web.activeCount(), 1u);

  switch (GetParam()) {
    case Ending::StopRoutine:
      owner->StopAllRoutines();
      break;
    case Ending::DeactivateOwner:
      object->SetActive(false);
      break;
    case Ending::DestroyOwner:
      host.engine().Destroy(object);
      // Only this ending gets a frame before the checks below; the others must release the
      // transfer without one.
      host.Step();
      break;
    case Ending::Dispose:
      live->Dispose();
      break;
  }
  EXPECT_EQ(web.activeCount(), 0u);  // released at once, not at the next frame
  EXPECT_TRUE(Pump([&] { return peer.clientHungUp(); }, 5));
  // These frames give a late delivery the chance to show itself by setting resumed, and give the
  // disposed request's routine time to resume.
  host.StepFrames(5);
  EXPECT_EQ(web.activeCount(), 0u);
  // A disposed request ends its wait with an error; the others never resume.
  EXPECT_EQ(resumed, GetParam() == Ending::Dispose);
}

INSTANTIATE_TEST_SUITE_P(Ways, WebRequestCancel,
                         ::testing::Values(Ending::StopRoutine, Ending::DeactivateOwner,
                                           Ending::DestroyOwner, Ending::Dispose),
                         [](const ::testing::TestParamInfo<Ending>& info) -> std::string {
                           // Names each test after its ending, where gtest would otherwise append
                           // an index.
                           switch (info.param) {
                             case Ending::StopRoutine:
                               return "StopRoutine";
                             case Ending::DeactivateOwner:
                               return "DeactivateOwner";
                             case Ending::DestroyOwner:
                               return "DestroyOwner";
                             case Ending::Dispose:
                               return "Dispose";
                           }
                           // The switch has no default, so compilers that warn about unhandled
                           // enum values can point here when an Ending is added. The return covers
                           // values outside the enum.
                           return "Unknown";
                         });

TEST_F(WebRequestTest, APngBodyArrivesAsBytesThatDecodeToATexture) {
  auto request = WebRequest::Get(Url("/png"));
  Fetch(request);
  const tarnel::Result<Texture2D> texture = Texture2D::FromPng(request.data());
  ASSERT_TRUE(texture) << texture.error().message;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // The alpha of 128 shows that colour and alpha stay separate: a premultiplied green would read
  // 128 instead of 255.
  EXPECT_EQ(texture->GetPixel32(1, 0), (Color32{0, 255, 0, 128}));

  // This body arrives without trouble but is not a picture, so the failure is reported by the
  // decoder's Result and not by the request.
  auto text = WebRequest::Get(Url("/text"));
  Fetch(text);
  const tarnel::Result<Texture2D> notPicture = Texture2D::FromPng(text.data());
  ASSERT_FALSE(notPicture);
  EXPECT_NE(notPicture.error().message.find("are not a usable PNG"), std::string::npos);
}

// Stands apart from the fixture, whose engine outlives the test body. Here the engine must go
// while the request is still in flight.
TEST(WebRequestLifetime, AnEngineThatGoesFirstEndsItsTransfers) {
  HostilePeer peer(HostilePeer::Behaviour::Silent);
  // Declared outside the block so that it outlives the engine. The folder below must outlast the
  // host too, which uses it as its data folder.
  WebRequest request;
  const test::TempDir temp("tarnel-web");
  {
    HeadlessHost host(EngineOptions{.dataFolder = temp.Path()});
    request = WebRequest::Get(peer.url());
    request.Send();
    // Pump belongs to the fixture, so the same kind of wait is written out here.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!peer.requestSeen() && std::chrono::steady_clock::now() < end) {
      host.engine().Service<WebRequests>().WaitForActivity(10);
      host.Step();
    }
    ASSERT_TRUE(peer.requestSeen());
  }
  // Leaving the block destroyed the engine with the transfer still unanswered. No further frame
  // can finish the request, so the engine's end has to mark it done.
  EXPECT_TRUE(request.isDone());
  EXPECT_EQ(request.error(), "Request aborted");
  // There is no engine left to step, so this wait only sleeps until the peer notices the close.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!peer.clientHungUp() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(peer.clientHungUp());
}

}  // namespace
}  // namespace tarnel
