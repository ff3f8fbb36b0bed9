#pragma once
// A sequence that grows in chunks of doubling size and never moves what it holds: appending to a
// drawing of a million entities neither copies the entities nor holds two buffers at once, and a
// reference to an element stays valid until that element is erased. Chunk k holds 16 * 2^k
// elements, so the index arithmetic is a bit scan and the unused tail of the last chunk is
// address space that was never touched. Otherwise it behaves like std::vector.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/huge_pages.h"

namespace vever::cadhost {

template <typename T>
class ChunkedList {
  static constexpr std::size_t kFirstChunk = 16;
  static constexpr int kShift = 4;  // log2 of kFirstChunk
  static constexpr int kMaxChunks = 48;

  static int Chunk_Of(std::size_t i) { return std::bit_width((i + kFirstChunk) >> kShift) - 1; }
  static std::size_t Chunk_Start(int k) { return (kFirstChunk << k) - kFirstChunk; }
  static std::size_t Chunk_Size(int k) { return kFirstChunk << k; }

  template <typename List, typename Value>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iter() = default;
    Iter(List* list, std::size_t i) : list_(list), i_(i) {}
    operator Iter<const ChunkedList, const T>() const { return {list_, i_}; }

    reference operator*() const { return (*list_)[i_]; }
    pointer operator->() const { return &(*list_)[i_]; }
    reference operator[](difference_type n) const { return (*list_)[i_ + n]; }
    Iter& operator++() { return ++i_, *this; }
    Iter operator++(int) { return {list_, i_++}; }
    Iter& operator--() { return --i_, *this; }
    Iter operator--(int) { return {list_, i_--}; }
    Iter& operator+=(difference_type n) { return i_ += n, *this; }
    Iter& operator-=(difference_type n) { return i_ -= n, *this; }
    friend Iter operator+(Iter it, difference_type n) { return it += n; }
    friend Iter operator+(difference_type n, Iter it) { return it += n; }
    friend Iter operator-(Iter it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iter& a, const Iter& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const Iter& a, const Iter& b) { return a.i_ <=> b.i_; }
    std::size_t Index() const { return i_; }

   private:
    List* list_ = nullptr;
    std::size_t i_ = 0;
  };

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = Iter<ChunkedList, T>;
  using const_iterator = Iter<const ChunkedList, const T>;

  ChunkedList() = default;
  ChunkedList(std::initializer_list<T> items) { Append(items.begin(), items.end()); }
  template <std::input_iterator It>
  ChunkedList(It first, It last) {
    Append(first, last);
  }
  ChunkedList(const ChunkedList& other) { Append(other.begin(), other.end()); }
  ChunkedList(ChunkedList&& other) noexcept { Take(other); }
  ~ChunkedList() { Release(); }

  ChunkedList& operator=(const ChunkedList& other) {
    if (this != &other) {
      clear();
      Append(other.begin(), other.end());
      Renew_Storage_Id();
    }
    return *this;
  }
  ChunkedList& operator=(ChunkedList&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }
  ChunkedList& operator=(std::initializer_list<T> items) {
    clear();
    Append(items.begin(), items.end());
    Renew_Storage_Id();
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t i) {
    const int k = Chunk_Of(i);
    return chunks_[k][i - Chunk_Start(k)];
  }
  const T& operator[](std::size_t i) const {
    const int k = Chunk_Of(i);
    return chunks_[k][i - Chunk_Start(k)];
  }
  T& at(std::size_t i) { return (*this)[Checked(i)]; }
  const T& at(std::size_t i) const { return (*this)[Checked(i)]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    T* slot = Slot_For(size_);
    T* made = std::construct_at(slot, std::forward<Args>(args)...);
    ++size_;
    return *made;
  }
  void pop_back() { std::destroy_at(&back()), --size_; }

