// Resource fields (sprites, fonts, materials) named by path: loaded through the engine's
// resource cache by the kinds' own loaders, shared per path, and refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Engine.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/render/Font.h>
#include <tarnel/engine/render/Texture2D.h>
#include <tarnel/engine/ui/Material.h>
#include <tarnel/engine/ui/Sprite.h>
#include "tests/support/TempDir.h"

namespace tarnel::resourcetest {

struct Skin : Component {
  std::shared_ptr<Sprite> icon;
  std::shared_ptr<Font> font;
  std::shared_ptr<Material> material;
};
TARNEL_COMPONENT(Skin, Component);
TARNEL_FIELDS(Skin, icon, font, material);

namespace {

namespace fs = std::filesystem;

// Each test of the fixture needs the font at this path: SetUp copies it, and copy_file throws when
// the source is absent.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ResourceFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Texture2D picture(2, 1, TextureFormat::RGBA32);
    // One texel gets a colour that can be recognised after loading, which proves that the pixels
    // came from this file.
    picture.SetPixel32(1, 0, {10, 20, 30, 255});
    Write("ui/icon.png", picture.EncodePng());
    Write("ui/broken.png", std::string("not a picture"));
    Write("ui/skin.json",
          std::string(R"({"name": "skin", "color": [1, 0.5, 0, 1], "texture": "ui/icon",)"
                      R"( "font": "fonts/sans"})"));
    // Two numbers where a colour takes four.
    Write("ui/badcolor.json", std::string(R"({"color": [1, 2]})"));
    Write("ui/badtexture.json", std::string(R"({"texture": "ui/broken"})"));
    // The same name as a picture and as a material: one kind must not be handed the other.
    Write("both/x.png", picture.EncodePng());
    fs::create_directories(m_assets / "fonts");
    fs::copy_file(kFont, m_assets / "fonts" / "sans.ttf");
  }

