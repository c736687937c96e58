#include "exact_sum.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace pipeline {

namespace {

constexpr int fixed_scale = 70;   // the fixed point's unit is 2^-70
constexpr int wide_base = -1088;  // limb 0's unit is 2^-1088
constexpr uint64_t low32 = 0xFFFFFFFFu;

// v = ±mantissa · 2^exponent, the mantissa an integer without trailing zeros.
struct Parts {
  uint64_t mantissa = 0;
  int exponent = 0;
  bool negative = false;
};

Parts parts_of(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Parts p;
  p.negative = bits >> 63;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  p.mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased) p.mantissa |= uint64_t{1} << 52;
  p.exponent = (biased ? biased : 1) - 1075;
  if (p.mantissa) {
    const int zeros = std::countr_zero(p.mantissa);
    p.mantissa >>= zeros;
    p.exponent += zeros;
  }
  return p;
}

}  // namespace

ExactSum::ExactSum(const ExactSum& other)
    : fixed_lo_(other.fixed_lo_),
      fixed_hi_(other.fixed_hi_),
      wide_(other.wide_ ? std::make_unique<Wide>(*other.wide_) : nullptr) {}

ExactSum& ExactSum::operator=(const ExactSum& other) {
  if (this != &other) {
    fixed_lo_ = other.fixed_lo_;
    fixed_hi_ = other.fixed_hi_;
    wide_ = other.wide_ ? std::make_unique<Wide>(*other.wide_) : nullptr;
  }
  return *this;
}

void ExactSum::Wide::add_bits(uint128 magnitude, bool negative, int position) {
  // `position` counts bits from limb 0; each 32-bit piece lands on two limbs.
  for (int piece = 0; magnitude; ++piece, magnitude >>= 32) {
    const uint64_t bits = static_cast<uint64_t>(magnitude & low32);
    if (!bits) continue;
    const int at = position + 32 * piece;
    const uint64_t shifted = bits << (at % 32);
    const int64_t lo = static_cast<int64_t>(shifted & low32), hi = static_cast<int64_t>(shifted >> 32);
    limbs[at / 32] += negative ? -lo : lo;
    limbs[at / 32 + 1] += negative ? -hi : hi;
  }
  // A limb takes up to 2^31 pieces below 2^32 before it could overflow.
  if (++pending >= (1u << 27)) normalise();
}

void ExactSum::Wide::normalise() {
  for (std::size_t i = 0; i + 1 < limbs.size(); ++i) {
    const int64_t carry = limbs[i] >> 32;  // arithmetic: floor division
    limbs[i] -= carry * (int64_t{1} << 32);
    limbs[i + 1] += carry;
  }
  pending = 0;
}

ExactSum::Wide& ExactSum::wide() {
  if (!wide_) wide_ = std::make_unique<Wide>();
  return *wide_;
}

void ExactSum::add(double value) {
  const Parts p = parts_of(value);
  if (!p.mantissa) return;
  const int shift = p.exponent + fixed_scale;
  if (shift >= 0 && shift + std::bit_width(p.mantissa) <= 120) {
    const int128 term = static_cast<int128>(static_cast<uint128>(p.mantissa) << shift);
    int128 sum = 0;
    if (!__builtin_add_overflow(fixed(), p.negative ? -term : term, &sum)) {
      set_fixed(sum);
      return;
    }
  }
  wide().add_bits(p.mantissa, p.negative, p.exponent - wide_base);
}

void ExactSum::add(const ExactSum& other) {
  int128 sum = 0;
  const int128 theirs_fixed = other.fixed();
  if (!__builtin_add_overflow(fixed(), theirs_fixed, &sum)) {
    set_fixed(sum);
  } else {
    const bool negative = theirs_fixed < 0;
    const uint128 magnitude = negative ? -static_cast<uint128>(theirs_fixed) : static_cast<uint128>(theirs_fixed);
    wide().add_bits(magnitude, negative, -fixed_scale - wide_base);
  }
  if (other.wide_) {
    Wide& mine = wide();
    Wide theirs = *other.wide_;
    mine.normalise();
    theirs.normalise();
    for (std::size_t i = 0; i < mine.limbs.size(); ++i) mine.limbs[i] += theirs.limbs[i];
  }
}

double ExactSum::rounded() const {
  const int128 sum = fixed();
  if (!wide_) {
    // Below 2^53 units the fixed point converts exactly, and so does the
    // scaling by a power of two; larger sums take the wide path.
    const uint128 magnitude = sum < 0 ? -static_cast<uint128>(sum) : static_cast<uint128>(sum);
    if (magnitude < (static_cast<uint128>(1) << 53)) return std::ldexp(static_cast<double>(sum), -fixed_scale);
  }
  Wide w = wide_ ? *wide_ : Wide{};
  if (sum) {
    const bool negative = sum < 0;
    const uint128 magnitude = negative ? -static_cast<uint128>(sum) : static_cast<uint128>(sum);
    w.add_bits(magnitude, negative, -fixed_scale - wide_base);
  }
  w.normalise();
  // Every limb but the top one now lies in [0, 2^32); the top one's sign is
  // the sum's.
  const bool negative = w.limbs.back() < 0;
  if (negative) {
    for (int64_t& limb : w.limbs) limb = -limb;
    w.normalise();
  }
  int top = static_cast<int>(w.limbs.size()) - 1;
  while (top >= 0 && w.limbs[top] == 0) --top;
  if (top < 0) return 0;
  // The top three limbs hold at least 65 bits; everything below only
  // matters as "more than nothing" when rounding.
  uint128 head = 0;
  for (int i = top; i > top - 3; --i) head = (head << 32) | static_cast<uint64_t>(i >= 0 ? w.limbs[i] : 0);
  bool sticky = false;
  for (int i = top - 3; i >= 0; --i) sticky |= w.limbs[i] != 0;
  const int width = 128 - (static_cast<uint64_t>(head >> 64) ? std::countl_zero(static_cast<uint64_t>(head >> 64))
                                                             : 64 + std::countl_zero(static_cast<uint64_t>(head)));
  const int drop = width - 53;
  uint64_t mantissa = static_cast<uint64_t>(head >> drop);
  const uint128 rest = head & ((static_cast<uint128>(1) << drop) - 1);
  const uint128 half = static_cast<uint128>(1) << (drop - 1);
  if (rest > half || (rest == half && (sticky || (mantissa & 1)))) ++mantissa;
  const double magnitude = std::ldexp(static_cast<double>(mantissa), drop + 32 * (top - 2) + wide_base);
  return negative ? -magnitude : magnitude;
}

}  // namespace pipeline
