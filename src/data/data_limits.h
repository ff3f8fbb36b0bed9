#pragma once
// What a data set may hold: counts and numbers no real profile reaches, and the names that may be
// joined to a folder. Past these a reader stops or refuses, with a finding that names the line.
#include <string_view>

namespace vever::data {

// Records (holes, layers, tests, samples: one line, or three for a three-line file) per file.
inline constexpr int kMaxRecords = 10'000;
// Points per point file: a ground line every half metre over fifty kilometres.
inline constexpr int kMaxPoints = 100'000;
// The largest distance, depth, elevation or scale taken from a file, and the largest extent the
// drawing loops accept: ten kilometres of paper.
inline constexpr double kLargestExtent = 1e7;

// Why a hole name or a code cannot name a file in its folder (a "/" or "\", "..", a control
// character or NUL); nullptr when it can. Chinese, blanks and single dots ("ZK1.1") are names.
const char* Name_Problem(std::string_view name);

// True for a finite value within ±kLargestExtent.
bool In_Range(double value);

}  // namespace vever::data
