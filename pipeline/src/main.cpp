// pipeline: reads one import request on standard input, aggregates the named
// customer list per postal code and territory inside DuckDB, and writes the
// rows as one JSON answer on standard output. Any failure ends the run with a
// report on standard error and exit status 1.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "aggregate.hpp"
#include "answer_json.hpp"
#include "failure.hpp"
#include "headings.hpp"
#include "input_file.hpp"
#include "reader.hpp"
#include "request.hpp"
#include "session.hpp"
#include "text_encoding.hpp"

namespace {

void write_answer(const std::string& answer) {
  // One piece at the end: the answer is whole or the run fails.
  errno = 0;
  if (std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0) return;
  const int error = errno;
  if (error == EPIPE)
    throw pipeline::Failure("Antwort schreiben",
                            "Der Empfänger hat die Antwort vorzeitig geschlossen; sie ist unvollständig.");
  throw pipeline::Failure("Antwort schreiben", std::string("Die Antwort konnte nicht vollständig geschrieben werden") +
                                                   (error ? " (" + std::string(std::strerror(error)) + ")." : "."));
}

pipeline::Aggregated read_list(pipeline::Session& session, const pipeline::Source& source,
                               const pipeline::InputFile& file) {
  using namespace pipeline;
  const HeadingMap headings = build_heading_map(read_headings(session, source, file),
                                                [&session](const std::string& h) { return session.lower(h); });
  return aggregate(session, source, find_columns(headings), file);
}

void run() {
  using namespace pipeline;
  const std::string path = read_request(std::cin);
  Session session;
  const Source source = source_for(path);
  if (source.reader == Reader::Xlsx) load_spreadsheet_extension(session);
  InputFile file(path);
  session.set_message_filter([&file](std::string message) { return file.with_user_path(std::move(message)); });
  // DuckDB reads UTF-8 only; lists in the other encodings of spreadsheet
  // programs are read through a UTF-8 copy. Compressed lists are left to
  // DuckDB as they are.
  SniffedEncoding sniffed;
  if (source.reader == Reader::Csv && source.compression == Compression::None) {
    sniffed = sniff_encoding(file.start(64 * 1024));
    if (sniffed.encoding == Encoding::Binary) throw Failure("Datei lesen", not_a_text_list(path));
    if (sniffed.encoding != Encoding::Utf8) file.read_as_utf8(sniffed.encoding);
  }
  Aggregated list;
  try {
    list = read_list(session, source, file);
  } catch (const NotUtf8Text&) {
    // A start in plain ASCII says nothing about the encoding; the first
    // umlaut further on does.
    if (!sniffed.ascii_only || file.converted()) throw;
    file.read_as_utf8(Encoding::Windows1252);
    list = read_list(session, source, file);
  }
  write_answer(answer_json(list.rows, list.unread));
}

}  // namespace

int main() {
  // A reader that closes the answer early would otherwise end the program
  // by SIGPIPE without a word; ignored, the write fails and is reported.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    run();
    // The answer is out and the in-memory database holds nothing to keep;
    // tearing down DuckDB's worker threads would only delay the host.
    std::_Exit(0);
  } catch (const pipeline::Failure& failure) {
    std::fputs(failure.report().c_str(), stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pipeline: unerwarteter Fehler: %s\n", error.what());
  } catch (...) {
    std::fputs("pipeline: unerwarteter Fehler\n", stderr);
  }
  return 1;
}
