#pragma once

#include <cstddef>
#include <iterator>
#include <unordered_map>

namespace g::utils {

// A set of distinct values kept as the keys of a map, compared by std::hash<T> and ==.
// One set is used by one thread at a time.
template <typename T>
class HashSet {
 public:
  // The plain object stored as the value of every key.
  struct Object {};
  // One per element type, shared by every set of that type.
  static inline const Object FillObject{};

  HashSet() = default;
  // Makes the map with room for `capacity` elements before it rehashes.
  explicit HashSet(std::size_t capacity) { dictionary.reserve(capacity); }

  std::size_t Count() const { return dictionary.size(); }

  bool Contains(const T& t) const {
    const auto found = dictionary.find(t);
    return found != dictionary.end() && found->second == &FillObject;
  }

  // Adds t if absent; returns whether it was added.
  bool Add(const T& t) {
    if (Contains(t)) return false;
    dictionary.insert_or_assign(t, &FillObject);
    return true;
  }

  void Clear() { dictionary.clear(); }

  class KeyView;
  // A live view of the elements: it shows later additions and clearing. It refers to this set
  // and must not outlive it; an addition may reorder it and ends iterators taken from it, as
  // it ends the map's own.
  KeyView Values() const { return KeyView(dictionary); }

 private:
  using Map = std::unordered_map<T, const Object*>;
  Map dictionary;

 public:
  class KeyView {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = T;
      using difference_type = std::ptrdiff_t;
      using pointer = const T*;
      using reference = const T&;

      iterator() = default;
      reference operator*() const { return m_at->first; }
      pointer operator->() const { return &m_at->first; }
      iterator& operator++() {
        ++m_at;
        return *this;
      }
      iterator operator++(int) { return iterator(m_at++); }
      bool operator==(const iterator& other) const = default;

     private:
      friend class KeyView;
      explicit iterator(typename Map::const_iterator at) : m_at(at) {}
      typename Map::const_iterator m_at;
    };

    iterator begin() const { return iterator(m_map->begin()); }
    iterator end() const { return iterator(m_map->end()); }
    std::size_t size() const { return m_map->size(); }
    bool empty() const { return m_map->empty(); }

   private:
    friend class HashSet;
    explicit KeyView(const Map& map) : m_map(&map) {}
    const Map* m_map;
  };
};

}  // namespace g::utils
