/*
 * Lets a test read lifecycle calls as text: each overridden callback passes its name to Note,
 * which joins tag, name and current frame count into a line such as "r.OnStart@1" and appends it
 * to the caller's journal.
 */
#pragma once

#include <string>
#include <vector>

#include <tarnel/engine/core/Component.h>
#include <tarnel/engine/core/Time.h>

namespace tarnel::test {

// A component that writes every lifecycle call, with the frame it happened in, to a journal.
class Recorder : public Component {
 public:
  // The journal is kept by reference and must outlive the component, whose OnRemove still writes
  // to it.
  explicit Recorder(std::vector<std::string>& journal, std::string tag = "r")
      : m_journal(journal), m_tag(std::move(tag)) {}

  void Note(const std::string& what) {
    m_journal.push_back(m_tag + "." + what + "@" + std::to_string(Time::frameCount()));
  }

 protected:
  void OnCreate() override { Note("OnCreate"); }
  void OnActivate() override { Note("OnActivate"); }
  void OnStart() override { Note("OnStart"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnDeactivate() override { Note("OnDeactivate"); }
  void OnRemove() override { Note("OnRemove"); }

 private:
  std::vector<std::string>& m_journal;
  std::string m_tag;
};

}  // namespace tarnel::test
