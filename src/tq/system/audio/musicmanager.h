#pragma once
// tq::MusicManager, the core's player of streamed music. It streams one track
// at a time out of those that "music.json" lists, chooses the next by the
// tags the running scene sets, a weight per track and the last ten choices,
// fades a track out before a switch and leaves pauses of silence between
// tracks. load runs on the resource-loading thread; everything else on the
// main thread, and update does nothing until the core's resources are loaded
// (load and update share the fields).

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tq/common/strongalias.h"

namespace tq {

// The tags of music tracks, numbered as music.json's names are listed in
// gMusicTagNames. Titles chooses nothing, Any matches every track,
// ForceMusic and DontInterrupt change how tracks switch, Ambient and Melodic
// are counted in the history; the rest only match.
enum class MusicTag : int {
  Unknown = 0,
  Titles = 1,
  Any = 2,
  ForceMusic = 3,
  DontInterrupt = 4,
  Ambient = 5,
  Melodic = 6,
  Short = 7,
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

struct MusicTagName {
  MusicTag tag;
  const char* name;
};
// Every tag with its name in music.json, in tag order.
extern const std::span<const MusicTagName> gMusicTagNames;

// The tag's name, "unknown" for a value outside the list.
std::string MusicTagToString(MusicTag tag);
// The tag of exactly that name (case counts), Unknown when there is none.
MusicTag StringToMusicTag(const std::string& name);

// "mm:ss", each part at least two digits wide.
std::string FormatMinutesSeconds(float seconds);

enum class MusicState : int {
  Playing = 0,      // a track plays at full volume
  FadingOut = 1,    // the track fades to silence, a pause follows
  CrossFading = 2,  // the track fades out, then the pending track starts
  Stopped = 3,      // no music
  Paused = 4,       // silence of a set length
};

// One entry of music.json. The empty record has index -1.
struct MusicTrack {
  int index = -1;
  std::string name;
  ResourceID ogg;
  std::vector<MusicTag> tags;
  float gain = 1.0f;
  float weight = 1.0f;

  bool hasTag(MusicTag tag) const;
};

// The stream the manager plays through: SFML's music in the game, a fake in
// tests. Offsets and durations are in seconds.
class MusicStream {
 public:
  enum class Status { Stopped, Paused, Playing };
  virtual ~MusicStream() = default;
  // Opens the encoded data, which must stay valid while it streams; an open
  // stops what played before.
  virtual bool openFromMemory(const void* data, std::size_t size) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual Status status() const = 0;
  virtual float playingOffset() const = 0;
  virtual float duration() const = 0;
  // On SFML's 0 to 100 scale.
  virtual void setVolume(float volume) = 0;
  // Whether there is an output at all (asked once by the manager; without
  // one it never opens, plays or sets the stream).
  virtual bool hasOutput() { return true; }
};
// SFML's sf::Music, made on the first open (so that a manager that never
// plays opens no audio device).
std::unique_ptr<MusicStream> MakeSfmlMusicStream();

class MusicManager {
 public:
  MusicManager();
  explicit MusicManager(std::unique_ptr<MusicStream> stream);
  ~MusicManager();
  MusicManager(const MusicManager&) = delete;
  MusicManager& operator=(const MusicManager&) = delete;

  // Reads the settings and music.json (the resource "music"); Stopped
  // afterwards. False when the resource is missing.
  bool load();
  // Once a frame: the state machine.
  void update(float dt);
  // Replaces the tag list and reacts to it: a playing track that no longer
  // fits fades out unless the list asks not to interrupt.
  void setTags(std::vector<MusicTag> tags);
  std::vector<MusicTag> getTags() const { return mTags; }
  // Music on or off ("music.enabled"); off keeps the state to resume.
  void setEnabled(bool on);
  // 0..100, applied at once and stored as "music.volume".
  void setVolume(int volume);
  // 0..1: how short the pauses are; stored as "music.regularity".
  void setRegularity(float regularity);
  // The current track from its beginning, or a pause without one.
  void start();
  void stop();
  // Skips at once to a new choice (silence only when nothing fits) or a pause.
  void playNextTrack();
  // Plays the named track at once; false, and no change, for an unknown name.
  bool playTrackByName(const std::string& name);
  // Starts the current track.
  void playTrack();
  // Enters Paused with a new pause length.
  void schedulePause();
  // What follows a track or a pause.
  void startNextTrack();
  // The next track's index, -1 for silence; may take ForceMusic out of the
  // tag list.
  int chooseNextTrack(bool forcePlay);
  // 0 full volume, 1 silent.
  void applyFadeVolume(float f);
  // Every stored history entry becomes empty (-2).
  void clearHistory();
  const MusicTrack& findTrack(const std::string& name) const;
  const MusicTrack& currentTrack() const;
  // The track's name, or "None" while nothing sounds.
  std::string getCurrentTrackName() const;
  // Each tag name of the current track followed by " ", or "None".
  std::string getCurrentTrackTagsText() const;
  // Appends to the ring of the last ten choices: a track index, -1 a
  // silence, -2 empty.
  void pushHistory(int entry);

  // The stream's answer, asked on the first call and kept.
  bool hasOutput();

  // Where the random choices come from: uniform draws in [0, 1] (the
  // C-library style source unless a test records its own).
  void setDrawSourceForTests(std::function<double()> draw) { mDraw = std::move(draw); }

  struct History {
    int entries[10] = {};
    int count = 0;
    int start = 0;
  };

  std::unique_ptr<MusicStream> mMusic;
  MusicState mState = MusicState::Stopped;
  float mTime = 0.0f;
  float mPauseLeft = 0.0f;
  float mFadeTime = 0.0f;
  float mFadeLength = 1.0f;
  float mRegularity = 0.5f;
  int mCurrent = -1;
  int mPending = 0;
  bool mEnabled = true;
  int mVolume = 40;
  MusicState mResumeState = MusicState::Stopped;
  std::vector<MusicTrack> mTracks;
  std::vector<MusicTag> mTags;
  History mHistory;
  std::string mBuffers[2];
  int mBufferIndex = 0;

 private:
  double draw();
  bool sounding() const;
  const MusicTrack& trackAt(int index) const;
  // How often the index occurs among the three newest history entries.
  int recentOccurrences(int index) const;
  // A new choice with a fresh 8-second fade (from Playing or CrossFading).
  void beginFadeToNextChoice();
  void applyVolume(double volume);
  void stopStream();

  std::function<double()> mDraw;
  bool mOutputAsked = false;
  bool mHasOutput = false;
};

}  // namespace tq
