/*
 * Applies key presses to the shared text buffer and moves the panel they are made on. A press is
 * first brought to the form of the shift state, then composed, appended or taken as a deletion,
 * then cut to the limit, and the result is copied to the input field. The shift flag is the one
 * source for both the labels and the typed form, so the two agree. The slides and the held
 * backspace run as routines under separate names, so stopping one leaves the other running.
 */
#include <tarnel/game/Scr_Keyboard/Keyboard.h>

#include <tarnel/engine/reflect/Reflect.h>

#include <algorithm>

#include <tarnel/base/Log.h>
#include <tarnel/base/Utf.h>
#include <tarnel/engine/core/Math.h>
#include <tarnel/engine/core/SceneObject.h>
#include <tarnel/engine/core/Time.h>
#include <tarnel/engine/core/Transform.h>
#include <tarnel/engine/ui/Image.h>
#include <tarnel/engine/ui/InputField.h>
#include <tarnel/engine/ui/RectTransform.h>
#include <tarnel/engine/ui/Text.h>
#include <tarnel/game/Common/Menu2D.h>
#include <tarnel/game/Common/VelGlobals.h>
#include <tarnel/game/Scr_Keyboard/KanaMarks.h>
#include <tarnel/game/Scr_Keyboard/ShiftForms.h>
#include <tarnel/game/Scr_Keyboard/TextCase.h>

namespace tarnel::game {

TARNEL_COMPONENT(Keyboard, Component);
TARNEL_DESCRIBE(Keyboard,
                "The on-screen keyboard: a panel that slides up, keys that type into a buffer.");
TARNEL_FIELDS(Keyboard, keyboard, inputField, isShiftPressed, labelRT, blocker);
TARNEL_OPERATIONS(Keyboard, Show, Hide, PrintSymbol, BackspacePressUI, ShiftPress,
                  UpdateButtonSymbols, Backspace, CharColorNormal, CharColorPressed,
                  ImageColorNormal, ImageColorPressed, SetKeybordString, KanaMark);

namespace {

constexpr const char* kModule = "Keyboard";
constexpr float kSlideSpeed = 4;  // 1 / 0.25 s
constexpr float kFirstRepeat = 0.5f;
constexpr float kNextRepeat = 0.06f;
constexpr Color kNormalGrey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
constexpr Color kPressedGrey{45 / 255.0f, 45 / 255.0f, 45 / 255.0f, 1};

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c < 0xE000;
}

// Removes the last character: one code unit, or both halves of a surrogate pair.
void EraseLast(std::u16string& text) {
  if (text.empty()) return;
  const size_t size = text.size();
  // The size test comes first, since a single unit has none before it to look at. Half a pair
  // standing alone is removed as one unit.
  const bool pair = size >= 2 && IsLowSurrogate(text[size - 1]) && IsHighSurrogate(text[size - 2]);
  text.resize(size - (pair ? 2 : 1));
}

// Cuts `text` to `limit` code units, one fewer when the cut would fall inside a surrogate pair.
void CutTo(std::u16string& text, size_t limit) {
  if (text.size() <= limit) return;
  // With a limit of 15 and a pair at indices 14 and 15, the cut would keep only the high half, so
  // 14 units remain. The test for 0 keeps limit - 1 from wrapping round.
  const bool splitsPair =
      limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit]);
  text.resize(splitsPair ? limit - 1 : limit);
}

}  // namespace

void Keyboard::OnStart() {
  // The labels of the scene are in whatever case; the first refresh must run.
  shiftFlag = true;
  UpdateButtonSymbols();
}

void Keyboard::Show() {
  // The field shows the name being edited from the start: typing adds to it.
  if (inputField) inputField->SetText(keyboardString);
  // A slide still under way would fight the new one (and a hide would switch the panel off).
  StopRoutine(kSlideRoutine);
  StartRoutine(ShowYield(), kSlideRoutine);
}

