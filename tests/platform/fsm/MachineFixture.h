/*
 * Gives the state machine tests a headless engine on a temporary data folder and a one-line way to
 * put a machine on a new object. Probe actions write into the journal when a test hands them its
 * address, so the order of steps across states can be compared as a list of strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include <tarnel/platform/fsm/Action.h>
#include <tarnel/platform/fsm/Binder.h>
#include <tarnel/platform/fsm/MachineService.h>
#include <tarnel/platform/fsm/StateMachine.h>
#include "support/TempDir.h"

namespace tarnel::fsm::test {

// Records every step it is given into a shared journal, as "label:Step"; finishes on entry
// or after `updatesBeforeFinish` updates, and can send an event on entry.
class Probe : public Action {
 public:
  Probe(std::vector<std::string>* journal, std::string name, int updates = 0)
      : updatesBeforeFinish(updates), m_journal(journal) {
    label = std::move(name);
  }
  int updatesBeforeFinish;  // 0: finishes on entry; -1: never
  EventRef sendOnEnter;

  void Bind(Binder& b) override { b.Bind(sendOnEnter); }
  void OnEnter() override {
    Note("OnEnter");
    // Counted afresh on each entry, so a state entered again takes just as many updates to finish.
    m_updates = 0;
    SendEvent(sendOnEnter);
    if (updatesBeforeFinish == 0) Finish();
  }
  void OnUpdate() override {
    Note("OnUpdate");
    // The count is at least 1 here, so neither 0 nor -1 can match.
    if (++m_updates == updatesBeforeFinish) Finish();
  }
  void OnExit() override { Note("OnExit"); }

 private:
  void Note(const char* step) { m_journal->push_back(label + ":" + step); }
  std::vector<std::string>* m_journal;
  int m_updates = 0;
};

struct MachineScene : ::testing::Test {
  // Declared before the host so that it is destroyed after it, while the engine reference needs
  // the host to exist already.
  tarnel::test::TempDir folder{"tarnel-fsm"};
  HeadlessHost host{EngineOptions{.dataFolder = folder.Path()}};
  Engine& engine = host.engine();
  std::vector<std::string> journal;

  StateMachine* MakeMachine(const std::string& objectName) {
    return engine.CreateSceneObject(objectName)->AddComponent<StateMachine>();
  }
  MachineService& service() { return engine.Service<MachineService>(); }
};

}  // namespace tarnel::fsm::test
