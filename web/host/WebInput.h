#pragma once

#include <functional>

namespace tarnel {
class Engine;
}

namespace tarnel::web {

// The page's pointer, touches and keys into the engine, as the window host feeds SDL's: the
// mouse's left button and the first finger down are the pointer, keys go to the input
// service with what they type, Escape is the device's back key (the page turns the browser's
// back gesture into one), F12 asks for a screenshot. Positions are scaled from the canvas's
// size on the page to the engine's screen. Registered on the page for as long as it lives.
class WebInput {
 public:
  WebInput(Engine& engine, std::function<void()> capture);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The scene's screen capture listens to the C key: down now, up after the next frame.
  void PressCaptureKey();
  // After each frame: lets go of a capture key pressed before it.
  void AfterFrame();

  // The handlers, called by the page's event callbacks.
  enum class Press { Down, Move, Up };
  void Pointer(Press press, double cssX, double cssY);
  bool Key(const char* code, const char* key, bool down, bool repeat, bool modified);
  void Wheel(double cssX, double cssY, double deltaY);
  void LostFocus();
  int& finger() { return m_finger; }
  bool mouseHeld = false;

 private:
  Engine& m_engine;
  std::function<void()> m_capture;
  bool m_releaseCapture = false;
  int m_finger = -1;
};

}  // namespace tarnel::web
