#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tarnel/platform/fsm/Action.h>

namespace tarnel::fsm {

// On `event`, go to the state named `target`.
struct Transition {
  std::string event;
  std::string target;

  int eventId = -1;      // bound when the machine starts
  int targetIndex = -1;  // index in the machine's states; -1: does not resolve
};

// A state: its actions, run in order, and the transitions that leave it.
class State {
 public:
  State() = default;
  explicit State(std::string stateName) : name(std::move(stateName)) {}
  State(State&&) = default;
  State& operator=(State&&) = default;

  std::string name;
  std::vector<std::unique_ptr<Action>> actions;
  std::vector<Transition> transitions;
  // Entered some other way than by this machine's transitions: the check of a scene file does
  // not ask that the state be reachable from the start state.
  bool enteredFromOutside = false;

  // Adds an action made from `args`; returns it so its parameters can be set.
  template <typename A, typename... Args>
  A& Add(Args&&... args) {
    actions.push_back(std::make_unique<A>(std::forward<Args>(args)...));
    return static_cast<A&>(*actions.back());
  }
  // Adds a transition; returns this state so calls chain.
  State& On(std::string event, std::string target) {
    transitions.push_back({std::move(event), std::move(target)});
    return *this;
  }
};

}  // namespace tarnel::fsm