  // A template, so that encoded pictures and plain strings both fit: it needs data() and size().
  // Writing to an existing path replaces the file, which a later test uses to repair a broken
  // picture.
  template <typename Bytes>
  void Write(const std::string& path, const Bytes& bytes) {
    fs::create_directories((m_assets / path).parent_path());
    std::ofstream(m_assets / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // Sets one field of `skin` from a path, giving the error text ("" on success).
  static std::string Set(Skin& skin, std::string_view field, std::string path) {
    // A misspelt field gives an error text too, so a test that expects success cannot pass by
    // accident.
    const reflect::Field* found = reflect::ClassOf<Skin>().FindField(field);
    if (!found) return "no field";
    std::string error;
    return found->Set(&skin, reflect::Value(std::move(path)), error) ? std::string() : error;
  }

  // The order of these members matters. The asset folder is derived from the temporary one, and
  // destruction runs backwards, so the engine goes before the folder it reads from.
  test::TempDir m_temp{"tarnel-resource-fields"};
  fs::path m_assets = m_temp.Path() / "assets";
  std::unique_ptr<Engine> m_engine;
  // Makes the engine on first use. Resources load only while one runs, so a test calls this before
  // it sets a field, even when it ignores the result.
  Engine& engine() {
    if (!m_engine)
      m_engine = std::make_unique<Engine>(
          EngineOptions{.dataFolder = m_temp.Path() / "data", .assetsFolder = m_assets});
    return *m_engine;
  }
};

TEST_F(ResourceFieldTest, OnePathGivesOneSharedObjectThatKnowsItsPath) {
  engine();
  Skin first, second;
  ASSERT_EQ(Set(first, "icon", "ui/icon"), "");
  ASSERT_EQ(Set(second, "icon", "ui/icon"), "");
  ASSERT_TRUE(first.icon);
  // This compares the pointers: the second load must hand out the first one's object, not an equal
  // copy.
  EXPECT_EQ(first.icon, second.icon);
  EXPECT_EQ(first.icon->width(), 2);
  EXPECT_EQ(first.icon->texture->GetPixel32(1, 0), (Color32{10, 20, 30, 255}));
  const reflect::Field* icon = reflect::ClassOf<Skin>().FindField("icon");
  // As gives a pointer that is null when the value is no string; the question mark then fails the
  // comparison without a null being read.
  EXPECT_EQ(icon->Get(&first).As<std::string>() ? *icon->Get(&first).As<std::string>() : "?",
            "ui/icon");

  // A sprite made in code has no path.
  first.icon = Sprite::Create(std::make_shared<Texture2D>(1, 1));
  EXPECT_EQ(*icon->Get(&first).As<std::string>(), "");
}

TEST_F(ResourceFieldTest, AMaterialLoadsItsTextureAndFontThroughTheSameCache) {
  engine();
  Skin skin;
  // The material comes first, so the texture and font are loaded on its behalf, and the direct
  // loads after it must find the same objects. The sprite is a separate object, but its texture is
  // the material's.
  ASSERT_EQ(Set(skin, "material", "ui/skin"), "");
  ASSERT_EQ(Set(skin, "icon", "ui/icon"), "");
  ASSERT_EQ(Set(skin, "font", "fonts/sans"), "");
  ASSERT_TRUE(skin.material);
  EXPECT_EQ(skin.material->name, "skin");
  EXPECT_FLOAT_EQ(skin.material->color.g, 0.5f);
  EXPECT_EQ(skin.material->mainTexture, skin.icon->texture);
  EXPECT_EQ(skin.material->font, skin.font);
  EXPECT_TRUE(skin.font->available());
}

TEST_F(ResourceFieldTest, BadResourcesAreRefusedWithTheirReasonAndKeepTheField) {
  struct Case {
    const char* field;
    const char* path;
    const char* reason;
  };
  // Lookup goes by path without an extension and does not depend on the kind: the font case finds
  // broken.png and the first material case icon.png, and each loader then refuses the content. In
  // the last case the material's own JSON is well formed, and the reason comes from the texture it
  // names.
  const Case cases[] = {
      {"icon", "ui/missing", "no resource \"ui/missing\""},
      {"icon", "ui/broken", "is not a PNG image"},
      {"icon", "../secret", "is not a relative path"},
      {"font", "ui/broken", "is not a usable font"},
      {"material", "ui/icon", "is not a JSON object"},
      {"material", "ui/badcolor", "color is not [r, g, b, a]"},
      {"material", "ui/badtexture", "is not a PNG image"},
  };
  engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.path);
    Skin skin;
    // The reason has to occur somewhere in the message, which may say more. The second call runs
    // only on failure, to print the full text.
    EXPECT_NE(Set(skin, c.field, c.path).find(c.reason), std::string::npos)
        << Set(skin, c.field, c.path);
    EXPECT_FALSE(skin.icon || skin.font || skin.material);
  }
  // A failure is not kept: the file, once fixed, loads.
  Texture2D picture(1, 1, TextureFormat::RGB24);
  Write("ui/broken.png", picture.EncodePng());
  Skin skin;
  EXPECT_EQ(Set(skin, "icon", "ui/broken"), "");
}

TEST_F(ResourceFieldTest, AKindIsNeverHandedAnotherKindLoadedFromTheSamePath) {
  engine();
  Skin skin;
  // The sprite is loaded first, so the path is already cached when the material asks for it. The
  // JSON error shows that the material's loader looked at the file itself and was not given the
  // sprite.
  ASSERT_EQ(Set(skin, "icon", "both/x"), "");
  EXPECT_NE(Set(skin, "material", "both/x").find("is not a JSON object"), std::string::npos);
  EXPECT_FALSE(skin.material);
}

// A plain test outside the fixture, so no engine exists here. The call must return an error with
// its reason, although the path itself is well formed.
TEST(ResourceFieldNoEngine, LoadingWithoutARunningEngineFailsWithAReason) {
  Result<std::shared_ptr<Sprite>> sprite = reflect::ResourceTraits<Sprite>::Load("ui/icon");
  ASSERT_FALSE(sprite);
  EXPECT_EQ(sprite.error().message, "resources are loaded only while an engine runs");
}

}  // namespace
}  // namespace tarnel::resourcetest
