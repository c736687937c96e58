// Measures the `pipeline` program against the floor of its work on generated
// customer lists of 1 and 10 million rows (postal code; territory; value
// with decimal comma), each process started as the host starts it.
//
// The floor is the plain job in a process of its own on the same libduckdb:
// read_csv(all_varchar = true) of the same file, GROUP BY postal code and
// territory, sum(CAST(replace(value, ',', '.') AS DOUBLE)), every row
// fetched. Goal: the program within 1.15 times the floor. The same lists
// saved as Windows-1252 ("CSV" of German Excel) and as UTF-16 ("Unicode-
// Text", tab-separated) are measured beside the UTF-8 list; goal: within
// 1.2 times its time, with the same answer.
//
// The lists are generated once into the folder given as the first argument
// (default build/bench/pipeline) and reused. The machine's load is printed
// before and after, since other work on it moves every figure.
#include <duckdb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "program_run.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rounds = 5;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string load_average() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void run_sql(duckdb_connection connection, const std::string& sql) {
  duckdb_result result;
  if (duckdb_query(connection, sql.c_str(), &result) != DuckDBSuccess) {
    std::fprintf(stderr, "bench: %s\n", duckdb_result_error(&result));
    std::exit(1);
  }
  duckdb_destroy_result(&result);
}

// About 8,000 postal codes, each in one of 40 territories whose names hold
// umlauts, so the answer has as many rows as a real nation-wide list and
// the other encodings differ from UTF-8.
void generate(const std::string& path, long rows) {
  if (std::filesystem::exists(path)) return;
  std::printf("generating %s ...\n", path.c_str());
  std::fflush(stdout);
  duckdb_database db;
  duckdb_connection connection;
  duckdb_open(nullptr, &db);
  duckdb_connect(db, &connection);
  const std::string tmp = path + ".part";
  run_sql(connection,
          "COPY (SELECT CAST(10000 + (i * 7919) % 8000 AS VARCHAR) AS \"PLZ\","
          " 'Gebiet Süd ' || ((10000 + (i * 7919) % 8000) % 40) AS \"Gebiet\","
          " replace(printf('%.2f', (i % 100000) / 7.0), '.', ',') AS \"Umsatz\""
          " FROM range(" +
              std::to_string(rows) +
              ") AS r(i))"
              " TO '" +
              tmp + "' (FORMAT csv, HEADER true, DELIMITER ';')");
  duckdb_disconnect(&connection);
  duckdb_close(&db);
  std::filesystem::rename(tmp, path);
}

// The UTF-8 list re-encoded; its only characters beyond ASCII are "ü"
// (U+00FC) and the generator's line breaks.
void reencode(const std::string& from, const std::string& to, bool utf16) {
  if (std::filesystem::exists(to)) return;
  std::printf("generating %s ...\n", to.c_str());
  std::fflush(stdout);
  std::ifstream in(from, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  out.reserve(utf16 ? 2 * text.size() + 2 : text.size());
  if (utf16) out += "\xff\xfe";
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = static_cast<unsigned char>(text[i]);
    if (code == 0xC3) code = 0xC0 | (static_cast<unsigned char>(text[++i]) & 0x3F);  // two-byte Latin-1 letters
    if (utf16 && code == ';') code = '\t';
    out += static_cast<char>(code);
    if (utf16) out += '\0';
  }
  const std::string tmp = to + ".part";
  std::ofstream(tmp, std::ios::binary) << out;
  std::filesystem::rename(tmp, to);
}

// The floor, run as `pipeline_bench --floor <list>`.
int floor_job(const std::string& path) {
  duckdb_database db;
  duckdb_connection connection;
  duckdb_open(nullptr, &db);
  duckdb_connect(db, &connection);
  duckdb_prepared_statement statement;
  duckdb_prepare(connection,
                 "SELECT \"PLZ\", \"Gebiet\", sum(CAST(replace(\"Umsatz\", ',', '.') AS DOUBLE))"
                 " FROM read_csv($1, all_varchar = true) GROUP BY \"PLZ\", \"Gebiet\"",
                 &statement);
  duckdb_bind_varchar(statement, 1, path.c_str());
  duckdb_result result;
  if (duckdb_execute_prepared(statement, &result) != DuckDBSuccess) {
    std::fprintf(stderr, "bench: %s\n", duckdb_result_error(&result));
    return 1;
  }
  idx_t rows = 0;
  while (duckdb_data_chunk chunk = duckdb_fetch_chunk(result)) {
    rows += duckdb_data_chunk_get_size(chunk);
    duckdb_destroy_data_chunk(&chunk);
  }
  std::printf("%llu", static_cast<unsigned long long>(rows));
  std::fflush(stdout);
  // Like the program, the floor leaves without tearing DuckDB down.
  std::_Exit(0);
}

