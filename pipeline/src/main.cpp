// pipeline: reads one import request on standard input, aggregates the named
// customer list per postal code and territory inside DuckDB, and writes the
// rows as one JSON answer on standard output. Any failure ends the run with a
// report on standard error and exit status 1.
#include <cstdio>
#include <cstdlib>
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

namespace {

void write_answer(const std::string& answer) {
    // One piece at the end: the answer is whole or the run fails.
    if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0)
        throw pipeline::Failure("Antwort schreiben", "Die Antwort konnte nicht vollständig geschrieben werden.");
}

void run() {
    using namespace pipeline;
    const std::string path = read_request(std::cin);
    Session session;
    const Reader reader = reader_for(path);
    if (reader == Reader::Xlsx) load_spreadsheet_extension(session);
    const InputFile file(path);
    session.set_message_filter([&file](std::string message) { return file.with_user_path(std::move(message)); });
    const HeadingMap headings = build_heading_map(read_headings(session, reader, file),
                                                  [&session](const std::string& h) { return session.lower(h); });
    const Columns columns = find_columns(headings);
    const std::vector<MapRow> rows = aggregate(session, reader, columns, file);
    write_answer(answer_json(rows));
}

}  // namespace

int main() {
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