void Keyboard::Hide() {
  StopRoutine(kSlideRoutine);
  StartRoutine(HideYield(), kSlideRoutine);
}

Routine Keyboard::ShowYield() {
  return Slide(true);
}

Routine Keyboard::HideYield() {
  return Slide(false);
}

// Both directions set absolute positions from their own starting end, so a slide that replaces one
// halfway begins at that end and not where the panel happens to be.
Routine Keyboard::Slide(bool show) {
  Ref<SceneObject> self = sceneObject();
  // Null when the object has a plain transform: the position is then left alone, but the timing,
  // the blocker and the activation still run their course.
  Ref<RectTransform> rect = dynamic_cast<RectTransform*>(sceneObject()->transform());
  if (show) {
    self->SetActive(true);
  } else {
    // Cleared before the first step, so that KeyboardTyping stops taking device text as soon as
    // the panel begins to leave.
    isVisible = false;
  }
  if (blocker) blocker->SetActive(true);
  const float start = Time::realTimeSinceStartUp();
  const float h = rect ? rect->rect().height / 2 : 0.0f;
  auto place = [&](float y) {
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
  };
  for (bool finished = false; !finished;) {
    const float t = (Time::realTimeSinceStartUp() - start) * kSlideSpeed;
    const float k = Clamp01(t);
    // With h = 100, showing gives -100 at k = 0, 0 at k = 0.5 and 100 at k = 1; hiding runs
    // through the same values backwards.
    place(show ? 2 * h * k - h : h - 2 * h * k);
    // Leaves the loop only after one more wait, so the end position set above lasts a frame before
    // the panel is declared visible or switched off.
    if (t >= 1) finished = true;
    co_await NextFrame();
  }
  // The object may have gone while the routine was waiting, so it is tested before the members are
  // used again.
  if (!self) co_return;
  place(show ? h : -h);
  if (show) {
    if (blocker) blocker->SetActive(false);
    isVisible = true;
  } else {
    // The blocker stays on: only the end of a show slide lifts it.
    self->SetActive(false);
  }
}

void Keyboard::PrintSymbol(std::u16string_view s) {
  // Going through the unshifted form first makes the result depend on the shift state alone: a key
  // labelled ㄲ types ㄱ with shift off and ㄲ with it on.
  std::u16string c = ShiftForms::Unshifted(s);
  if (isShiftPressed) c = ShiftForms::Shifted(c);
  const std::u16string before = keyboardString;
  // Saved together with the text, because the composer's state belongs to the end of the buffer: a
  // refused key has to put both back.
  const HangulComposer composerBefore = m_hangul;
  // Compared in lower case because shift has already turned the word into capitals by now.
  if (TextCase::ToLower(c) == u"backspace") {
    if (!m_hangul.Undo(keyboardString)) EraseLast(keyboardString);
  } else if (c.size() == 1 && HangulComposer::IsJamo(c[0])) {
    m_hangul.Type(keyboardString, c[0]);
  } else {
    keyboardString += c;
    m_hangul.Settle();
  }
  if (keyboardString.size() > kMaxLength) {
    // A final consonant that moved on to a new syllable changed the one before it: cutting the
    // new one off would leave that syllable short of its final, so the key is refused instead.
    if (keyboardString.compare(0, before.size(), before) != 0) keyboardString = before;
    CutTo(keyboardString, kMaxLength);
    // At 15 units a further letter makes 16 and is cut off again. The buffer is then what it was,
    // so the composer goes back too and the syllable in progress can still be continued or undone.
    if (keyboardString == before) m_hangul = composerBefore;
  }
  if (inputField) inputField->SetText(keyboardString);
}

void Keyboard::KanaMark() {
  // One code unit replaces another, so the length stays the same and no cut is needed.
  if (!keyboardString.empty()) keyboardString.back() = KanaMarks::Next(keyboardString.back());
  if (inputField) inputField->SetText(keyboardString);
}

