#include "cadhost/dxf/dxf_entity_section.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "base/thread_limit.h"

namespace vever::cadhost {

namespace {

// A piece is some tens of kilobytes of text; a thread keeps two pieces ahead of the writer, and
// their strings go round again, so the text waiting in memory stays below a megabyte however large
// the drawing.
constexpr std::size_t kPieceEntities = 256;
constexpr std::size_t kPiecesAheadPerThread = 2;
constexpr std::size_t kThreadedFrom = 50'000;  // entities
constexpr int kMostThreads = 8;

struct Piece {
  const EntityList* entities = nullptr;
  std::size_t begin = 0, end = 0;  // positions in `entities`
  std::size_t first_index = 0;     // plan index of the entity at `begin`
  DxfOwner owner;
  FreeHandles free;  // where the free handles stand before its first entity
  std::string bytes;
  bool non_finite = false;
  bool done = false;
  std::exception_ptr failure;
};

void Write_Piece(DxfTagWriter& tags, const Piece& piece, const HandlePlan& handles, FreeHandles& free) {
  for (std::size_t i = piece.begin; i < piece.end; ++i) {
    Write_Dxf_Entity(tags, (*piece.entities)[i], handles.Entity_Handle(piece.first_index + i - piece.begin),
                     piece.owner, free);
  }
}

// Cuts the runs into pieces, each with the free handles as they stand when it begins.
std::vector<Piece> Cut_Pieces(const std::vector<DxfEntityRun>& runs, FreeHandles& free) {
  std::vector<Piece> pieces;
  for (const DxfEntityRun& run : runs) {
    const std::size_t count = run.entities->size();
    for (std::size_t begin = 0; begin < count; begin += kPieceEntities) {
      Piece& piece = pieces.emplace_back();
      piece.entities = run.entities;
      piece.begin = begin;
      piece.end = std::min(count, begin + kPieceEntities);
      piece.first_index = run.first_index + begin;
      piece.owner = run.owner;
      piece.free = free;
      for (std::size_t i = piece.begin; i < piece.end; ++i) free.Skip(Sub_Entity_Handles((*run.entities)[i]));
    }
  }
  return pieces;
}

// Pieces are taken in order. The helpers take them no further than a window ahead of the one
// being written; the writer, rather than sleep while the piece it needs is not done, formats the
// next untaken one itself (within twice the window), so it never waits on a thread the machine is
// slow to run while there is work it could do. Each side is woken only when the other has
// something for it.
class PieceQueue {
 public:
  PieceQueue(std::vector<Piece>& pieces, std::size_t window) : pieces_(pieces), window_(window) {}

  // For a helper: the next piece to format, or null when there is none (or the writing stopped).
  Piece* Take() {
    std::unique_lock lock(mutex_);
    ++helpers_waiting_;
    room_.wait(lock, [&] { return stopped_ || next_ >= pieces_.size() || next_ < written_ + window_; });
    --helpers_waiting_;
    if (stopped_ || next_ >= pieces_.size()) return nullptr;
    return &pieces_[next_++];
  }
  // For the writer, which needs piece `index`: null once it is done, else a piece to format.
  Piece* Next_For_Writer(std::size_t index) {
    std::unique_lock lock(mutex_);
    if (pieces_[index].done) return nullptr;
    if (next_ < pieces_.size() && next_ < index + 2 * window_) return &pieces_[next_++];
    writer_waits_for_ = index;
    ready_.wait(lock, [&] { return pieces_[index].done; });
    writer_waits_for_ = kNobody;
    return nullptr;
  }
  void Finished(Piece& piece) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      piece.done = true;
      wake = writer_waits_for_ == static_cast<std::size_t>(&piece - pieces_.data());
    }
    if (wake) ready_.notify_one();
  }
  // The piece's text is out: its string is kept for another piece.
  void Written(std::string bytes) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      ++written_;
      spare_.push_back(std::move(bytes));
      wake = helpers_waiting_ > 0;
    }
    if (wake) room_.notify_one();
  }
  std::string Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    std::string bytes = std::move(spare_.back());
    spare_.pop_back();
    return bytes;
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
  }

 private:
  static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);

  std::vector<Piece>& pieces_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable room_;   // helpers wait here for the window to move
  std::condition_variable ready_;  // the writer waits here for the piece it needs
  std::size_t next_ = 0;
  std::size_t written_ = 0;
  std::size_t writer_waits_for_ = kNobody;
  int helpers_waiting_ = 0;
  std::vector<std::string> spare_;
  bool stopped_ = false;
};

void Format_Piece(DxfTagWriter& tags, PieceQueue& queue, Piece& piece, const HandlePlan& handles) {
  try {
    tags.Reuse(queue.Spare());
    FreeHandles free = piece.free;
    Write_Piece(tags, piece, handles, free);
    piece.non_finite = tags.Saw_Non_Finite();
    piece.bytes = tags.Take_Bytes();
  } catch (...) {
    piece.failure = std::current_exception();
  }
  queue.Finished(piece);
}

void Format_Pieces(PieceQueue& queue, const HandlePlan& handles, bool ansi_1252) {
  DxfTagWriter tags(ansi_1252);
  while (Piece* piece = queue.Take()) Format_Piece(tags, queue, *piece, handles);
}

// Stops the threads however the writing ends, before they are joined.
struct StopOnExit {
  PieceQueue& queue;
  ~StopOnExit() { queue.Stop(); }
};

}  // namespace

int Dxf_Entity_Threads(std::size_t entities) {
  if (entities < kThreadedFrom) return 1;
  return base::Threads_For_Work(kMostThreads);
}

void Write_Dxf_Entity_Runs(DxfTagWriter& tags, const std::vector<DxfEntityRun>& runs,
                           const HandlePlan& handles, FreeHandles& free, bool ansi_1252, int threads) {
  if (threads <= 1) {
    for (const DxfEntityRun& run : runs) {
      Piece whole;
      whole.entities = run.entities;
      whole.end = run.entities->size();
      whole.first_index = run.first_index;
      whole.owner = run.owner;
      Write_Piece(tags, whole, handles, free);
    }
    return;
  }
  std::vector<Piece> pieces = Cut_Pieces(runs, free);
  PieceQueue queue(pieces, kPiecesAheadPerThread * static_cast<std::size_t>(threads));
  std::vector<std::jthread> helpers;
  StopOnExit stop{queue};  // destroyed before the helpers are joined
  // The writer formats too: `threads` in all.
  for (int t = 1; t < threads; ++t) helpers.emplace_back([&] { Format_Pieces(queue, handles, ansi_1252); });
  DxfTagWriter own(ansi_1252);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    while (Piece* next = queue.Next_For_Writer(i)) Format_Piece(own, queue, *next, handles);
    Piece& piece = pieces[i];
    if (piece.failure) std::rethrow_exception(piece.failure);
    tags.Formatted(piece.bytes, piece.non_finite);
    queue.Written(std::move(piece.bytes));
  }
}

}  // namespace vever::cadhost
