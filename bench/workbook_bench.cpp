// Importing a borehole workbook of 500 holes x 40 layers with every record kind, against reading
// the same cells' text from CSV files (the reference: no zip, no XML, no checks).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "workbook/book_export.h"
#include "workbook/book_import.h"
#include "workbook/csv_reader.h"
#include "workbook/xlsx_reader.h"
#include "workbook/xlsx_writer.h"

namespace {

using namespace vever::workbook;

constexpr int kHoles = 500;
constexpr int kLayers = 40;

// Lines follow the text formats of the borehole files, keyed by hole name plus extension. The
// values must import without findings, because BM_Import_Xlsx reports an error on the first one.
DataSet Generated_Set() {
  DataSet set;
  for (int i = 0; i < kHoles; ++i) {
    const std::string hole = "ZK" + std::to_string(1000 + i);
    set.holes.push_back(hole);
    // Three entries per hole: name, position in steps of 10, and a blank.
    set.hole_list.insert(set.hole_list.end(), {hole, std::to_string(i * 10), ""});
    set.hole_files[hole + ".ZK"] = {hole + ",6", "80.5,m", "120.25", "X=3245678.21,Y=512043.55",
                                    "50,",       "a",      "b"};
    Lines layers, zones, tests, samples, runs, cone, sleeve;
    // Goes in before the loop, so runs has 41 lines where layers has 40.
    runs.push_back("0,0");
    for (int k = 0; k < kLayers; ++k) {
      // Interval k runs from 2k to 2k + 2: k = 0 gives "0" and "2", k = 39 gives "78" and "80".
      const std::string top = std::to_string(k * 2), bottom = std::to_string(k * 2 + 2);
      layers.push_back(bottom + ",qb0" + std::to_string(k % 9));
      zones.push_back(bottom + "," + std::to_string(k % 6));
      // Three lines per test. The last one ends at 80.5, exactly the depth in the .ZK lines, so a
      // larger kLayers needs a deeper hole.
      tests.insert(tests.end(), {top, bottom + ".5", std::to_string(k % 30) + ".5"});
      // The third line joins a sample name and a number, as in "ZK1000-0,1".
      samples.insert(samples.end(), {top, bottom, hole + "-" + std::to_string(k) + ",1"});
      runs.push_back(bottom + "," + std::to_string(50 + k));
      // Cone and sleeve share their depths, 2.2 to 80.2, so their rows pair up.
      cone.push_back(bottom + ".2," + std::to_string(k) + ".25");
      sleeve.push_back(bottom + ".2," + std::to_string(k * 3) + ".5");
    }
    // Several extensions receive copies of one list, which is enough to exercise each record kind.
    for (const char* ext : {".-c", ".-b"}) set.hole_files[hole + ext] = layers;
    set.hole_files[hole + ".-g"] = zones;
    for (const char* ext : {".-m", ".-n", ".-q"}) set.hole_files[hole + ext] = tests;
    set.hole_files[hole + ".-o"] = samples;
    set.hole_files[hole + ".-e"] = runs;
    set.hole_files[hole + ".-f"] = runs;
    set.hole_files[hole + ".-l"] = {"12.5,2026-10-06"};
    set.hole_files[hole + ".-j"] = cone;
    set.hole_files[hole + ".-j1"] = sleeve;
  }
  return set;
}

// Joins the cells without quoting. An empty cell still gets its comma, so later columns keep their
// place: "a", "" and "b" become a,,b.
std::string Csv_Text(const Sheet& sheet) {
  std::string text;
  for (const Row& row : sheet.rows) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) text += (c ? "," : "") + row.cells[c];
    text += "\n";
  }
  return text;
}

// Members initialise in the order declared, and book and csv are built from folder, so folder must
// stay first.
struct Fixture {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vever-workbook-bench-" + std::to_string(::getpid()));
  std::string book = (folder / "book.xlsx").string();
  std::string csv = (folder / "csv").string();
  Fixture() {
    // Creates the parent folder as well, which the workbook written below needs.
    std::filesystem::create_directories(csv);
    // Both the workbook and the CSV files are written from this one Book, so the benchmarks read
    // the same cells.
    const Book book_cells = Book_From_Data_Set(Generated_Set());
    // Without the workbook there is nothing to measure, so the program stops here.
    if (!Write_Xlsx(book_cells, book)) std::abort();
    for (const Sheet& sheet : book_cells.sheets)
      std::ofstream(csv + "/" + sheet.name + ".csv", std::ios::binary) << Csv_Text(sheet);
  }
  ~Fixture() {
    // Receives a failed removal, so the destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// Built on the first call and shared by the three benchmarks; the folder is removed at normal
// program exit.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_Import_Xlsx(benchmark::State& state) {
  const Fixture& fixture = Shared();  // built before the clock runs
  for (auto _ : state) {
    const BookRead read = Read_Xlsx(fixture.book);
    const ImportResult result = Import_Book(*read.book);
    if (!result.findings.empty()) state.SkipWithError(result.findings.front().message.c_str());
    // Uses the result, so the compiler cannot drop the import as unused work.
    benchmark::DoNotOptimize(result.set.hole_files.size());
  }
}
BENCHMARK(BM_Import_Xlsx)->Unit(benchmark::kMillisecond);

// Runs the same Import_Book as the workbook case, so the gap to BM_Import_Xlsx reflects the file
// format, and the gap to BM_Read_Csv_Cells the import itself.
void BM_Import_Csv_Folder(benchmark::State& state) {
  const Fixture& fixture = Shared();
  for (auto _ : state) {
    // The temporary that owns the book lives until the end of this statement, long enough for the
    // import to read it.
    const ImportResult result = Import_Book(*Read_Csv_Folder(fixture.csv).book);
    benchmark::DoNotOptimize(result.set.hole_files.size());
  }
}
BENCHMARK(BM_Import_Csv_Folder)->Unit(benchmark::kMillisecond);

// The reference: the same cells' text read from CSV, nothing checked.
void BM_Read_Csv_Cells(benchmark::State& state) {
  // Fetched before the loop, so a first call that has to build the files is not timed.
  const Fixture& fixture = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(Read_Csv_Folder(fixture.csv).book->sheets.size());
}
BENCHMARK(BM_Read_Csv_Cells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
