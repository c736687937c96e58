/*
 * Runs the pipeline program on one file and turns every outcome into a reply for the page. The
 * request goes in on standard input; the output is passed on only after the child has succeeded
 * and its bytes have proved to be valid UTF-8.
 */
#include "pipeline_run.hpp"

#include "../text/utf8.hpp"
#include "child_process.hpp"
#include "pipeline_request.hpp"

namespace zelvo::commands {

std::optional<std::string> describe_invalid_utf8(std::string_view bytes) {
  const auto fault = text::first_utf8_fault(bytes);
  if (!fault) return std::nullopt;
  const std::string what = "Ausgabe ist kein gültiges UTF-8: ";
  // The bytes ended inside a sequence, so there is no faulty length to name, only where it began.
  if (fault->ran_out) return what + "unvollständige Bytefolge ab Index " + std::to_string(fault->at);
  return what + "ungültige Bytefolge von " + std::to_string(fault->length) + " Byte ab Index " +
         std::to_string(fault->at);
}

shell::Reply run_pipeline(const std::filesystem::path& program, std::string_view file) {
  auto run = run_child(program, {}, pipeline_request(file));
  if (!run.ok()) {
    ChildFailure& failure = run.error();
    switch (failure.step) {
      case ChildFailure::Step::start: return shell::Reply::fail("Sidecar-Start: " + failure.text);
      case ChildFailure::Step::write: return shell::Reply::fail(std::move(failure.text));
      // The text the dispatcher gives any blocking step that ends abnormally.
      case ChildFailure::Step::read: return shell::Reply::fail("task failed: " + failure.text);
      case ChildFailure::Step::wait: return shell::Reply::fail("Sidecar-Fehler: " + failure.text);
    }
  }
  auto& output = run.value();
  // A non-zero exit code and an end by signal both land here, before the output is looked at.
  // Invalid bytes in the error text are replaced, since it is only shown; in the output below they
  // fail the call.
  if (!output.succeeded()) return shell::Reply::fail("Pipeline abgebrochen: " + text::to_valid_utf8(output.err));
  // The page parses the answer itself; here it only has to be text.
  if (auto problem = describe_invalid_utf8(output.out)) return shell::Reply::fail(std::move(*problem));
  return shell::Reply::ok(std::move(output.out));
}

}  // namespace zelvo::commands
