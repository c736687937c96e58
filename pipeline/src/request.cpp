#include "request.hpp"

#include <iterator>
#include <nlohmann/json.hpp>

#include "failure.hpp"

namespace pipeline {

namespace {
const char* const step = "Anfrage lesen";
}

std::string read_request(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Failure(step, "Die Standardeingabe konnte nicht gelesen werden.");
  return parse_request(text);
}

std::string parse_request(const std::string& text) {
  nlohmann::json request;
  try {
    request = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw Failure(step, std::string("Die Anfrage ist kein gültiges JSON (") + e.what() + ").");
  }
  if (!request.is_object()) throw Failure(step, "Die Anfrage ist kein JSON-Objekt.");
  const auto input = request.find("input");
  if (input == request.end()) throw Failure(step, "Der Anfrage fehlt das Feld \"input\".");
  if (!input->is_string()) throw Failure(step, "Das Feld \"input\" der Anfrage ist kein Text.");
  std::string path = input->get<std::string>();
  // The operating system ends a path at its first NUL, so such a path would
  // name another file than the one the request names.
  if (path.find('\0') != std::string::npos) throw Failure(step, "Der Pfad im Feld \"input\" enthält ein NUL-Zeichen.");
  return path;
}

}  // namespace pipeline
