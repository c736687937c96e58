#include "pipeline_run.hpp"

#include <variant>

#include "../shell/text.hpp"
#include "child_process.hpp"
#include "pipeline_request.hpp"

namespace zelvo::commands {

namespace {

// True when a well-formed sequence starts at `i`, its length in `n`;
// otherwise false, with the length of its maximal ill-formed part in `n`
// and whether the bytes ran out before the sequence was whole.
bool well_formed_at(std::string_view s, std::size_t i, std::size_t& n, bool& ran_out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  ran_out = false;
  if (b0 < 0x80) {
    n = 1;
    return true;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    n = 1;
    return false;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) {
      n = k;
      ran_out = true;
      return false;
    }
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) {
      n = k;
      return false;
    }
  }
  n = need + 1;
  return true;
}

}  // namespace

std::optional<std::string> describe_invalid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t n = 0;
    bool ran_out = false;
    if (!well_formed_at(bytes, i, n, ran_out)) {
      const std::string what = "Ausgabe ist kein gültiges UTF-8: ";
      if (ran_out) return what + "unvollständige Bytefolge ab Index " + std::to_string(i);
      return what + "ungültige Bytefolge von " + std::to_string(n) + " Byte ab Index " + std::to_string(i);
    }
    i += n;
  }
  return std::nullopt;
}

shell::Reply run_pipeline(const std::filesystem::path& program, std::string_view file) {
  auto run = run_child(program, {}, pipeline_request(file));
  if (auto* failure = std::get_if<ChildFailure>(&run)) {
    switch (failure->step) {
      case ChildFailure::Step::start: return shell::Reply::fail("Sidecar-Start: " + failure->text);
      case ChildFailure::Step::write: return shell::Reply::fail(std::move(failure->text));
      case ChildFailure::Step::wait: return shell::Reply::fail("Sidecar-Fehler: " + failure->text);
    }
  }
  auto& output = std::get<ChildOutput>(run);
  if (!output.succeeded()) return shell::Reply::fail("Pipeline abgebrochen: " + shell::to_valid_utf8(output.err));
  // The page parses the answer itself; here it only has to be text.
  if (auto problem = describe_invalid_utf8(output.out)) return shell::Reply::fail(std::move(*problem));
  return shell::Reply::ok(std::move(output.out));
}

}  // namespace zelvo::commands