struct Run {
  double seconds = 0;
  std::string out;
};

Run timed(const std::vector<std::string>& argv, const std::string& input) {
  const auto start = Clock::now();
  pipeline::testing::Outcome outcome = pipeline::testing::run_process(argv, input);
  const double elapsed = seconds_since(start);
  if (outcome.status != 0) {
    std::fprintf(stderr, "bench: %s failed: %s\n", argv[0].c_str(), outcome.err.c_str());
    std::exit(1);
  }
  return {elapsed, std::move(outcome.out)};
}

Run program(const std::string& path) { return timed({PIPELINE_PROGRAM}, pipeline::testing::request_for(path)); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--floor") return floor_job(argv[2]);
  const std::string self = std::filesystem::canonical("/proc/self/exe");
  const std::filesystem::path folder = argc > 1 ? argv[1] : "build/bench/pipeline";
  std::filesystem::create_directories(folder);
  std::printf("pipeline benchmark: median of %d runs each, DuckDB %s, %u cores, load %s\n", rounds,
              duckdb_library_version(), std::thread::hardware_concurrency(), load_average().c_str());
  {
    // What every run costs besides the file: start, library, database.
    const std::string tiny = std::filesystem::absolute(folder / "kunden-2.csv");
    std::ofstream(tiny) << "PLZ;Gebiet;Umsatz\n10115;Nord;1,5\n10117;Süd;2\n";
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(program(tiny).seconds);
    std::printf("%9d rows: pipeline %.3f s (start-up and a two-row file)\n", 2, median(times));
  }
  for (const long rows : {1'000'000L, 10'000'000L}) {
    const std::string name = "liste-" + std::to_string(rows);
    const std::string utf8 = std::filesystem::absolute(folder / (name + ".csv"));
    const std::string ansi = std::filesystem::absolute(folder / (name + "-ansi.csv"));
    const std::string unicode = std::filesystem::absolute(folder / (name + "-unicode.txt"));
    generate(utf8, rows);
    reencode(utf8, ansi, false);
    reencode(utf8, unicode, true);
    timed({self, "--floor", utf8}, "");  // warms the file cache
    std::vector<double> floor, plain, windows1252, utf16;
    std::string groups, answer;
    bool same = true;
    for (int i = 0; i < rounds; ++i) {
      const Run f = timed({self, "--floor", utf8}, "");
      groups = f.out;
      floor.push_back(f.seconds);
      const Run p = program(utf8);
      // The same file gives the same answer byte for byte at every run.
      same = same && (answer.empty() || p.out == answer);
      answer = p.out;
      plain.push_back(p.seconds);
      const Run a = program(ansi);
      const Run u = program(unicode);
      same = same && a.out == answer && u.out == answer;
      windows1252.push_back(a.seconds);
      utf16.push_back(u.seconds);
    }
    const double f = median(floor), p = median(plain), a = median(windows1252), u = median(utf16);
    std::printf(
        "%9ld rows (%s groups, answer %zu bytes): pipeline %.3f s, floor (DuckDB alone) %.3f s, ratio %.2f "
        "(goal <= 1.15)\n",
        rows, groups.c_str(), answer.size(), p, f, p / f);
    std::printf(
        "%9s Windows-1252 %.3f s, ratio %.2f; UTF-16 %.3f s, ratio %.2f to the UTF-8 list (goal <= 1.20); "
        "answers %s\n",
        "", a, a / p, u, u / p, same ? "byte-identical at every run" : "DIFFERENT");
  }
  std::printf("load after: %s\n", load_average().c_str());
  return 0;
}
