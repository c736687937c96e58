#pragma once
#include <duckdb.h>

#include <functional>
#include <string>
#include <vector>

namespace pipeline {

// A materialised query result, destroyed with its owner.
class QueryResult {
 public:
  QueryResult() = default;
  ~QueryResult();
  QueryResult(QueryResult&& other) noexcept;
  QueryResult& operator=(QueryResult&& other) noexcept;
  QueryResult(const QueryResult&) = delete;
  QueryResult& operator=(const QueryResult&) = delete;

  duckdb_result* get() { return &result_; }

 private:
  friend class Session;
  duckdb_result result_{};
  bool owned_ = false;
};

// One in-memory DuckDB database with one connection, on which the program's
// own SQL functions are registered; nothing touches disk.
// Every failing statement throws Failure under the given step, with DuckDB's
// own message, which begins with the kind of error ("IO Error: ..."); when
// DuckDB runs out of memory the failure is an OutOfMemory.
class Session {
 public:
  // Rewrites DuckDB's messages before they are reported (for example to
  // name the user's file instead of the path DuckDB read it under).
  using MessageFilter = std::function<std::string(std::string)>;

  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void set_message_filter(MessageFilter filter) { filter_ = std::move(filter); }

  // A statement without parameters.
  void execute(const std::string& sql, const std::string& step);
  // A statement whose parameters $1, $2, ... are the given texts; outside
  // text reaches the SQL only this way.
  QueryResult query(const std::string& sql, const std::vector<std::string>& texts, const std::string& step);
  // DuckDB's Unicode lower-casing, the one the headings are matched with.
  std::string lower(const std::string& text);

 private:
  [[noreturn]] void fail(const std::string& step, const char* message,
                         duckdb_error_type type = DUCKDB_ERROR_INVALID) const;

  duckdb_database database_ = nullptr;
  duckdb_connection connection_ = nullptr;
  MessageFilter filter_;
};

// DuckDB appends the statement's text and a caret to its messages; the
// generated SQL tells the user nothing, so the report leaves it out.
std::string without_statement_context(std::string message);

}  // namespace pipeline
