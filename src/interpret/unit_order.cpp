/*
 * Puts the units of all holes into one order from top to bottom and gives each logged interval its
 * position in it. Without a list, each change of unit down a hole becomes an edge of a graph;
 * sorting the graph gives the order, and a cycle becomes one error quoting the holes at odds. With
 * a list, each hole is matched down the list instead and no graph is built.
 */
#include "interpret/unit_order.h"

#include <functional>
#include <map>
#include <queue>

#include "base/numbers.h"
#include "base/text_codec.h"

namespace vever::interpret {

namespace {

// Hatch names are file names, matched ignoring letter case; stratum codes are compared as written.
std::string Code_Key(LogKind kind, const std::string& code) {
  return kind == LogKind::kLithology ? base::To_Lower_Ascii(code) : code;
}

// An edge "from lies above to", seen in one hole between two of its intervals.
struct Edge {
  int to = 0;
  int hole = 0;
  int upper = 0;  // interval of the unit above
  int lower = 0;  // interval of the unit below
};

// Nodes are numbered as first met, holes in model order and each from the top down. Build must run
// once before Sort, and Cycle needs what a failed Sort managed to place.
class OrderGraph {
 public:
  OrderGraph(const GroundModel& model, LogKind kind) : model_(model), kind_(kind) {}

  // Numbers the units of every hole and records who lies on whom.
  void Build(UnitOrder& order) {
    order.interval_units.resize(model_.holes.size());
    for (std::size_t h = 0; h < model_.holes.size(); ++h) {
      const auto& log = Log_Of(model_.holes[h], kind_);
      if (!log) continue;
      // A code that returns after another is a new unit: A, B, A gives A 0, B 0, A 1. So one hole
      // alone cannot form a cycle.
      std::map<std::string, int> occurrences;
      std::string previous;
      int unit = -1, last_interval = -1;
      for (std::size_t i = 0; i < log->intervals.size(); ++i) {
        const std::string key = Code_Key(kind_, log->intervals[i].code);
        if (key != previous || unit < 0) {
          const int above = unit;
          // The newline keeps code and count apart: without it, code a1 with count 0 and code a
          // with count 10 would both read a10.
          unit = Node(key + '\n' + std::to_string(occurrences[key]++), log->intervals[i].code);
          if (above >= 0)
            edges_[above].push_back({unit, static_cast<int>(h), last_interval, static_cast<int>(i)});
        }
        previous = key;
        last_interval = static_cast<int>(i);
        order.interval_units[h].push_back(unit);
      }
    }
  }

  // Kahn's order with ties to the first seen; false (the rest left out) on a cycle.
  bool Sort(std::vector<int>& sorted) const {
    std::vector<int> in(codes_.size(), 0);
    for (const auto& out : edges_)
      for (const Edge& e : out) ++in[e.to];
    // With A, C in the first hole and A, B, C in the second, the numbers are A 0, C 1, B 2; C
    // waits for both its edges, and the order comes out 0, 2, 1.
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (std::size_t n = 0; n < in.size(); ++n)
      if (in[n] == 0) ready.push(static_cast<int>(n));
    while (!ready.empty()) {
      const int n = ready.top();
      ready.pop();
      sorted.push_back(n);
      for (const Edge& e : edges_[n])
        if (--in[e.to] == 0) ready.push(e.to);
    }
    return sorted.size() == codes_.size();
  }

  // The edges of one cycle among the units Sort could not place.
  std::vector<Edge> Cycle(const std::vector<int>& sorted) const {
    std::vector<int> state(codes_.size(), 0);  // 0 open, 1 on the path, 2 done or placed
    // Placed units cannot be on a cycle. Units that merely lie below one are unplaced too, so the
    // cycle still has to be searched for.
    for (int n : sorted) state[n] = 2;
    std::vector<Edge> path;
    std::function<int(int)> visit = [&](int n) -> int {
      state[n] = 1;
      for (const Edge& e : edges_[n]) {
        if (state[e.to] == 2) continue;
        path.push_back(e);
        if (state[e.to] == 1) return e.to;
        if (const int start = visit(e.to); start >= 0) return start;
        path.pop_back();
      }
      state[n] = 2;
      return -1;
    };
    for (std::size_t n = 0; n < codes_.size(); ++n) {
      if (state[n] != 0) continue;
      path.clear();
      const int start = visit(static_cast<int>(n));
      if (start < 0) continue;
      // The path runs from n; the cycle is its part from the edge leaving `start`.
      std::size_t first = 0;
      while (first < path.size() && From(path, first, static_cast<int>(n)) != start) ++first;
      // For edges 0 to 1, 1 to 2 and 2 to 1, start is 1: the first edge only leads there and is
      // dropped.
      return {path.begin() + static_cast<long>(first), path.end()};
    }
    return {};
  }

  const std::string& Code(int n) const { return codes_[n]; }

 private:
  // codes_ and edges_ grow together, indexed by node number; the spelling met first is the one
  // kept for the unit.
  int Node(const std::string& key, const std::string& code) {
    const auto [it, added] = ids_.emplace(key, static_cast<int>(codes_.size()));
    if (added) {
      codes_.push_back(code);
      edges_.emplace_back();
    }
    return it->second;
  }
  static int From(const std::vector<Edge>& path, std::size_t k, int root) {
    return k == 0 ? root : path[k - 1].to;
  }

