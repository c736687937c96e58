/*
 * Scans the table for a key; the result points into its entries.
 */
#include "assets/asset_table.hpp"

namespace zelvo::assets {

const AssetEntry* AssetTable::find(std::string_view key) const {
  for (const AssetEntry& e : entries) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

}  // namespace zelvo::assets
