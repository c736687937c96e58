#include "commands.hpp"

#include <string>

namespace zelvo::commands {

// A command whose body has not arrived yet tells the page so plainly, and
// nothing else happens.
Reply not_yet(std::string_view name) {
  return Reply::fail("Der Befehl " + std::string(name) + " ist in dieser Version noch nicht verfügbar.");
}

}  // namespace zelvo::commands