  const GroundModel& model_;
  LogKind kind_;
  std::map<std::string, int> ids_;
  std::vector<std::string> codes_;
  std::vector<std::vector<Edge>> edges_;
};

std::string Depth_Text(const data::Interval& interval) {
  return "第 " + std::to_string(interval.line) + " 行，底深 " + base::Format_General(interval.bottom);
}

// One finding for the cycle: per hole on it, which unit lies on which, with lines and depths.
base::Finding Contradiction(const GroundModel& model, LogKind kind, const std::vector<Edge>& cycle,
                            const std::string& list_file) {
  std::size_t begin = 0;  // start where the hole changes, so each hole's part reads as one
  // For holes 1, 0, 0, 1 the first edge matches the last, so begin becomes 1 and hole 1 is not
  // split in two.
  for (std::size_t k = 0; k < cycle.size(); ++k) {
    if (cycle[k].hole != cycle[(k + cycle.size() - 1) % cycle.size()].hole) {
      begin = k;
      break;
    }
  }
  std::string text;
  base::Finding finding{{}, 0, base::Severity::Error, kOrderContradiction, {}};
  for (std::size_t k = 0; k < cycle.size();) {
    const Edge& first = cycle[(begin + k) % cycle.size()];
    // Successive edges from one hole chain down it, so the first edge's upper unit lies above the
    // last edge's lower one.
    std::size_t run = 1;
    while (k + run < cycle.size() && cycle[(begin + k + run) % cycle.size()].hole == first.hole) ++run;
    const Edge& last = cycle[(begin + k + run - 1) % cycle.size()];
    const HoleModel& hole = model.holes[first.hole];
    const HoleLog& log = *Log_Of(hole, kind);
    const data::Interval& upper = log.intervals[first.upper];
    const data::Interval& lower = log.intervals[last.lower];
    if (finding.file.empty()) {
      finding.file = log.file;
      finding.line = upper.line;
    }
    if (!text.empty()) text += "；";
    text += "钻孔 " + hole.name + "（" + log.file + "）中 " + upper.code + "（" + Depth_Text(upper) +
            "）在 " + lower.code + "（" + Depth_Text(lower) + "）之上";
    k += run;
  }
  finding.message = text + "：各孔的层序相互矛盾，请在 " + list_file + " 中自上而下每行写一个代号";
  return finding;
}

}  // namespace

UnitOrder Infer_Unit_Order(const GroundModel& model, LogKind kind, const std::string& list_file) {
  UnitOrder order;
  OrderGraph graph(model, kind);
  graph.Build(order);
  std::vector<int> sorted;
  if (!graph.Sort(sorted)) {
    // On this path units stays empty and interval_units still holds node numbers, not positions,
    // so callers must check findings first.
    order.findings.push_back(Contradiction(model, kind, graph.Cycle(sorted), list_file));
    return order;
  }
  // The inverse of sorted: 2, 0, 1 gives node 2 rank 0, node 0 rank 1 and node 1 rank 2.
  std::vector<int> rank(sorted.size());
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    rank[sorted[k]] = static_cast<int>(k);
    order.units.push_back(graph.Code(sorted[k]));
  }
  for (auto& units : order.interval_units)
    for (int& unit : units) unit = rank[unit];
  return order;
}

UnitOrder Apply_Unit_List(const GroundModel& model, LogKind kind, const std::vector<std::string>& list,
                          const std::string& list_file) {
  UnitOrder order;
  order.units = list;
  order.interval_units.resize(model.holes.size());
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const auto& code : list) keys.push_back(Code_Key(kind, code));
  for (std::size_t h = 0; h < model.holes.size(); ++h) {
    const auto& log = Log_Of(model.holes[h], kind);
    if (!log) continue;
    int unit = -1;
    std::string previous;
    for (const auto& interval : log->intervals) {
      const std::string key = Code_Key(kind, interval.code);
      if (key != previous || unit < 0) {
        // The search starts below the last match and never goes back up: against the list A, B, C,
        // a log C, A fails at A. At the first interval -1 converts to the largest size_t, and
        // adding 1 wraps to 0.
        std::size_t next = static_cast<std::size_t>(unit) + 1;
        while (next < keys.size() && keys[next] != key) ++next;
        if (next == keys.size()) {
          order.findings.push_back({log->file, interval.line, base::Severity::Error, kCodeNotListed,
                                    "钻孔 " + model.holes[h].name + " 的代号 " + interval.code +
                                        " 不在层序文件 " + list_file + " 中" +
                                        (unit >= 0 ? "（在上一层之下）" : "")});
          // unit keeps the last match, so later intervals are still checked from there. The -1
          // holds this interval's place, keeping interval_units in step with the log.
          previous.clear();
          order.interval_units[h].push_back(-1);
          continue;
        }
        unit = static_cast<int>(next);
      }
      previous = key;
      order.interval_units[h].push_back(unit);
    }
  }
  return order;
}

}  // namespace vever::interpret