  // Erasing moves the later elements down one by one, as a vector does.
  iterator erase(const_iterator position) { return erase(position, position + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    const std::size_t from = first.Index();
    const std::size_t count = last.Index() - from;
    if (count == 0) return {this, from};
    std::move(begin() + static_cast<difference_type>(from + count), end(),
              begin() + static_cast<difference_type>(from));
    for (std::size_t n = 0; n < count; ++n) pop_back();
    return {this, from};
  }
  template <std::input_iterator It>
  iterator insert(const_iterator position, It first, It last) {
    const std::size_t at_index = position.Index();
    const std::size_t old_size = size_;
    Append(first, last);
    std::rotate(begin() + static_cast<difference_type>(at_index),
                begin() + static_cast<difference_type>(old_size), end());
    return {this, at_index};
  }
  iterator insert(const_iterator position, T value) {
    const std::size_t at_index = position.Index();
    emplace_back(std::move(value));
    std::rotate(begin() + static_cast<difference_type>(at_index), end() - 1, end());
    return {this, at_index};
  }

  // Keeps the chunks for reuse, as a vector keeps its capacity.
  void clear() {
    while (size_ > 0) pop_back();
  }
  void reserve(std::size_t count) {
    if (count > 0) Slot_For(count - 1);
  }
  // For filling many elements from several threads at once: Make_Room(count) allocates room for
  // `count` elements after the last; each Room_Slot(i), size() <= i < size() + count, is then
  // constructed exactly once (std::construct_at), by any thread, while nothing else touches the
  // list; Take_Room(count) makes them its elements.
  void Make_Room(std::size_t count) { reserve(size_ + count); }
  T* Room_Slot(std::size_t i) {
    const int k = Chunk_Of(i);
    return chunks_[k] + (i - Chunk_Start(k));
  }
  void Take_Room(std::size_t count) { size_ += count; }

  // Gives back the chunks beyond the last element.
  void shrink_to_fit() {
    const int keep = size_ == 0 ? 0 : Chunk_Of(size_ - 1) + 1;
    for (int k = keep; k < kMaxChunks && chunks_[k]; ++k) Free_Chunk(k);
  }

  // Differs whenever the elements were replaced as a whole (assigned, or stored afresh after all
  // chunks were given back), so a cache of element addresses can tell that what it saw is gone.
  std::uint64_t Storage_Id() const { return storage_id_; }

  friend bool operator==(const ChunkedList& a, const ChunkedList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  std::size_t Checked(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("ChunkedList::at");
    return i;
  }

  T* Slot_For(std::size_t i) {
    const int k = Chunk_Of(i);
    for (int c = 0; c <= k; ++c) {
      if (!chunks_[c]) {
        const std::size_t bytes = Chunk_Size(c) * sizeof(T);
        chunks_[c] = static_cast<T*>(bytes >= base::kOwnPagesFrom
                                         ? base::Map_Own_Pages(bytes)
                                         : ::operator new (bytes, std::align_val_t{alignof(T)}));
        if (c == 0) storage_id_ = ++storage_ids_;
      }
    }
    return chunks_[k] + (i - Chunk_Start(k));
  }

  void Renew_Storage_Id() {
    if (chunks_[0]) storage_id_ = ++storage_ids_;
  }

  void Free_Chunk(int k) {
    const std::size_t bytes = Chunk_Size(k) * sizeof(T);
    if (bytes >= base::kOwnPagesFrom) {
      base::Unmap_Own_Pages(chunks_[k], bytes);
    } else {
      ::operator delete (chunks_[k], std::align_val_t{alignof(T)});
    }
    chunks_[k] = nullptr;
    if (k == 0) storage_id_ = 0;
  }

  template <typename It>
  void Append(It first, It last) {
    for (; first != last; ++first) emplace_back(*first);
  }

  void Take(ChunkedList& other) noexcept {
    chunks_ = other.chunks_;
    size_ = other.size_;
    storage_id_ = other.storage_id_;
    other.chunks_ = {};
    other.size_ = 0;
    other.storage_id_ = 0;
  }

  void Release() {
    clear();
    for (int k = 0; k < kMaxChunks && chunks_[k]; ++k) Free_Chunk(k);
  }

  static inline std::atomic<std::uint64_t> storage_ids_{0};

  std::array<T*, kMaxChunks> chunks_{};
  std::size_t size_ = 0;
  std::uint64_t storage_id_ = 0;
};

}  // namespace vever::cadhost
