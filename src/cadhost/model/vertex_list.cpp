#include "cadhost/model/vertex_list.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace vever::cadhost {

namespace {

constexpr std::size_t kMaxSize = 0x7fffffffu;

Vertex* Allocate(std::size_t count) { return std::allocator<Vertex>().allocate(count); }

void Check_Size(std::size_t count) {
  if (count > kMaxSize) throw std::length_error("a polyline of more than 2^31 vertices");
}

}  // namespace

VertexList::VertexList(const VertexList& other) {
  if (other.Out_Of_Line()) {
    Assign(other.Heap(), other.size());
  } else {
    std::memcpy(room_, other.room_, sizeof room_);
    word_ = other.word_;
  }
}

VertexList& VertexList::operator=(const VertexList& other) {
  if (this != &other) *this = VertexList(other);
  return *this;
}

VertexList& VertexList::operator=(VertexList&& other) noexcept {
  if (this != &other) {
    Free();
    std::memcpy(room_, other.room_, sizeof room_);
    word_ = other.word_;
    other.word_ = 0;
  }
  return *this;
}

void VertexList::Assign(const Vertex* vertices, std::size_t count) {
  Check_Size(count);
  const bool plain =
      count <= kInline && std::all_of(vertices, vertices + count, [](const Vertex& v) { return v.Plain(); });
  if (plain) {
    for (std::size_t i = 0; i < count; ++i) Store_Point(i, vertices[i].p);
    word_ = static_cast<std::uint32_t>(count);
    return;
  }
  Vertex* heap = Allocate(count);
  std::uninitialized_copy_n(vertices, count, heap);
  const auto capacity = static_cast<std::uint32_t>(count);
  std::memcpy(room_, &heap, sizeof heap);
  std::memcpy(room_ + sizeof heap, &capacity, sizeof capacity);
  word_ = kOutOfLine | capacity;
}

void VertexList::Move_Out_Of_Line(std::size_t capacity) {
  Check_Size(capacity);
  const std::size_t count = size();
  Vertex* heap = Allocate(capacity);
  if (Out_Of_Line()) {
    std::uninitialized_copy_n(Heap(), count, heap);
    Free();
  } else {
    for (std::size_t i = 0; i < count; ++i) std::construct_at(heap + i, Vertex{Point_At(i)});
  }
  const auto room = static_cast<std::uint32_t>(capacity);
  std::memcpy(room_, &heap, sizeof heap);
  std::memcpy(room_ + sizeof heap, &room, sizeof room);
  word_ = kOutOfLine | static_cast<std::uint32_t>(count);
}

void VertexList::Free() {
  if (Out_Of_Line()) std::allocator<Vertex>().deallocate(Heap(), Capacity());
  word_ &= kSizeMask;
}

void VertexList::push_back(const Vertex& vertex) {
  const std::size_t count = size();
  if (!Out_Of_Line() && count < kInline && vertex.Plain()) {
    Store_Point(count, vertex.p);
  } else {
    if (!Out_Of_Line() || count == Capacity()) {
      Check_Size(count + 1);
      Move_Out_Of_Line(std::min(std::max<std::size_t>(2 * count, 2), kMaxSize));
    }
    std::construct_at(Heap() + count, vertex);
  }
  Set_Size(count + 1);
}

void VertexList::Set(std::size_t i, const Vertex& vertex) {
  if (!Out_Of_Line() && vertex.Plain()) {
    Store_Point(i, vertex.p);
    return;
  }
  if (!Out_Of_Line()) Move_Out_Of_Line(size());
  Heap()[i] = vertex;
}

void VertexList::reserve(std::size_t count) {
  if (count > (Out_Of_Line() ? Capacity() : kInline)) Move_Out_Of_Line(count);
}

void VertexList::resize(std::size_t count, const Vertex& vertex) {
  if (count < size()) {
    Set_Size(count);
    return;
  }
  reserve(count);
  while (size() < count) push_back(vertex);
}

void VertexList::clear() {
  Free();
  word_ = 0;
}

bool operator==(const VertexList& a, const VertexList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace vever::cadhost
