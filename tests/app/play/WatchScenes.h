#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/play/TablePack.h"

namespace tarnel::test {

// A small assets folder for the hot reload tests: one scene ("hello") whose title is a plain
// text, whose greeting is the text table's "greeting" and whose badge is a prefab, and the
// English table built from its source as the build does.
struct WatchScenes {
  explicit WatchScenes(std::filesystem::path assets) : assets(std::move(assets)) {
    std::filesystem::create_directories(this->assets / "scenes" / "prefabs");
    std::filesystem::create_directories(this->assets / "loc");
    Write("scenes/build.json", R"({"scenes": ["hello"]})");
    WriteScene("Before");
    WriteBadge("new");
    WriteTable("Hello");
    const auto packed = app::PackTable(this->assets / "loc" / "loc_en.tsv", "loc/loc_en.tsv");
    std::ofstream(this->assets / "loc" / "loc_en.xtxt", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed->data()),
               static_cast<std::streamsize>(packed->size()));
  }

  // The scene with this title; `extra` goes into the canvas's component list (a fault).
  void WriteScene(const std::string& title, const std::string& extra = "") const {
    Write("scenes/hello.json", R"({"objects": [
  {"name": "Boot", "components": [{"type": "Startup"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"})" +
                                   extra + R"(], "children": [
    {"name": "Title", "rect": {"sizeDelta": [600, 100]},
     "components": [{"type": "Text", "text": ")" +
                                   title + R"("}]},
    {"name": "Greeting", "rect": {"sizeDelta": [600, 100], "anchoredPosition": [0, -120]},
     "components": [{"type": "Text", "text": "-"}, {"type": "Lang", "locID": "greeting"}]},
    {"prefab": "prefabs/badge", "name": "Badge"}
  ]}
]})");
  }
  void WriteBadge(const std::string& label) const {
    Write("scenes/prefabs/badge.json", R"({"objects": [{"name": "Badge",
  "rect": {"sizeDelta": [100, 40]}, "components": [{"type": "Text", "text": ")" +
                                           label + R"("}]}]})");
  }
  // The English table's source with this greeting; `extra` lines follow its rows.
  void WriteTable(const std::string& greeting, const std::string& extra = "") const {
    Write("loc/loc_en.tsv", "id\ttext\ngreeting\t" + greeting + "\n" + extra);
  }
  void Write(const std::string& path, const std::string& text) const {
    std::ofstream(assets / path, std::ios::binary | std::ios::trunc) << text;
  }

  std::filesystem::path assets;
};

}  // namespace tarnel::test
