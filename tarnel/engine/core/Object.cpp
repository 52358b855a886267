#include <tarnel/engine/core/Object.h>

namespace tarnel {

namespace {
uint64_t NextObjectId() {
  // Only the main thread creates engine objects; ids are for logs and identity checks.
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : m_liveness(std::make_shared<Object*>(this)), m_objectId(NextObjectId()) {}

Object::~Object() {
  *m_liveness = nullptr;
}

}  // namespace tarnel
