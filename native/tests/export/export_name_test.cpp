#include "export/export_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelvo::commands {
namespace {

// "Zelvo_" + filler + ext, `bytes` long in all.
std::string name_of_length(std::size_t bytes, std::string_view ext = ".png", std::string_view fill = "") {
  std::string name = "Zelvo_" + std::string(fill);
  name.append(bytes - name.size() - ext.size(), 'a');
  name.append(ext);
  return name;
}

TEST(ExportFileName, Accepted) {
  const std::string cases[] = {
      "Zelvo_karte.png",
      "Zelvo_Gebiete.csv",
      "Zelvo_Standorte.csv",
      "Zelvo_projekt.json",
      "Zelvo_Vorlage.xlsx",
      "Zelvo_karte.svg",
      name_of_length(150),               // the upper end
      name_of_length(150, ".png", "ü"),  // "ü" counts two bytes
      "Zelvo_.png",                      // nothing between prefix and extension
      "Zelvo_karte.v2.final.png",        // only the last "." counts
      "Zelvo_Nord Süd.png",              // blank
      "Zelvo_12:30.csv",                 // ":"
      "Zelvo_*?<>|\".json",              // further characters the rule leaves alone
      "Zelvo_a\u00A0b.svg",              // U+00A0, the first character after the C1 controls
      "Zelvo_Karte 🗺️ 🇩🇪.png",
  };
  for (const auto& name : cases) EXPECT_TRUE(is_export_file_name(name)) << name;
}

TEST(ExportFileName, Rejected) {
  const std::string cases[] = {
      name_of_length(151),
      name_of_length(151, ".png", "ü"),
      "",
      "Zelvo",
      "Zelvo_",        // too short / the prefix alone
      "Zelvo_karte",   // no "."
      "Zelvo_karte.",  // ends in "."
      "Zelvo_karte.PNG",
      "Zelvo_karte.Json",  // upper-case extension
      "zelvo_karte.png",
      "ZELVO_karte.png",
      "Zelvo-karte.png",
      " Zelvo_karte.png",
      "Zelvo_karte.png.txt",
      "Zelvo_karte.jpeg",
      "Zelvo_karte.pn",
      "Zelvo_karte. png",
      "Zelvo_karte.png ",
      "Zelvo_a/b.png",
      "Zelvo_a\\b.png",
      "Zelvo_a\tb.png",
      "Zelvo_a\nb.png",
      "Zelvo_\x1F.png",
      std::string("Zelvo_a\0b.png", 13),
      "Zelvo_a\x7F"
      "b.png",  // U+007F
      "Zelvo_a\u0080b.png",
      "Zelvo_a\u0085b.png",
      "Zelvo_a\u009Fb.png",
      "Zelvo_J\xFCrgen.png",  // Latin-1 bytes: no text at all
      "Zelvo_a\xC2.png",
  };
  for (const auto& name : cases) EXPECT_FALSE(is_export_file_name(name)) << testing::PrintToString(name);
}

TEST(ExportFileName, ExtensionIsTheTextAfterTheLastDot) {
  const struct {
    std::string_view name, ext;
  } cases[] = {
      {"Zelvo_karte.png", "png"}, {"Zelvo_a.b.xlsx", "xlsx"}, {"Zelvo_karte", ""},
      {"Zelvo_karte.", ""},       {".json", "json"},          {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(export_extension(c.name), c.ext) << c.name;
}

}  // namespace
}  // namespace zelvo::commands
