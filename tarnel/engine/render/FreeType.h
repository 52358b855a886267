#pragma once

// Owners of FreeType handles, for the font code only (FreeType is a private dependency of the
// engine: include this from .cpp files of engine/render, never from a public header).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <memory>

namespace tarnel {

// One FT_Library. Faces hold a shared_ptr to it, so it outlives every face opened from it.
class FreeTypeLibrary {
 public:
  // nullptr (after a log line) when FreeType cannot start.
  static std::shared_ptr<FreeTypeLibrary> Create();

  ~FreeTypeLibrary() { FT_Done_FreeType(m_library); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  FT_Library get() const { return m_library; }

 private:
  explicit FreeTypeLibrary(FT_Library library) : m_library(library) {}
  FT_Library m_library;
};

// One FT_Face, move-only.
class FreeTypeFace {
 public:
  FreeTypeFace() = default;
  // An empty owner (after a log line) when the file cannot be opened as a font.
  static FreeTypeFace Open(std::shared_ptr<FreeTypeLibrary> library,
                           const std::filesystem::path& path, int faceIndex);

  ~FreeTypeFace() { Reset(); }
  FreeTypeFace(FreeTypeFace&& other) noexcept
      : m_library(std::move(other.m_library)), m_face(other.m_face) {
    other.m_face = nullptr;
  }
  FreeTypeFace& operator=(FreeTypeFace&& other) noexcept {
    if (this != &other) {
      Reset();
      m_library = std::move(other.m_library);
      m_face = other.m_face;
      other.m_face = nullptr;
    }
    return *this;
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  explicit operator bool() const { return m_face != nullptr; }
  FT_Face get() const { return m_face; }

 private:
  void Reset() {
    if (m_face) FT_Done_Face(m_face);
    m_face = nullptr;
    m_library.reset();
  }

  std::shared_ptr<FreeTypeLibrary> m_library;
  FT_Face m_face = nullptr;
};

}  // namespace tarnel
