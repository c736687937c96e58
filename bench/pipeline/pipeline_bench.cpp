// Measures the `pipeline` program against DuckDB itself on generated customer
// lists of 1 and 10 million rows (postal code; territory; value with decimal
// comma). For each list it prints the program's wall time (process start to
// exit, as the host sees it), the time of the same aggregating query run
// directly through DuckDB's C API in this process, and their ratio.
//
// Goals: the program within 10 % of DuckDB's own time, and under 2 s for
// 1 million rows. The lists are generated once into the folder given as the
// first argument (default build/bench/pipeline) and reused.
#include <duckdb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "aggregate.hpp"
#include "child_process.hpp"
#include "headings.hpp"
#include "program_run.hpp"
#include "value_sum.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rounds = 5;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void run_sql(duckdb_connection connection, const std::string& sql) {
  duckdb_result result;
  if (duckdb_query(connection, sql.c_str(), &result) != DuckDBSuccess) {
    std::fprintf(stderr, "bench: %s\n", duckdb_result_error(&result));
    std::exit(1);
  }
  duckdb_destroy_result(&result);
}

// About 8,000 postal codes, each in one of 40 territories, so the answer has
// as many rows as a real nation-wide list.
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
          " 'Gebiet ' || ((10000 + (i * 7919) % 8000) % 40) AS \"Gebiet\","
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

// The program's own query, built by its own code, run in this process.
double duckdb_seconds(const std::string& path, std::size_t& rows) {
  const auto start = Clock::now();
  duckdb_database db;
  duckdb_connection connection;
  duckdb_open(nullptr, &db);
  duckdb_connect(db, &connection);
  pipeline::register_value_sum(connection);
  const pipeline::HeadingMap headings =
      pipeline::build_heading_map({{"PLZ"}, {"Gebiet"}, {"Umsatz"}}, [](const std::string& h) {
        std::string lower = h;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
      });
  const std::string sql = pipeline::aggregate_sql(pipeline::Source{}, pipeline::find_columns(headings));
  duckdb_prepared_statement statement;
  duckdb_prepare(connection, sql.c_str(), &statement);
  duckdb_bind_varchar(statement, 1, path.c_str());
  pipeline::Result result;
  if (duckdb_execute_prepared(statement, result.get()) != DuckDBSuccess) {
    std::fprintf(stderr, "bench: %s\n", duckdb_result_error(result.get()));
    std::exit(1);
  }
  rows = pipeline::map_rows(result, pipeline::Reader::Csv).rows.size();
  const double elapsed = seconds_since(start);
  duckdb_destroy_result(result.get());
  duckdb_destroy_prepare(&statement);
  duckdb_disconnect(&connection);
  duckdb_close(&db);
  return elapsed;
}

// The program learns the headings before it writes its query; this is the
// cost of that first pass (DuckDB's CSV sniffing) on its own.
double heading_pass_seconds(const std::string& path) {
  duckdb_database db;
  duckdb_connection connection;
  duckdb_open(nullptr, &db);
  duckdb_connect(db, &connection);
  const auto start = Clock::now();
  duckdb_prepared_statement statement;
  duckdb_prepare(connection, ("SELECT * FROM " + pipeline::source_sql(pipeline::Source{}) + " LIMIT 0").c_str(),
                 &statement);
  duckdb_bind_varchar(statement, 1, path.c_str());
  duckdb_result result;
  duckdb_execute_prepared(statement, &result);
  const double elapsed = seconds_since(start);
  duckdb_destroy_result(&result);
  duckdb_destroy_prepare(&statement);
  duckdb_disconnect(&connection);
  duckdb_close(&db);
  return elapsed;
}

double program_seconds(const std::string& path, std::size_t& bytes) {
  const auto start = Clock::now();
  const pipeline::testing::Outcome outcome = pipeline::testing::run_pipeline(pipeline::testing::request_for(path));
  const double elapsed = seconds_since(start);
  if (outcome.status != 0) {
    std::fprintf(stderr, "bench: pipeline failed: %s\n", outcome.err.c_str());
    std::exit(1);
  }
  bytes = outcome.out.size();
  return elapsed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "build/bench/pipeline";
  std::filesystem::create_directories(folder);
  std::printf("pipeline benchmark: median of %d runs each, DuckDB %s\n", rounds, duckdb_library_version());
  {
    // What every run costs besides the file: start, library, database.
    const std::string tiny = std::filesystem::absolute(folder / "kunden-2.csv");
    std::FILE* f = std::fopen(tiny.c_str(), "w");
    std::fputs("PLZ;Gebiet;Umsatz\n10115;Nord;1,5\n10117;Süd;2\n", f);
    std::fclose(f);
    std::size_t bytes = 0;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(program_seconds(tiny, bytes));
    std::printf("%9d rows: pipeline %.3f s (start-up and a two-row file)\n", 2, median(times));
  }
  for (const long rows : {1'000'000L, 10'000'000L}) {
    const std::string path = std::filesystem::absolute(folder / ("kunden-" + std::to_string(rows) + ".csv"));
    generate(path, rows);
    std::size_t groups = 0, bytes = 0;
    duckdb_seconds(path, groups);  // warms the file cache
    std::vector<double> direct, program, headings;
    for (int i = 0; i < rounds; ++i) {
      direct.push_back(duckdb_seconds(path, groups));
      program.push_back(program_seconds(path, bytes));
      headings.push_back(heading_pass_seconds(path));
    }
    const double d = median(direct), p = median(program);
    std::printf(
        "%9ld rows (%zu groups, answer %zu bytes): pipeline %.3f s, DuckDB query %.3f s, "
        "ratio %.2f (goal <= 1.10)%s\n",
        rows, groups, bytes, p, d, p / d, rows == 1'000'000L ? (p < 2.0 ? ", under 2 s" : ", OVER 2 s") : "");
    std::printf("%9s of which the program's heading pass (DuckDB sniffing the file) %.3f s\n", "", median(headings));
  }
  return 0;
}
