#pragma once
// One cell of the block world: a block type id and the cell's state. The
// foreground layer holds foreground block ids, the background layer wall ids;
// type 0 is air in both.
//
// The nine state fields pack into 32 bits (the form saves and exported
// templates store):
//   bit 31 flipH, 30 flipV, 29 locked, 28 auxFlag, 24-27 variant,
//   20-23 aux1, 16-19 aux2, 12-15 aux3, 8-11 aux4, 0-7 always zero.
// The packed form is cached in the cell. Code that changes a state field
// must clear packedValid, or getPackedState keeps returning the old value.

#include <cstdint>

namespace tq {

struct Block {
  // The bits of the packed form that the state fields fill.
  static constexpr std::uint32_t kPackedFieldBits = 0xFFFFFF00u;

  std::uint16_t type = 0;
  std::uint8_t variant = 0;  // 0..15
  std::uint8_t aux1 = 0;     // 0..15
  std::uint8_t aux2 = 0;     // 0..15
  std::uint8_t aux3 = 0;     // 0..15
  std::uint8_t aux4 = 0;     // 0..15
  bool flipH = false;
  bool flipV = false;
  bool locked = false;
  bool auxFlag = false;
  bool packedValid = false;
  std::uint32_t packedCache = 0;

  Block() = default;
  explicit Block(std::uint16_t blockType) : type(blockType) {}
  // The type with the nine state fields of another block (template stamping);
  // the packed form is computed afresh.
  Block(std::uint16_t blockType, const Block& state)
      : type(blockType),
        variant(state.variant),
        aux1(state.aux1),
        aux2(state.aux2),
        aux3(state.aux3),
        aux4(state.aux4),
        flipH(state.flipH),
        flipV(state.flipV),
        locked(state.locked),
        auxFlag(state.auxFlag) {}

  std::uint32_t getPackedState() {
    if (packedValid) return packedCache;
    std::uint32_t v = flipH ? 1u : 0u;
    v = v * 2 + (flipV ? 1u : 0u);
    v = v * 2 + (locked ? 1u : 0u);
    v = v * 2 + (auxFlag ? 1u : 0u);
    v = (v << 4) | (variant & 15u);
    v = (v << 4) | (aux1 & 15u);
    v = (v << 4) | (aux2 & 15u);
    v = (v << 4) | (aux3 & 15u);
    v = (v << 4) | (aux4 & 15u);
    v <<= 8;
    packedCache = v;
    packedValid = true;
    return v;
  }

  // The packed form without touching the cache (for const cells).
  std::uint32_t packedState() const {
    Block copy(*this);
    return copy.getPackedState();
  }

  // Bits 0-7 belong to no field: they are dropped from the cache too, so a
  // loaded cell writes back only what its fields hold.
  void setPackedState(std::uint32_t packed) {
    packed &= kPackedFieldBits;
    variant = aux1 = aux2 = aux3 = aux4 = 0;
    flipH = flipV = locked = auxFlag = false;
    packedValid = true;
    packedCache = packed;
    if (packed == 0) return;
    aux4 = static_cast<std::uint8_t>((packed >> 8) & 15u);
    aux3 = static_cast<std::uint8_t>((packed >> 12) & 15u);
    aux2 = static_cast<std::uint8_t>((packed >> 16) & 15u);
    aux1 = static_cast<std::uint8_t>((packed >> 20) & 15u);
    variant = static_cast<std::uint8_t>((packed >> 24) & 15u);
    auxFlag = ((packed >> 28) & 1u) != 0;
    locked = ((packed >> 29) & 1u) != 0;
    flipV = ((packed >> 30) & 1u) != 0;
    flipH = ((packed >> 31) & 1u) != 0;
  }

  // The nine state fields are equal (type and cache are not compared).
  bool dataEquals(const Block& other) const {
    return variant == other.variant && aux1 == other.aux1 && aux2 == other.aux2 && aux3 == other.aux3 &&
           aux4 == other.aux4 && flipH == other.flipH && flipV == other.flipV && locked == other.locked &&
           auxFlag == other.auxFlag;
  }

  void toggleFlipH() {
    flipH = !flipH;
    packedValid = false;
  }
  void toggleFlipV() {
    flipV = !flipV;
    packedValid = false;
  }

  friend bool operator==(const Block& a, const Block& b) { return a.type == b.type && a.dataEquals(b); }
  friend bool operator!=(const Block& a, const Block& b) { return !(a == b); }
};

}  // namespace tq
