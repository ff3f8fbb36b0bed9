#pragma once
// The names of stratum codes (Q$4^al -> 第四系全新统冲积层) from the support library's text file
// of systems, series and genesis names, which users may edit for their own conventions.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "context/context.h"

namespace vever::legend {

inline constexpr const char* kStratumCatalogueFile = "stratum_names.txt";
inline constexpr const char* kUnnamedStratum = "请输入文字";

// Keys are held in upper case (ASCII letters only), so "q" and "Q", "Pt" and "PT" are one key.
using NameTable = std::map<std::string, std::string>;

struct StratumCatalogue {
  NameTable systems;                           // [系]: main symbol -> system
  NameTable series;                            // [统]: subscript -> series, for any other system
  std::map<std::string, NameTable> series_of;  // [统 X]: the series of system X alone
  NameTable genesis;                           // [成因]: superscript -> genesis, written after the series
  NameTable rocks;                             // [岩石]: rock symbols, named alone
};

struct CatalogueFinding {
  int line = 0;  // 1-based
  std::string message;
};

// A bad line gives a finding and is skipped; the rest of the file still counts.
StratumCatalogue Parse_Stratum_Catalogue(std::string_view text, std::vector<CatalogueFinding>& findings);

// The catalogue file found on the support search path (the syspath folder, then the installed
// library). Each finding becomes a diagnostic naming the file and line; a file found nowhere or
// unreadable gives one diagnostic and an empty catalogue, which names every code kUnnamedStratum.
StratumCatalogue Load_Stratum_Catalogue(context::Context& ctx);

// System, series and genesis of a stratum code: "Q$4^al" (subscript after $, superscript after
// ^, in either order) or written plainly as "Q4al", "K2", "Pt1". An unknown system is
// kUnnamedStratum; an unknown series or genesis is left out; a rock symbol is its name alone.
std::string Stratum_Name(const StratumCatalogue& catalogue, std::string_view code);

}  // namespace vever::legend
