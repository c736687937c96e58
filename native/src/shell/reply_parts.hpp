// A long text answer goes to the page in pieces, one message each, so that
// no single step on the window's thread, nor any one message between the
// processes, carries all of it. The page's core interface asks for the
// pieces one after the other and puts them together.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reply.hpp"

namespace zelvo::shell {

// A piece holds at most this many bytes; shorter texts go whole.
inline constexpr std::size_t kReplyPieceBytes = std::size_t{1} << 20;

struct PartedText {
  // Shared with the thread that makes the next piece's literal.
  std::shared_ptr<const std::string> text;
  std::vector<std::size_t> ends;  // where each piece ends, at a character's boundary
  std::size_t released = 0;       // the memory before this is given back
  std::size_t count() const { return ends.size(); }
  std::string_view piece(std::size_t index) const;
  // Gives the memory of the text up to the end of piece `index` back to the
  // system; that part is never read again.
  void release_through(std::size_t index);
};

// A piece as the window's thread hands it on: a JSON string literal in
// ASCII alone, which the script engine's parser turns into a string of one
// byte per character wherever the text allows, half the size of the
// engine's wide strings.
std::string piece_literal(std::string_view piece);

// The text of a successful reply whose value is a text longer than one
// piece, moved out of `reply` and cut into pieces; nothing for any other
// reply. Runs on any thread: the work is done before the window's thread
// sees the reply.
std::optional<PartedText> part_long_text(Reply& reply);

// The texts whose pieces the page still asks for, by their number. Used on
// the window's thread only; each piece's literal is made ahead on a thread
// of its own while the page takes the one before, so that the window's
// thread only hands literals on.
class ReplyParts {
 public:
  // Runs a function on the window's thread.
  using Post = std::function<void(std::function<void()>)>;
  // Receives the literal of the piece asked for, or null when the number or
  // index is unknown; on the window's thread, at once or once it is made.
  using Deliver = std::function<void(const std::string* literal)>;

  explicit ReplyParts(Post post) : post_(std::move(post)) {}

  int add(PartedText text);
  // A text is forgotten once its last piece has been handed out; what was
  // handed out is given back at once.
  void request(int id, std::size_t index, Deliver deliver);

 private:
  struct Entry {
    PartedText text;
    bool making = false;         // a literal is on its way
    std::size_t made_index = 0;  // the piece that `made` holds
    std::optional<std::string> made;
    std::size_t wanted_index = 0;  // the piece that `wanted` waits for
    Deliver wanted;
  };
  void make_ahead(int id, Entry& entry, std::size_t index);
  void literal_made(int id, std::size_t index, std::string literal);
  void hand_out(std::map<int, Entry>::iterator it, std::size_t index, const std::string& literal, Deliver deliver);

  Post post_;
  int next_id_ = 1;
  std::map<int, Entry> texts_;
};

}  // namespace zelvo::shell
