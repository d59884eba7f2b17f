// TRDSet<E, W>: a set over an enumeration, kept as a bit word (bit n holds
// the member whose value is n), the way the engine's option, flag and state
// sets are stored and exchanged. W is the stored word (8, 16 or 32 bits);
// Word() and FromWord() give the bits as the stored formats and the numbers
// of the document write them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace richdoc {

template <typename E, typename W = uint32_t>
class TRDSet {
  static_assert(std::is_enum_v<E>, "TRDSet is a set over an enumeration");
  static_assert(std::is_unsigned_v<W>, "the bit word is unsigned");

 public:
  using Enum = E;
  using WordType = W;

  constexpr TRDSet() = default;
  constexpr TRDSet(std::initializer_list<E> members) {
    for (E e : members) bits_ |= Bit(e);
  }
  // The set whose bits are word (bits beyond the enumeration are kept, so
  // that a word read from a file is written back unchanged).
  static constexpr TRDSet FromWord(W word) {
    TRDSet s;
    s.bits_ = word;
    return s;
  }
  constexpr W Word() const { return bits_; }

  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  // Include / Exclude answer the set, so that calls can be chained.
  constexpr TRDSet& Include(E e) {
    bits_ |= Bit(e);
    return *this;
  }
  constexpr TRDSet& Exclude(E e) {
    bits_ &= static_cast<W>(~Bit(e));
    return *this;
  }
  // Include when on, else Exclude.
  constexpr TRDSet& Set(E e, bool on) { return on ? Include(e) : Exclude(e); }
  constexpr void Clear() { bits_ = 0; }

  // Union, difference, intersection, as Delphi's +, -, *.
  constexpr TRDSet operator+(TRDSet o) const { return FromWord(static_cast<W>(bits_ | o.bits_)); }
  constexpr TRDSet operator-(TRDSet o) const { return FromWord(static_cast<W>(bits_ & ~o.bits_)); }
  constexpr TRDSet operator*(TRDSet o) const { return FromWord(static_cast<W>(bits_ & o.bits_)); }
  constexpr TRDSet operator+(E e) const { return TRDSet(*this).Include(e); }
  constexpr TRDSet operator-(E e) const { return TRDSet(*this).Exclude(e); }
  constexpr TRDSet& operator+=(TRDSet o) { return *this = *this + o; }
  constexpr TRDSet& operator-=(TRDSet o) { return *this = *this - o; }
  constexpr TRDSet& operator*=(TRDSet o) { return *this = *this * o; }
  constexpr TRDSet& operator+=(E e) { return Include(e); }
  constexpr TRDSet& operator-=(E e) { return Exclude(e); }
  // True when every member of o is in this set.
  constexpr bool ContainsAll(TRDSet o) const { return (bits_ & o.bits_) == o.bits_; }
  // True when this set and o share a member.
  constexpr bool Intersects(TRDSet o) const { return (bits_ & o.bits_) != 0; }
  constexpr bool operator==(const TRDSet&) const = default;

  static constexpr W Bit(E e) { return static_cast<W>(W{1} << static_cast<unsigned>(e)); }

 private:
  W bits_ = 0;
};

}  // namespace richdoc
