#pragma once
// The pixel font of the game's small texts (font/bavarg.ttf), made from the
// system's ProggyTiny: its accented capitals (À ... Ý) squeeze the letter to
// the height of a small one to keep the accent inside the line, so that
// "Émeric" reads "émeric". Here each of them is rebuilt from the full
// capital and the accent of its small letter (é's acute on E), one pixel of
// the font above the capital. Every other byte of the font is kept.

#include <cstdint>
#include <string>

namespace tq::tools {

// The font's file with the accented capitals rebuilt; empty, with the reason
// in error, when the file is not a TrueType font this knows how to change
// (tables missing, a glyph that is no outline, an accent it cannot find).
std::string PixelFontWithFullCapitals(const std::string& ttf, std::string& error);

// The accented capitals rebuilt, in code point order.
inline constexpr std::uint16_t kFullAccentedCapitals[] = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
    0xCF, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD};

}  // namespace tq::tools
