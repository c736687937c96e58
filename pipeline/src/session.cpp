/*
 * Wraps DuckDB's C interface in objects that own what they open. A session holds one in-memory
 * database and its connection, with the sum function for values registered before any query runs;
 * query results own their DuckDB memory and pass it on by move. Failed statements all end in one
 * place, which trims the message, passes it through the filter if one is set and throws.
 */
#include "session.hpp"

#include "failure.hpp"
#include "value_sum.hpp"

namespace pipeline {

QueryResult::~QueryResult() {
  if (owned_) duckdb_destroy_result(&result_);
}

QueryResult::QueryResult(QueryResult&& other) noexcept : result_(other.result_), owned_(other.owned_) {
  // The handle is copied, so clearing the flag here is what keeps the result from being destroyed
  // twice.
  other.owned_ = false;
}

QueryResult& QueryResult::operator=(QueryResult&& other) noexcept {
  if (this != &other) {
    if (owned_) duckdb_destroy_result(&result_);
    result_ = other.result_;
    owned_ = other.owned_;
    other.owned_ = false;
  }
  return *this;
}

Session::Session() {
  const char* const step = "Datenbank öffnen";
  char* error = nullptr;
  // A null path is DuckDB's in-memory database.
  if (duckdb_open_ext(nullptr, &database_, nullptr, &error) != DuckDBSuccess) {
    const std::string message = error ? error : "unbekannter Fehler";
    duckdb_free(error);
    throw Failure(step, message);
  }
  // A constructor that throws gets no destructor call, so each failure from here on releases by
  // hand what the earlier steps opened, the connection before the database.
  if (duckdb_connect(database_, &connection_) != DuckDBSuccess) {
    duckdb_close(&database_);
    throw Failure(step, "Keine Verbindung zur Datenbank.");
  }
  if (!register_value_sum(connection_)) {
    duckdb_disconnect(&connection_);
    duckdb_close(&database_);
    throw Failure(step, "Die Summenfunktion für Werte konnte nicht angelegt werden.");
  }
}

Session::~Session() {
  duckdb_disconnect(&connection_);
  duckdb_close(&database_);
}

void Session::fail(const std::string& step, const char* message, duckdb_error_type type) const {
  std::string text = without_statement_context(message ? message : "unbekannter Fehler");
  if (filter_) text = filter_(std::move(text));
  // The advice after the first line speaks of database settings that the
  // user cannot change.
  if (type == DUCKDB_ERROR_OUT_OF_MEMORY)
    throw OutOfMemory(
        step, "Nicht genug Arbeitsspeicher, um die Liste auszuwerten. Details: " + text.substr(0, text.find('\n')));
  throw Failure(step, text);
}

void Session::execute(const std::string& sql, const std::string& step) {
  QueryResult result;
  const duckdb_state state = duckdb_query(connection_, sql.c_str(), &result.result_);
  // A failed query also leaves a result that must be destroyed, as it holds the error text.
  // Ownership is therefore taken before the state is checked, and the text stays valid until
  // `fail` has copied it.
  result.owned_ = true;
  if (state != DuckDBSuccess)
    fail(step, duckdb_result_error(&result.result_), duckdb_result_error_type(&result.result_));
}

QueryResult Session::query(const std::string& sql, const std::vector<std::string>& texts, const std::string& step) {
  duckdb_prepared_statement statement = nullptr;
  if (duckdb_prepare(connection_, sql.c_str(), &statement) != DuckDBSuccess) {
    // The error text belongs to the statement, so it is copied before the statement is destroyed.
    const std::string message = duckdb_prepare_error(statement) ? duckdb_prepare_error(statement) : "";
    duckdb_destroy_prepare(&statement);
    fail(step, message.c_str());
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // DuckDB counts parameters from 1, so texts[0] is bound to $1.
    if (duckdb_bind_varchar_length(statement, i + 1, texts[i].data(), texts[i].size()) != DuckDBSuccess) {
      duckdb_destroy_prepare(&statement);
      fail(step, "Parameter konnte nicht gebunden werden.");
    }
  }
  QueryResult result;
  const duckdb_state state = duckdb_execute_prepared(statement, &result.result_);
  result.owned_ = true;
  duckdb_destroy_prepare(&statement);
  if (state != DuckDBSuccess)
    fail(step, duckdb_result_error(&result.result_), duckdb_result_error_type(&result.result_));
  return result;
}

std::string Session::lower(const std::string& text) {
  QueryResult result = query("SELECT lower($1)", {text}, "Spaltenüberschriften lesen");
  char* value = duckdb_value_varchar(result.get(), 0, 0);
  std::string lowered = value ? value : "";
  // The caller owns the string DuckDB returns, so it is freed once copied.
  duckdb_free(value);
  return lowered;
}

std::string without_statement_context(std::string message) {
  // "Binder Error: x\nLINE 1: SELECT ..." becomes "Binder Error: x", which keeps the program's own
  // SQL out of the report.
  const std::size_t context = message.find("\nLINE ");
  if (context != std::string::npos) message.erase(context);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace pipeline
