#pragma once
// Reading the in-game GUI's state back in tests outside the GUI's own:
// the cells that flash and the text notices of its message list.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tq/gui/hotbar.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"

namespace tq::test {

namespace hud_state_detail {

inline void TakeFlashes(gui::ItemGrid* grid, const std::string& name, bool numbered, std::vector<std::string>& out) {
  if (grid == nullptr) return;
  for (std::size_t i = 0; i < grid->mCells.size(); ++i) {
    gui::ItemGrid::Cell& cell = grid->mCells[i];
    if (!cell.flashing) continue;
    out.push_back(numbered ? name + " " + std::to_string(i) : name);
    cell.flashing = false;
  }
}

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace hud_state_detail

// The flashing cells of the GUI's hotbar ("hotbar 2"), quick slot
// ("quick slot") and worn cells ("worn 1"), in that order; their flashes are
// stopped, so the next call sees only new ones. Empty for no GUI.
inline std::vector<std::string> TakeGuiFlashes(gui::InGameGUI* gui) {
  std::vector<std::string> out;
  if (gui == nullptr) return out;
  hud_state_detail::TakeFlashes(gui->mHotbar != nullptr ? gui->mHotbar->mGrid.get() : nullptr, "hotbar", true, out);
  hud_state_detail::TakeFlashes(gui->mQuickSlot != nullptr ? gui->mQuickSlot->mGrid.get() : nullptr, "quick slot",
                                false, out);
  hud_state_detail::TakeFlashes(gui->mEquipmentGrid.get(), "worn", true, out);
  return out;
}

// How many text notices (kind 1) of the GUI's message list show the text;
// notices are title-cased, so case is not compared.
inline int GuiMessageCount(const gui::InGameGUI& gui, const std::string& text) {
  const std::string wanted = hud_state_detail::Lower(text);
  return static_cast<int>(std::count_if(gui.mMessages.begin(), gui.mMessages.end(), [&](const gui::HudMessage& m) {
    return m.kind == 1 && hud_state_detail::Lower(m.label.mMarkup).find(wanted) != std::string::npos;
  }));
}

// The GUI's message list holds exactly one text notice per text, in order.
inline ::testing::AssertionResult GuiMessagesAre(const gui::InGameGUI& gui, const std::vector<std::string>& texts) {
  auto failure = ::testing::AssertionFailure();
  bool same = gui.mMessages.size() == texts.size();
  for (std::size_t i = 0; same && i < texts.size(); ++i) {
    const gui::HudMessage& m = gui.mMessages[i];
    same = m.kind == 1 && hud_state_detail::Lower(m.label.mMarkup).find(hud_state_detail::Lower(texts[i])) !=
                              std::string::npos;
  }
  if (same) return ::testing::AssertionSuccess();
  failure << "the messages are:";
  for (const gui::HudMessage& m : gui.mMessages) failure << " [" << m.kind << " " << m.label.mMarkup << "]";
  return failure;
}

}  // namespace tq::test
