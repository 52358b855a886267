/*
 * Creation and Apply share one path: the class-wide status texts are filled first, then the text
 * of locID is looked up through ShownText and copied into the label. The table is read from
 * GTXTStorageLoc::Instance on each call, and a lookup that yields nothing leaves the present text
 * standing.
 */
#include <tarnel/game/Loc/Lang.h>

#include <span>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/reflect/Reflect.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Loc/Export/CompositeFormat.h>
#include <tarnel/game/Loc/Export/GTXTStorageLoc.h>

namespace tarnel::game {

TARNEL_COMPONENT(Lang, Component);
TARNEL_DESCRIBE(Lang, "Shows the localised text of `locID` in the Text on its object.");
TARNEL_FIELDS(Lang, locID);

std::optional<std::u16string> Lang::ShownText(const std::u16string& id) {
  GTXTStorageLoc* storage = GTXTStorageLoc::Instance;
  if (storage == nullptr) {
    Log::Warning("Loc", "no text table is loaded; \"{}\" keeps its scene text", ToUtf8(id));
    return std::nullopt;
  }
  try {
    // Components always format, with an empty argument list.
    return storage->Get(id, std::span<const std::u16string>());
  } catch (const g::txt::GTXTFormatError& e) {
    Log::Error("Loc", "text \"{}\" cannot be shown: {}", ToUtf8(id), e.what());
    return std::nullopt;
  }
}

void Lang::LoadStatusTexts() {
  GTXTStorageLoc* storage = GTXTStorageLoc::Instance;
  if (s_statusTextsLoaded || storage == nullptr) return;
  // Set before the lookups, so a key that is missing or fails to format is not tried again by
  // later calls.
  s_statusTextsLoaded = true;
  struct Status {
    const char16_t* key;
    std::u16string* field;
  };
  for (const Status& status :
       {Status{u"loading", &strLoading}, Status{u"con_failed", &strConnectionFiled},
        Status{u"upl_ing", &strUploading}, Status{u"upl_fail", &strUploadFiled},
        Status{u"upl_comp", &strUploadComplete}}) {
    std::u16string key = status.key;
    // Get answers an unknown key with the key itself, so without this test "con_failed" would
    // replace the built-in text.
    if (!storage->Has(key)) {
      Log::Warning("Loc", "status text \"{}\" is not in the table; keeping \"{}\"", ToUtf8(key),
                   ToUtf8(*status.field));
      continue;
    }
    if (auto text = ShownText(key)) *status.field = *text;
  }
}

void Lang::ResetStatusTexts() {
  // These literals repeat the initialisers in the class; change both together, or a reset differs
  // from a fresh start.
  strLoading = u"LOADING...";
  strConnectionFiled = u"WARNING!\nCONNECTION FAILED";
  strUploading = u"UPLOADING...";
  strUploadFiled = u"UPLOAD FAILED";
  strUploadComplete = u"UPLOAD COMPLETE";
  s_statusTextsLoaded = false;
}

void Lang::OnCreate() {
  Apply();
}

void Lang::Apply() {
  // Comes before the label check, so even a Lang without a Text loads the status texts.
  LoadStatusTexts();
  auto* label = GetComponent<Text>();
  if (label == nullptr) {
    Log::Warning("Loc", "Lang \"{}\" on {} has no Text to show", ToUtf8(locID),
                 sceneObject()->name());
    return;
  }
  if (auto text = ShownText(locID)) label->text = *text;
}

}  // namespace tarnel::game
