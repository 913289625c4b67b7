#pragma once
// tq::MusicManager, the core's player of streamed music. It chooses and
// switches tracks by music tags. Only what the game calls today is declared
// here; playing comes with the audio work (musicmanager_pending.cpp).

#include <vector>

namespace tq {

// The tags that choose music, numbered as the music table numbers them. Any,
// ForceMusic and DontInterrupt change how the manager switches tracks.
enum class MusicTag : int {
  Any = 2,
  ForceMusic = 3,
  DontInterrupt = 4,
  Elemental = 8,
  Surface = 9,
  Cave = 10,
  Forest = 11,
  Mountain = 12,
  Hive = 13,
  Tomb = 14,
  Ruins = 15,
  Town = 16,
  Snowing = 17,
};

class MusicManager {
 public:
  // The tags that choose the music from now on.
  void setTags(const std::vector<MusicTag>& tags);
  // Forgets the tracks played lately, so that a new game's choice of the
  // next track does not avoid them.
  void forgetRecentTracks();

  // The last tags set (kept for the audio work and for tests).
  std::vector<MusicTag> mTags;
};

}  // namespace tq
