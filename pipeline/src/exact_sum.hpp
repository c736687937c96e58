#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace pipeline {

// GCC and Clang have 128-bit integers; __extension__ keeps -Wpedantic quiet.
__extension__ using int128 = __int128;
__extension__ using uint128 = unsigned __int128;

// The exact sum of doubles, rounded once when it is read: the same numbers
// give the same sum in any order, so a list gives the same answer however
// DuckDB's threads split it.
//
// Values as lists hold them (cents to millions) add up in one 128-bit fixed
// point number; a value beyond it, or a sum that outgrows it, moves the sum
// to a wide accumulator that covers every double.
class ExactSum {
 public:
  ExactSum() = default;
  ExactSum(const ExactSum& other);
  ExactSum& operator=(const ExactSum& other);
  ExactSum(ExactSum&&) noexcept = default;
  ExactSum& operator=(ExactSum&&) noexcept = default;
  ~ExactSum() = default;

  void add(double value);
  void add(const ExactSum& other);
  // The double nearest to the exact sum (ties to even); infinite when the
  // sum lies beyond every double.
  double rounded() const;

 private:
  // 32 bits of the sum per limb, limb i at 2^(32 i - 1088); limbs hold
  // signed carries between normalisations.
  struct Wide {
    std::array<int64_t, 70> limbs{};
    uint32_t pending = 0;  // additions since the last carry pass
    void add_bits(uint128 magnitude, bool negative, int position);
    void normalise();
  };
  Wide& wide();

  // The fixed point number in units of 2^-70, in two halves: DuckDB keeps
  // aggregate states at 8-byte alignment and moves them byte for byte.
  int128 fixed() const { return static_cast<int128>((static_cast<uint128>(fixed_hi_) << 64) | fixed_lo_); }
  void set_fixed(int128 value) {
    fixed_lo_ = static_cast<uint64_t>(value);
    fixed_hi_ = static_cast<uint64_t>(static_cast<uint128>(value) >> 64);
  }
  uint64_t fixed_lo_ = 0;
  uint64_t fixed_hi_ = 0;
  std::unique_ptr<Wide> wide_;
};

}  // namespace pipeline
