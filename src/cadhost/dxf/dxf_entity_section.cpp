#include "cadhost/dxf/dxf_entity_section.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace vever::cadhost {

namespace {

// A piece is some tens of kilobytes of text; a thread keeps two pieces ahead of the writer, and
// their strings go round again, so the text waiting in memory stays below a megabyte however large
// the drawing.
constexpr std::size_t kPieceEntities = 256;
constexpr std::size_t kPiecesAheadPerThread = 2;
constexpr std::size_t kThreadedFrom = 50'000;  // entities
constexpr int kMostThreads = 4;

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

// Threads take pieces in order, no further than a window ahead of the one being written.
class PieceQueue {
 public:
  PieceQueue(std::vector<Piece>& pieces, std::size_t window) : pieces_(pieces), window_(window) {}

  // The next piece to format, or null when there is none (or the writing stopped).
  Piece* Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || next_ >= pieces_.size() || next_ < written_ + window_; });
    if (stopped_ || next_ >= pieces_.size()) return nullptr;
    return &pieces_[next_++];
  }
  // The piece at `index` when no thread has taken it yet: the writer formats it itself rather
  // than wait for a thread the machine is slow to run.
  Piece* Take_If_Untaken(std::size_t index) {
    std::lock_guard lock(mutex_);
    if (next_ != index || stopped_) return nullptr;
    return &pieces_[next_++];
  }
  void Finished(Piece& piece) {
    {
      std::lock_guard lock(mutex_);
      piece.done = true;
    }
    changed_.notify_all();
  }
  Piece& Wait_For(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pieces_[index].done; });
    return pieces_[index];
  }
  // The piece's text is out: its string is kept for another piece.
  void Written(std::string bytes) {
    {
      std::lock_guard lock(mutex_);
      ++written_;
      spare_.push_back(std::move(bytes));
    }
    changed_.notify_all();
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
    changed_.notify_all();
  }

 private:
  std::vector<Piece>& pieces_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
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
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMostThreads);
}

void Write_Dxf_Entity_Runs(DxfTagWriter& tags, const std::vector<DxfEntityRun>& runs,
                           const HandlePlan& handles, FreeHandles& free, bool ansi_1252, int threads) {
  if (threads <= 1) {
    for (const DxfEntityRun& run : runs) {
      Piece whole{run.entities, 0, run.entities->size(), run.first_index, run.owner};
      Write_Piece(tags, whole, handles, free);
    }
    return;
  }
  std::vector<Piece> pieces = Cut_Pieces(runs, free);
  PieceQueue queue(pieces, kPiecesAheadPerThread * static_cast<std::size_t>(threads));
  std::vector<std::jthread> workers;
  StopOnExit stop{queue};  // destroyed before the workers are joined
  for (int t = 0; t < threads; ++t) workers.emplace_back([&] { Format_Pieces(queue, handles, ansi_1252); });
  DxfTagWriter own(ansi_1252);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (Piece* untaken = queue.Take_If_Untaken(i)) Format_Piece(own, queue, *untaken, handles);
    Piece& piece = queue.Wait_For(i);
    if (piece.failure) std::rethrow_exception(piece.failure);
    tags.Formatted(piece.bytes, piece.non_finite);
    queue.Written(std::move(piece.bytes));
  }
}

}  // namespace vever::cadhost
