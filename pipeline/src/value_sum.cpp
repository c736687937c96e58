/*
 * Gives a DuckDB connection an aggregate that sums text cells under both readings of a cell such
 * as "1.500". Each row is parsed by read_value_cell into the state DuckDB assigns it, combine
 * merges partial states, and finalize packs both sums into a BLOB that summary_of unpacks. Neither
 * reading is chosen here: the contrary flag travels with the sums so that the choice can be made
 * from the whole group.
 */
#include "value_sum.hpp"

#include <cstring>
#include <memory>
#include <new>

#include "exact_sum.hpp"
#include "value_cell.hpp"

namespace pipeline {

namespace {

struct State {
  ExactSum plain;
  ExactSum ambiguous;  // in the thousands reading
  uint64_t numbers = 0;
  uint64_t unread = 0;
  bool contrary = false;
};

// DuckDB keeps states at 8-byte alignment and may move them byte for byte,
// which the state's members (integers and owning pointers) allow.
static_assert(alignof(State) <= 8);

State& state_at(duckdb_aggregate_state state) { return *reinterpret_cast<State*>(state); }

idx_t state_size(duckdb_function_info) { return sizeof(State); }

// DuckDB hands over raw memory, so the members are constructed in place; state_destroy is the
// counterpart that releases what they own.
void state_init(duckdb_function_info, duckdb_aggregate_state state) { new (state) State(); }

void state_destroy(duckdb_aggregate_state* states, idx_t count) {
  for (idx_t i = 0; i < count; ++i) state_at(states[i]).~State();
}

void update(duckdb_function_info, duckdb_data_chunk input, duckdb_aggregate_state* states) {
  const idx_t rows = duckdb_data_chunk_get_size(input);
  duckdb_vector cells = duckdb_data_chunk_get_vector(input, 0);
  auto* texts = static_cast<duckdb_string_t*>(duckdb_vector_get_data(cells));
  uint64_t* validity = duckdb_vector_get_validity(cells);
  for (idx_t row = 0; row < rows; ++row) {
    // A null mask means that no row is NULL. NULL cells count neither as numbers nor as unread.
    if (validity && !duckdb_validity_row_is_valid(validity, row)) continue;
    State& state = state_at(states[row]);
    // The text is taken from the element in the vector, not from a copy: short strings lie inside
    // duckdb_string_t itself.
    const ValueCell cell = read_value_cell(
        {duckdb_string_t_data(&texts[row]), static_cast<std::size_t>(duckdb_string_t_length(texts[row]))});
    switch (cell.kind) {
      case ValueCell::Kind::Empty: break;
      case ValueCell::Kind::Unread: ++state.unread; break;
      case ValueCell::Kind::Number:
        ++state.numbers;
        state.plain.add(cell.value);
        state.contrary |= cell.contrary;
        break;
      // Leaves contrary alone, since such a cell is no evidence for either reading.
      case ValueCell::Kind::Ambiguous:
        ++state.numbers;
        state.ambiguous.add(cell.value);
        break;
    }
  }
}

void combine(duckdb_function_info, duckdb_aggregate_state* source, duckdb_aggregate_state* target, idx_t count) {
  for (idx_t i = 0; i < count; ++i) {
    const State& from = state_at(source[i]);
    State& to = state_at(target[i]);
    to.plain.add(from.plain);
    to.ambiguous.add(from.ambiguous);
    to.numbers += from.numbers;
    to.unread += from.unread;
    to.contrary |= from.contrary;
  }
}

// The BLOB: the two sums, the unread count and two flags.
struct Packed {
  double as_thousands;
  double as_decimals;
  uint64_t unread;
  uint8_t has_number;
  uint8_t contrary;
};

void finalize(duckdb_function_info, duckdb_aggregate_state* source, duckdb_vector result, idx_t count, idx_t offset) {
  for (idx_t i = 0; i < count; ++i) {
    const State& state = state_at(source[i]);
    // "12.75" and "1.500" leave 12.75 in plain and 1500 in ambiguous: 1512.75 as thousands, 14.25
    // as decimals.
    ExactSum thousands = state.plain;
    thousands.add(state.ambiguous);
    ExactSum decimals = state.plain;
    // Divides the group's sum once instead of each cell, so that the quotient is rounded only
    // once.
    decimals.add(state.ambiguous.rounded() / 1000);
    const Packed packed{thousands.rounded(), decimals.rounded(), state.unread, state.numbers > 0, state.contrary};
    char bytes[sizeof packed];
    // The bytes keep the struct's in-memory layout, so summary_of must read them with the same
    // Packed.
    std::memcpy(bytes, &packed, sizeof packed);
    duckdb_vector_assign_string_element_len(result, offset + i, bytes, sizeof bytes);
  }
}

}  // namespace

bool register_value_sum(duckdb_connection connection) {
  duckdb_aggregate_function function = duckdb_create_aggregate_function();
  duckdb_aggregate_function_set_name(function, value_sum_function);
  duckdb_logical_type text = duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
  duckdb_logical_type blob = duckdb_create_logical_type(DUCKDB_TYPE_BLOB);
  duckdb_aggregate_function_add_parameter(function, text);
  duckdb_aggregate_function_set_return_type(function, blob);
  duckdb_destroy_logical_type(&text);
  duckdb_destroy_logical_type(&blob);
  duckdb_aggregate_function_set_functions(function, state_size, state_init, update, combine, finalize);
  // Without the destructor, memory owned by the sums would leak with every state.
  duckdb_aggregate_function_set_destructor(function, state_destroy);
  const bool registered = duckdb_register_aggregate_function(connection, function) == DuckDBSuccess;
  duckdb_destroy_aggregate_function(&function);
  return registered;
}

ValueSummary summary_of(std::string_view blob) {
  ValueSummary summary;
  Packed packed{};
  // A BLOB of any other size, an empty one included, yields the default summary.
  if (blob.size() != sizeof packed) return summary;
  std::memcpy(&packed, blob.data(), sizeof packed);
  // Tells a group without numbers, whose sums stay at their defaults, from one such as "5" and
  // "-5" that adds up to zero.
  if (packed.has_number) {
    summary.as_thousands = packed.as_thousands;
    summary.as_decimals = packed.as_decimals;
  }
  summary.contrary = packed.contrary;
  summary.unread = packed.unread;
  return summary;
}

}  // namespace pipeline
