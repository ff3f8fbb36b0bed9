#pragma once
// A list whose copies share their elements until one of them is changed (copy on write): tens of
// thousands of hatches of one pattern, scale and angle hold the same pattern lines once. Reads
// like a const std::vector; a non-const access to the elements first makes them this list's own.
// Copies may be read on several threads; a list is changed on one thread at a time, as a vector.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace vever::cadhost {

template <typename T>
class SharedList {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = typename std::vector<T>::iterator;

  SharedList() = default;
  SharedList(std::vector<T> items)  // NOLINT: stands in for a vector
      : items_(items.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }
  const T& front() const { return items_->front(); }
  const T& back() const { return items_->back(); }
  const std::vector<T>& All() const { return items_ ? *items_ : None(); }
  operator const std::vector<T>&() const { return All(); }  // NOLINT: reads as a vector

  iterator begin() { return Own().begin(); }
  iterator end() { return Own().end(); }
  T& operator[](std::size_t i) { return Own()[i]; }
  void push_back(T item) { Own().push_back(std::move(item)); }
  void clear() { items_.reset(); }
  // The elements as this list's own, copied first when another list shares them.
  std::vector<T>& Own() {
    if (!items_) {
      items_ = std::make_shared<std::vector<T>>();
    } else if (items_.use_count() > 1) {
      items_ = std::make_shared<std::vector<T>>(*items_);
    }
    return *items_;
  }
  // Holds the same elements as `other`, not a copy of them.
  bool Shares_With(const SharedList& other) const { return items_ && items_ == other.items_; }

  friend bool operator==(const SharedList& a, const SharedList& b) {
    return a.items_ == b.items_ || a.All() == b.All();
  }
  friend bool operator==(const SharedList& a, const std::vector<T>& b) { return a.All() == b; }

 private:
  static const std::vector<T>& None() {
    static const std::vector<T> none;
    return none;
  }

  std::shared_ptr<std::vector<T>> items_;
};

}  // namespace vever::cadhost
