#pragma once
#include <optional>
#include <string>

namespace pipeline {

// One aggregated row of the answer's `karte`, in the page's import format.
struct MapRow {
  std::string plz;
  std::string gebiet;
  std::optional<double> wert;
  std::string beschreibung;
  std::string farbe;

  bool operator==(const MapRow&) const = default;
};

}  // namespace pipeline
