#include "reply_parts.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace zelvo::shell {

namespace {

// A UTF-8 continuation byte: a piece never ends in the middle of a character.
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view PartedText::piece(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends[index - 1];
  return std::string_view(*text).substr(begin, ends[index] - begin);
}

void PartedText::release_through(std::size_t index) {
  // Whole pages inside the part already sent; a text this long lives in
  // pages of its own, which its release returns to the system in one go.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<std::uintptr_t>(text->data());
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
  PartedText parted{std::make_shared<const std::string>(reply.take_text()), {}};
  const std::string& text = *parted.text;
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
  Entry fresh;
  fresh.text = std::move(text);
  auto& entry = texts_.emplace(id, std::move(fresh)).first->second;
  make_ahead(id, entry, 0);
  return id;
}

void ReplyParts::request(int id, std::size_t index, Deliver deliver) {
  const auto it = texts_.find(id);
  if (it == texts_.end() || index >= it->second.text.count()) {
    deliver(nullptr);
    return;
  }
  Entry& entry = it->second;
  if (entry.made && entry.made_index == index) {
    const std::string literal = std::move(*entry.made);
    entry.made.reset();
    hand_out(it, index, literal, std::move(deliver));
    return;
  }
  // A request that another one still waits for answers the older one with
  // nothing: the page asks for one piece at a time.
  if (entry.wanted) std::exchange(entry.wanted, nullptr)(nullptr);
  entry.wanted = std::move(deliver);
  entry.wanted_index = index;
  if (!entry.making) make_ahead(id, entry, index);
}

void ReplyParts::make_ahead(int id, Entry& entry, std::size_t index) {
  if (index >= entry.text.count()) return;
  entry.making = true;
  // The text stays alive with the thread, whatever becomes of the entry.
  std::thread([this, post = post_, id, index, text = entry.text.text, piece = entry.text.piece(index)] {
    auto literal = std::make_shared<std::string>(piece_literal(piece));
    post([this, id, index, literal] { literal_made(id, index, std::move(*literal)); });
  }).detach();
}

void ReplyParts::literal_made(int id, std::size_t index, std::string literal) {
  const auto it = texts_.find(id);
  if (it == texts_.end()) return;
  Entry& entry = it->second;
  entry.making = false;
  if (entry.wanted && entry.wanted_index == index) {
    hand_out(it, index, literal, std::exchange(entry.wanted, nullptr));
    return;
  }
  entry.made = std::move(literal);
  entry.made_index = index;
  if (entry.wanted) make_ahead(id, entry, entry.wanted_index);
}

void ReplyParts::hand_out(std::map<int, Entry>::iterator it, std::size_t index, const std::string& literal,
                          Deliver deliver) {
  const int id = it->first;
  Entry& entry = it->second;
  if (index + 1 == entry.text.count()) {
    texts_.erase(it);
  } else {
    entry.text.release_through(index);
    if (!entry.making) make_ahead(id, entry, index + 1);
  }
  deliver(&literal);
}

}  // namespace zelvo::shell
