// A long text answer goes to the page in pieces, one message each, so that
// no single step on the window's thread, nor any one message between the
// processes, carries all of it. The page's core interface asks for the
// pieces one after the other and puts them together.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reply.hpp"

namespace zelvo::shell {

// A piece holds at most this many bytes; shorter texts go whole.
inline constexpr std::size_t kReplyPieceBytes = std::size_t{1} << 20;

struct PartedText {
  std::string text;
  std::vector<std::size_t> ends;  // where each piece ends, at a character's boundary
  std::size_t released = 0;       // the memory before this is given back
  std::size_t count() const { return ends.size(); }
  std::string_view piece(std::size_t index) const;
  // Gives the memory of the text up to the end of piece `index` back to the
  // system; that part is never read again.
  void release_through(std::size_t index);
};

// A piece as the page receives it: a JSON string literal in ASCII alone,
// which the page's parser turns into a string of one byte per character
// wherever the text allows, half the size of the engine's wide strings.
std::string piece_literal(std::string_view piece);

// The text of a successful reply whose value is a text longer than one
// piece, moved out of `reply` and cut into pieces; nothing for any other
// reply. Runs on any thread: the work is done before the window's thread
// sees the reply.
std::optional<PartedText> part_long_text(Reply& reply);

// The texts whose pieces the page still asks for, by their number. Used on
// the window's thread only.
class ReplyParts {
 public:
  int add(PartedText text);
  // The piece, or nothing when the number or index is unknown.
  std::optional<std::string_view> piece(int id, std::size_t index) const;
  // What was handed out is given back; a text is forgotten once its last
  // piece has been handed out.
  void handed_out(int id, std::size_t index);

 private:
  int next_id_ = 1;
  std::map<int, PartedText> texts_;
};

}  // namespace zelvo::shell
