// ---- music manager ----
// Nothing is played yet: the audio work fills this in. Listed in
// core_systems.cpp with the other calls not built yet.

#include "tq/system/audio/musicmanager.h"

namespace tq {

// The tags are only kept.                                     (not built yet)
void MusicManager::setTags(const std::vector<MusicTag>& tags) { mTags = tags; }

// No track is played yet, so none is remembered.             (not built yet)
void MusicManager::forgetRecentTracks() {}

}  // namespace tq
