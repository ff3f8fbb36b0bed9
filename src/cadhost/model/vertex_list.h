#pragma once
// A point of the drawing plane, a polyline vertex, and the list of a polyline's
// vertices.
//
// Nearly every polyline of a profile is a line, an arrow or a box of up to five
// vertices without bulges, most without widths. The list holds those in itself,
// no allocation: its room of five slots of two numbers takes the points from
// the front and the widths of the first vertices that have any from the back (a
// box of five points, or a wide line of two points and two widths). A longer
// list, one with a bulge, or one whose widths do not fit, holds full vertices
// in an array of its own. The list reads like a vector of vertices, each
// returned by value; one vertex changes through Set. It keeps every number as
// given, -0 included.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace vever::cadhost {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Vertex {
  Point p;
  double start_width = 0;
  double end_width = 0;
  double bulge = 0;
  bool operator==(const Vertex&) const = default;
};

class VertexList {
 public:
  // The slots of the list itself: one a point, or one the two widths of a
  // vertex.
  static constexpr std::size_t kInline = 5;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;  // the vertices are read by value
    using iterator_concept = std::forward_iterator_tag;
    using value_type = Vertex;
    using difference_type = std::ptrdiff_t;
    using reference = Vertex;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const VertexList* list, std::size_t index) : list_(list), index_(index) {}
    Vertex operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const VertexList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = Vertex;
  using size_type = std::size_t;

  VertexList() noexcept = default;
  VertexList(std::initializer_list<Vertex> vertices) { Assign(vertices.begin(), vertices.size()); }
  VertexList(const std::vector<Vertex>& vertices) {  // NOLINT: stands in for a vector
    Assign(vertices.data(), vertices.size());
  }
  VertexList(const VertexList& other);
  VertexList(VertexList&& other) noexcept : word_(other.word_) {
    std::memcpy(room_, other.room_, sizeof room_);
    other.word_ = 0;
  }
  ~VertexList() { Free(); }
  VertexList& operator=(const VertexList& other);
  VertexList& operator=(VertexList&& other) noexcept;

  std::size_t size() const { return word_ & kSizeMask; }
  bool empty() const { return size() == 0; }
  Vertex operator[](std::size_t i) const { return Out_Of_Line() ? Heap()[i] : Inline_At(i); }
  Vertex front() const { return (*this)[0]; }
  Vertex back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const Vertex& vertex);
  // Replaces vertex i (< size()).
  void Set(std::size_t i, const Vertex& vertex);
  // Room for `count` vertices without another allocation; more than kInline
  // moves them out of line.
  void reserve(std::size_t count);
  // `count` vertices: the first ones kept, the rest copies of `vertex`.
  void resize(std::size_t count, const Vertex& vertex = {});
  // No vertices, held inline again.
  void clear();

  // Whether the vertices are held in the list itself.
  bool Holds_Inline() const { return !Out_Of_Line(); }
  // The heap room of the list: its out-of-line array, 0 when inline.
  std::size_t Heap_Bytes() const { return Out_Of_Line() ? Capacity() * sizeof(Vertex) : 0; }

  friend bool operator==(const VertexList& a, const VertexList& b);

 private:
  // The word: the size, the count of leading vertices whose widths are held
  // inline, and whether the vertices are out of line.
  static constexpr std::uint32_t kOutOfLine = 0x80000000u;
  static constexpr int kWidthsShift = 28;
  static constexpr std::uint32_t kWidthsMask = 0x70000000u;
  static constexpr std::uint32_t kSizeMask = 0x0fffffffu;

  struct Widths {
    double start, end;
  };

  bool Out_Of_Line() const { return (word_ & kOutOfLine) != 0; }
  std::size_t Inline_Widths() const { return (word_ & kWidthsMask) >> kWidthsShift; }
  void Set_Inline_Widths(std::size_t count) {
    word_ = (word_ & ~kWidthsMask) | static_cast<std::uint32_t>(count) << kWidthsShift;
  }
  template <typename T>
  T Slot(std::size_t k) const {
    static_assert(sizeof(T) == kSlot);
    T value;
    std::memcpy(&value, room_ + k * kSlot, kSlot);
    return value;
  }
  template <typename T>
  void Store_Slot(std::size_t k, const T& value) {
    static_assert(sizeof(T) == kSlot);
    std::memcpy(room_ + k * kSlot, &value, kSlot);
  }
  // Points from the front, the widths of vertex i in slot kInline - 1 - i.
  Vertex Inline_At(std::size_t i) const {
    Vertex v{Slot<Point>(i)};
    if (i < Inline_Widths()) {
      const auto w = Slot<Widths>(kInline - 1 - i);
      v.start_width = w.start;
      v.end_width = w.end;
    }
    return v;
  }
  // Whether the list, `size` long, can hold `vertex` as its vertex i inline.
  bool Fits_Inline(std::size_t i, const Vertex& vertex, std::size_t size) const;
  void Store_Inline(std::size_t i, const Vertex& vertex);
  // Out of line, the room holds the array's address and then its capacity.
  static constexpr std::size_t kAddressBytes = sizeof(void*);
  Vertex* Heap() const {
    Vertex* heap = nullptr;
    std::memcpy(&heap, room_, kAddressBytes);
    return heap;
  }
  std::uint32_t Capacity() const {
    std::uint32_t capacity = 0;
    std::memcpy(&capacity, room_ + kAddressBytes, sizeof capacity);
    return capacity;
  }
  void Store_Heap(Vertex* heap, std::uint32_t capacity) {
    std::memcpy(room_, &heap, kAddressBytes);
    std::memcpy(room_ + kAddressBytes, &capacity, sizeof capacity);
  }
  void Set_Size(std::size_t size) { word_ = (word_ & ~kSizeMask) | static_cast<std::uint32_t>(size); }
  void Assign(const Vertex* vertices, std::size_t count);
  // Moves the vertices into an array of `capacity` (>= size()) of their own.
  void Move_Out_Of_Line(std::size_t capacity);
  void Free();

  static constexpr std::size_t kSlot = sizeof(Point);
  // The slots (inline) or the array and its capacity (out of line), read and
  // written by memcpy so that the list needs only 4-byte alignment and the
  // entity holding it stays within its slot.
  alignas(4) unsigned char room_[kInline * kSlot] = {};
  std::uint32_t word_ = 0;
};
// Five slots and a word, at 4-byte alignment: a polyline with its properties
// and closed flag takes 120 bytes.
static_assert(sizeof(VertexList) == 84 && alignof(VertexList) == 4);

}  // namespace vever::cadhost
