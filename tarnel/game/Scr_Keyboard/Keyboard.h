#pragma once

#include <string>
#include <string_view>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Object.h>
#include <tarnel/engine/core/Routine.h>
#include <tarnel/game/Scr_Keyboard/HangulComposer.h>

namespace tarnel {
class Image;
class InputField;
class RectTransform;
class SceneObject;
class Text;
}  // namespace tarnel

namespace tarnel::game {

// The on-screen keyboard panel. The text being typed is the class-wide `keyboardString`,
// which the name label and the main menu read and write directly; it holds at most 15 code
// units after any key press and survives hiding and scene changes. A cut to 15 never leaves half
// of a surrogate pair, and a Korean key that would push a final consonant out of its syllable
// past the limit is refused.
//
// Keys are scene data: each direct child of `keyboard` is a key with a label child named
// "Text" and optionally a picture child named "Picture"; the key named "shift" (any case) is
// the shift key. Character keys call PrintSymbol with their symbol, the backspace key
// BackspacePressUI(true) on press and BackspacePressUI(false) on release. Shift switches the
// labels and what the keys type between the two forms of ShiftForms (case, doubled Korean
// consonants, hiragana and katakana). Korean jamo compose into syllables as they are typed
// (HangulComposer), and backspace takes back the last jamo of the syllable being composed.
//
// The panel slides up from below its parent's bottom edge (anchored y from -h to h, h half
// its height) in 0.25 s of real time and back down the same way; `blocker` is active during
// the slides. Holding backspace repeats on game time: once at once, again after more than
// 0.5 s, then every 0.06 s, never more than once a frame; with the time scale at 0 it stops
// repeating while the slides go on.
class Keyboard : public Component {
 public:
  // The key container. An object rather than its transform, so that scene files, which name
  // objects and their listed components, can refer to it.
  Ref<SceneObject> keyboard;
  // Shows the buffer after every key press.
  Ref<InputField> inputField;
  // A toggle: stays on until pressed again.
  bool isShiftPressed = false;
  // From the end of the show slide to the start of the hide slide.
  bool isVisible = false;
  // Kept with the keyboard for scene data.
  Ref<RectTransform> labelRT;
  Ref<SceneObject> blocker;

  static inline std::u16string keyboardString;

  static constexpr size_t kMaxLength = 15;

  // Start the slides as routines on this keyboard, ending a slide still under way. The object
  // must be active (ShowYield activates it, but a routine cannot start on an inactive object).
  void Show();
  void Hide();
  Routine ShowYield();
  Routine HideYield();

  // One key press: `s` in the form of the shift state is appended whole, or composed into the
  // Korean syllable being typed when it is one jamo; "backspace" in any case takes back the last
  // jamo of that syllable, or else removes the last character (a surrogate pair whole). The
  // buffer is then cut to 15 code units and shown in `inputField`.
  void PrintSymbol(std::u16string_view s);
  // The ゛゜小 key: the last kana of the buffer takes its next form (KanaMarks); anything else
  // stays as it is. Shown in `inputField`.
  void KanaMark();
  // Text typed on a device keyboard, already in the case and alphabet its layout gave: appended
  // as it is, each character whole while it fits in the 15 code units; control characters are
  // dropped. Shown in `inputField`.
  void TypeText(std::u16string_view text);
  // Pressed: one deletion now, then the repeat on the main menu's keyboard; released: the
  // repeat stops (a slide under way goes on). Needs VelGlobals::menu with its keyboard.
  void BackspacePressUI(bool state);
  // The repeat routine; it runs until it is stopped.
  Routine BackspacePress(bool state);
  void ShiftPress();
  // Brings every key label to the case of the shift state and greys the shift key's picture
  // (darker while shift is on). Does nothing when the labels already match.
  void UpdateButtonSymbols();
  // As UpdateButtonSymbols, without the picture; it deletes nothing.
  void Backspace();

  // Press feedback: grey 128/255 (normal) or 45/255 (pressed), alpha 1.
  void CharColorNormal(Text* txt);
  void CharColorPressed(Text* txt);
  void ImageColorNormal(Image* img);
  void ImageColorPressed(Image* img);

  static std::u16string GetString(std::u16string_view str);
  // The buffer becomes the text `txt` shows.
  void SetKeybordString(Text* txt);

  // Backspace held on this keyboard: the same deletion and repeat as BackspacePressUI, for a
  // physical keyboard typing into this panel.
  void HoldBackspace(bool state);

  static constexpr const char* kBackspaceRoutine = "BackspacePress";
  static constexpr const char* kSlideRoutine = "KeyboardSlide";

 protected:
  void OnStart() override;

 private:
  // Refreshes the labels; the shift picture too when `picture`.
  void RefreshLabels(bool picture);
  Routine Slide(bool show);

  bool shiftFlag = false;
  HangulComposer m_hangul;
};

}  // namespace tarnel::game
