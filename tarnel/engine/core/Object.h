#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarnel {

// Base of everything the engine owns in a scene (objects and components). Each object has a
// liveness cell that the weak Ref<T> handles share; the cell reads null once the object is gone.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t objectId() const { return m_objectId; }

 private:
  template <typename T>
  friend class Ref;
  std::shared_ptr<Object*> m_liveness;
  uint64_t m_objectId;
};

// A weak reference to an engine object: reads as null after the object has been destroyed,
// never dangling, so a component may keep one to an object another part of the scene can
// destroy at any frame's end. Copyable; costs one shared cell per object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  Ref(T* object) {        // NOLINT: implicit like a pointer
    if (object) m_cell = static_cast<const Object*>(object)->m_liveness;
  }
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return m_cell ? static_cast<T*>(*m_cell) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<Object*> m_cell;
};

}  // namespace tarnel
