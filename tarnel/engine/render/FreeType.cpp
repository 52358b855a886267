/*
 * Starts FreeType and opens outline fonts, reporting failure through the log and an empty result.
 * Open accepts the null that a failed Create returns, so testing the face afterwards covers both
 * steps.
 */
#include <tarnel/engine/render/FreeType.h>

#include <tarnel/base/Log.h>

namespace tarnel {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Create() {
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library); error != 0) {
    Log::Error("Font", "FreeType failed to start (error {}); text will not be drawn", error);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<FreeTypeLibrary>(new FreeTypeLibrary(library));
}

FreeTypeFace FreeTypeFace::Open(std::shared_ptr<FreeTypeLibrary> library,
                                const std::filesystem::path& path, int faceIndex) {
  FreeTypeFace face;
  if (!library) {
    Log::Error("Font", "cannot open font \"{}\": FreeType is not running", path.string());
    return face;
  }
  FT_Face handle = nullptr;
  if (const FT_Error error = FT_New_Face(library->get(), path.c_str(), faceIndex, &handle);
      error != 0) {
    Log::Error("Font", "cannot open font \"{}\" (FreeType error {})", path.string(), error);
    return face;
  }
  if (!FT_IS_SCALABLE(handle)) {
    Log::Error("Font", "font \"{}\" has no outlines; it is not used", path.string());
    // The handle is not yet in face, whose destructor would otherwise close it, so this early
    // return must release it by hand.
    FT_Done_Face(handle);
    return face;
  }
  face.m_library = std::move(library);
  face.m_face = handle;
  return face;
}

}  // namespace tarnel
