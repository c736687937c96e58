#include "reply_parts.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace zelvo::shell {

namespace {

// A UTF-8 continuation byte: a piece never ends in the middle of a character.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view PartedText::piece(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends[index - 1];
  return std::string_view(text).substr(begin, ends[index] - begin);
}

void PartedText::release_through(std::size_t index) {
  // Whole pages inside the part already sent; a text this long lives in
  // pages of its own, which its release returns to the system in one go.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t from = (base + released + page - 1) / page * page;
  const std::uintptr_t to = (base + ends[index]) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  released = std::max(released, static_cast<std::size_t>(to - base));
}

std::string piece_literal(std::string_view piece) {
  return Json(std::string(piece)).dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::optional<PartedText> part_long_text(Reply& reply) {
  if (!reply.is_ok() || reply.json_text() || !reply.value().is_string()) return std::nullopt;
  auto& value = reply.value().get_ref<const std::string&>();
  if (value.size() <= kReplyPieceBytes) return std::nullopt;
  PartedText parted{reply.take_text(), {}};
  const std::string& text = parted.text;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + kReplyPieceBytes);
    while (end < text.size() && end > at + 1 && continues(text[end])) --end;
    parted.ends.push_back(end);
    at = end;
  }
  return parted;
}

int ReplyParts::add(PartedText text) {
  const int id = next_id_++;
  texts_.emplace(id, std::move(text));
  return id;
}

std::optional<std::string_view> ReplyParts::piece(int id, std::size_t index) const {
  const auto it = texts_.find(id);
  if (it == texts_.end() || index >= it->second.count()) return std::nullopt;
  return it->second.piece(index);
}

void ReplyParts::handed_out(int id, std::size_t index) {
  const auto it = texts_.find(id);
  if (it == texts_.end() || index >= it->second.count()) return;
  if (index + 1 == it->second.count()) {
    texts_.erase(it);
  } else {
    it->second.release_through(index);
  }
}

}  // namespace zelvo::shell