void Keyboard::TypeText(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 &&
                      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    const std::u16string_view character = text.substr(i, pair ? 2 : 1);
    i += character.size();
    const char16_t first = character[0];
    if (first < 0x20 || (first >= 0x7F && first < 0xA0)) continue;
    // Stops at the first character that does not fit instead of skipping it: with 14 units in the
    // buffer a surrogate pair ends the input, even if a single letter after it would fit.
    if (keyboardString.size() + character.size() > kMaxLength) break;
    keyboardString += character;
  }
  if (inputField) inputField->SetText(keyboardString);
}

void Keyboard::BackspacePressUI(bool state) {
  Menu2D* menu = VelGlobals::menu.get();
  Keyboard* target = menu ? menu->keyboard.get() : nullptr;
  if (!target) {
    Log::Warning(kModule, "backspace without a main menu keyboard");
    return;
  }
  target->HoldBackspace(state);
}

void Keyboard::HoldBackspace(bool state) {
  if (state) {
    // The first deletion happens here and not in the routine, so a tap shorter than the first
    // delay still deletes once.
    PrintSymbol(u"backspace");
    StartRoutine(BackspacePress(true), kBackspaceRoutine);
  } else {
    StopRoutine(kBackspaceRoutine);
  }
}

Routine Keyboard::BackspacePress(bool state) {
  float next = Time::time() + kFirstRepeat;
  for (;;) {
    if (!state) co_return;
    if (Time::time() > next) {
      PrintSymbol(u"backspace");
      // Counted from now and not from the time that was due, so a slow frame leaves no backlog: at
      // 0.05 s a frame, a deletion comes every second frame.
      next = Time::time() + kNextRepeat;
    }
    co_await NextFrame();
  }
}

void Keyboard::ShiftPress() {
  isShiftPressed = !isShiftPressed;
  UpdateButtonSymbols();
}

void Keyboard::UpdateButtonSymbols() {
  RefreshLabels(true);
}

void Keyboard::Backspace() {
  RefreshLabels(false);
}

void Keyboard::RefreshLabels(bool picture) {
  if (isShiftPressed == shiftFlag) return;
  shiftFlag = isShiftPressed;
  if (!keyboard) {
    Log::Warning(kModule, "the keyboard has no key container");
    return;
  }
  SceneObject* keys = keyboard.get();
  for (int k = 0; k < keys->childCount(); ++k) {
    SceneObject* key = keys->GetChild(k);
    // The shift key is known by its name alone, so a renamed key would keep its picture's colour.
    const bool isShift = TextCase::ToLower(ToUtf16(key->name())) == u"shift";
    for (int c = 0; c < key->childCount(); ++c) {
      SceneObject* child = key->GetChild(c);
      if (child->name() == "Text") {
        if (auto* label = child->GetComponent<Text>())
          label->text = isShiftPressed ? ShiftForms::Shifted(label->text)
                                       : ShiftForms::Unshifted(label->text);
      } else if (picture && isShift && child->name() == "Picture") {
        if (auto* image = child->GetComponent<Image>())
          image->color = isShiftPressed ? kPressedGrey : kNormalGrey;
      }
    }
  }
}

void Keyboard::CharColorNormal(Text* txt) {
  if (txt) txt->color = kNormalGrey;
}

void Keyboard::CharColorPressed(Text* txt) {
  if (txt) txt->color = kPressedGrey;
}

void Keyboard::ImageColorNormal(Image* img) {
  if (img) img->color = kNormalGrey;
}

void Keyboard::ImageColorPressed(Image* img) {
  if (img) img->color = kPressedGrey;
}

// Replaces the shared buffer and returns a copy. Neither the length limit nor the input field is
// touched here.
std::u16string Keyboard::GetString(std::u16string_view str) {
  keyboardString = str;
  return keyboardString;
}

void Keyboard::SetKeybordString(Text* txt) {
  if (txt) keyboardString = txt->text;
}

}  // namespace tarnel::game
