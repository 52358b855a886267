#pragma once

// The one declaration a class needs inside its body when private members (m_...) are
// registered fields: TARNEL_REFLECTED(Type); (see engine/reflect/Reflect.h).

namespace tarnel::reflect::detail {
template <typename T>
class Builder;
}  // namespace tarnel::reflect::detail

#define TARNEL_REFLECTED(Type) \
  friend void TarnelDescribeFields(::tarnel::reflect::detail::Builder<Type>& builder)
