// Baking a deliverable: the baked object and the watermark put into the two
// placeholders of the viewer template. Both land inside one script element
// of the page, so no "</" of theirs may survive to close it early, and no
// "<!--" either: after one, a "<script" makes the HTML parser pass over the
// element's own closing tag and swallow the rest of the page.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::commands {

constexpr std::string_view kStatePlaceholder = "/*__ZELVO_STATE__*/ null";
constexpr std::string_view kWatermarkPlaceholder = "/*__ZELVO_WM__*/ \"\"";

// `text` with every match of `from` replaced by `to`: one scan from the
// start, matches never overlap, inserted text is not searched again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// The deliverable's text: every state placeholder replaced by `state_json`
// (its "</" turned into "<\/" and its "<!--" into "\u003c!--", the same
// text to the script), then, in that result, every watermark placeholder by
// the watermark as a string literal, likewise escaped.
std::string bake_viewer(std::string_view template_text, std::string_view state_json, std::string_view watermark);

}  // namespace zelvo::commands
