/*
 * Keeps a polyline's vertices in either of two forms and moves them from the inline slots to a
 * heap array when a change no longer fits. Every change goes through word_, which tells how room_
 * is to be read, so the room and the word must be updated together. push_back and Set ask
 * Fits_Inline before they store, and Move_Out_Of_Line is the one-way step to the array. Only
 * clear, or assignment from a list held inline, brings a list back inline.
 */
#include "cadhost/model/vertex_list.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>

namespace vever::cadhost {

namespace {

// The largest size the low 28 bits of word_ can hold; a larger one would spill into the widths
// count and the out-of-line flag.
constexpr std::size_t kMaxSize = 0x0fffffffu;

// +0 only: a -0 is kept as given, out of line.
bool Is_Zero(double value) { return std::bit_cast<std::uint64_t>(value) == 0; }
bool Has_Widths(const Vertex& v) { return !Is_Zero(v.start_width) || !Is_Zero(v.end_width); }

Vertex* Allocate(std::size_t count) { return std::allocator<Vertex>().allocate(count); }

void Check_Size(std::size_t count) {
  if (count > kMaxSize) throw std::length_error("a polyline of more than 268,435,455 vertices");
}

}  // namespace

VertexList::VertexList(const VertexList& other) {
  if (other.Out_Of_Line()) {
    // Assign chooses the form afresh, so the copy of an out-of-line list may be inline, and an
    // array gets no spare capacity.
    Assign(other.Heap(), other.size());
  } else {
    std::memcpy(room_, other.room_, sizeof room_);
    word_ = other.word_;
  }
}

VertexList& VertexList::operator=(const VertexList& other) {
  // The copy is complete before the old array is freed, so a failed allocation leaves this list as
  // it was.
  if (this != &other) *this = VertexList(other);
  return *this;
}

VertexList& VertexList::operator=(VertexList&& other) noexcept {
  if (this != &other) {
    Free();
    std::memcpy(room_, other.room_, sizeof room_);
    word_ = other.word_;
    // The array now belongs to this list; without this the other's destructor would free it too.
    other.word_ = 0;
  }
  return *this;
}

// On a list just made: the vertices inline if they fit, else in an array of
// just their number.
void VertexList::Assign(const Vertex* vertices, std::size_t count) {
  Check_Size(count);
  std::size_t widths = 0;
  bool bulged = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Widths are kept for a leading run, so a vertex without any still takes a slot before a wide
    // one. Three points with only the second wide need 3 + 2 = 5 slots and fit; with the third
    // wide they need 6 and do not.
    if (Has_Widths(vertices[i])) widths = i + 1;
    bulged = bulged || !Is_Zero(vertices[i].bulge);
  }
  if (!bulged && count + widths <= kInline) {
    for (std::size_t i = 0; i < count; ++i) Store_Slot(i, vertices[i].p);
    for (std::size_t i = 0; i < widths; ++i)
      Store_Slot(kInline - 1 - i, Widths{vertices[i].start_width, vertices[i].end_width});
    word_ = static_cast<std::uint32_t>(count) | static_cast<std::uint32_t>(widths) << kWidthsShift;
    return;
  }
  Vertex* heap = Allocate(count);
  std::uninitialized_copy_n(vertices, count, heap);
  const auto capacity = static_cast<std::uint32_t>(count);
  Store_Heap(heap, capacity);
  word_ = kOutOfLine | capacity;
}

bool VertexList::Fits_Inline(std::size_t i, const Vertex& vertex, std::size_t size) const {
  const std::size_t widths = Has_Widths(vertex) ? std::max(Inline_Widths(), i + 1) : Inline_Widths();
  return Is_Zero(vertex.bulge) && size + widths <= kInline;
}

void VertexList::Store_Inline(std::size_t i, const Vertex& vertex) {
  Store_Slot(i, vertex.p);
  std::size_t widths = Inline_Widths();
  if (Has_Widths(vertex) && i >= widths) {
    // The vertices between the last one with widths and this one have none.
    for (std::size_t k = widths; k < i; ++k) Store_Slot(kInline - 1 - k, Widths{0, 0});
    widths = i + 1;
    Set_Inline_Widths(widths);
  }
  // Also writes zeros when Set takes the widths from a vertex inside the run, as the run itself
  // does not shrink.
  if (i < widths) Store_Slot(kInline - 1 - i, Widths{vertex.start_width, vertex.end_width});
}

void VertexList::Move_Out_Of_Line(std::size_t capacity) {
  Check_Size(capacity);
  const std::size_t count = size();
  Vertex* heap = Allocate(capacity);
  if (Out_Of_Line()) {
    std::uninitialized_copy_n(Heap(), count, heap);
    Free();
  } else {
    // The slots are read before Store_Heap writes the address over them.
    for (std::size_t i = 0; i < count; ++i) std::construct_at(heap + i, Inline_At(i));
  }
  const auto room = static_cast<std::uint32_t>(capacity);
  Store_Heap(heap, room);
  word_ = kOutOfLine | static_cast<std::uint32_t>(count);
}

void VertexList::Free() {
  if (!Out_Of_Line()) return;
  std::allocator<Vertex>().deallocate(Heap(), Capacity());
  word_ = static_cast<std::uint32_t>(size());
}

void VertexList::push_back(const Vertex& vertex) {
  const std::size_t count = size();
  if (!Out_Of_Line() && Fits_Inline(count, vertex, count + 1)) {
    Store_Inline(count, vertex);
  } else {
    if (!Out_Of_Line() || count == Capacity()) {
      // At kMaxSize the capped capacity would equal the count and leave no room for the new
      // vertex, so this must throw first.
      Check_Size(count + 1);
      Move_Out_Of_Line(std::min(std::max<std::size_t>(2 * count, 2), kMaxSize));
    }
    std::construct_at(Heap() + count, vertex);
  }
  Set_Size(count + 1);
}

void VertexList::Set(std::size_t i, const Vertex& vertex) {
  if (!Out_Of_Line()) {
    if (Fits_Inline(i, vertex, size())) {
      Store_Inline(i, vertex);
      return;
    }
    Move_Out_Of_Line(size());
  }
  Heap()[i] = vertex;
}

void VertexList::reserve(std::size_t count) {
  if (count > (Out_Of_Line() ? Capacity() : kInline)) Move_Out_Of_Line(count);
}

void VertexList::resize(std::size_t count, const Vertex& vertex) {
  if (count < size()) {
    // Keeps the run of widths no longer than the list: three points with two widths cut to one
    // vertex keep one width.
    if (!Out_Of_Line()) Set_Inline_Widths(std::min(Inline_Widths(), count));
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
