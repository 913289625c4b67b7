#include "tq/system/audio/musicmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SFML/Audio/Music.hpp>
#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/audio/audiooutput.h"
#include "tq/system/core/core.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

constexpr MusicTagName kTagNames[] = {
    {MusicTag::Unknown, "unknown"},   {MusicTag::Titles, "titles"},
    {MusicTag::Any, "any"},           {MusicTag::ForceMusic, "force_music"},
    {MusicTag::DontInterrupt, "dont_interrupt"}, {MusicTag::Ambient, "ambient"},
    {MusicTag::Melodic, "melodic"},   {MusicTag::Short, "short"},
    {MusicTag::Elemental, "elemental"}, {MusicTag::Surface, "surface"},
    {MusicTag::Cave, "cave"},         {MusicTag::Forest, "forest"},
    {MusicTag::Mountain, "mountain"}, {MusicTag::Hive, "hive"},
    {MusicTag::Tomb, "tomb"},         {MusicTag::Ruins, "ruins"},
    {MusicTag::Town, "town"},         {MusicTag::Snowing, "snowing"},
};

constexpr int kHistorySize = 10;
constexpr float kFadeSeconds = 8.0f;
// A switch is chosen this long before a track ends.
constexpr float kSwitchBeforeEnd = 10.0f;

bool Holds(const std::vector<MusicTag>& tags, MusicTag tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether some tag of the list is one of the track's.
bool SharesTag(const std::vector<MusicTag>& tags, const MusicTrack& track) {
  return std::any_of(tags.begin(), tags.end(), [&](MusicTag tag) { return track.hasTag(tag); });
}

const MusicTrack& EmptyTrack() {
  static const MusicTrack empty;
  return empty;
}

// A tag list entry's text: strings as they stand, other values as JSON.
std::string ElementText(const Json::Value& value) {
  if (value.isString()) return value.asString();
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

class SfmlMusicStream final : public MusicStream {
 public:
  bool openFromMemory(const void* data, std::size_t size) override {
    if (!mMusic) mMusic = std::make_unique<sf::Music>();
    return mMusic->openFromMemory(data, size);
  }
  void play() override {
    if (mMusic) mMusic->play();
  }
  void stop() override {
    if (mMusic) mMusic->stop();
  }
  Status status() const override {
    if (!mMusic) return Status::Stopped;
    switch (mMusic->getStatus()) {
      case sf::SoundSource::Playing: return Status::Playing;
      case sf::SoundSource::Paused: return Status::Paused;
      default: return Status::Stopped;
    }
  }
  float playingOffset() const override { return mMusic ? mMusic->getPlayingOffset().asSeconds() : 0.0f; }
  float duration() const override { return mMusic ? mMusic->getDuration().asSeconds() : 0.0f; }
  void setVolume(float volume) override {
    if (mMusic) mMusic->setVolume(volume);
  }
  bool hasOutput() override { return AudioOutputAvailable(); }

 private:
  std::unique_ptr<sf::Music> mMusic;
};

Dictionary* Settings() { return gCore != nullptr ? gCore->settings : nullptr; }

}  // namespace

const std::span<const MusicTagName> gMusicTagNames(kTagNames);

std::string MusicTagToString(MusicTag tag) {
  for (const MusicTagName& entry : gMusicTagNames) {
    if (entry.tag == tag) return entry.name;
  }
  return "unknown";
}

MusicTag StringToMusicTag(const std::string& name) {
  for (const MusicTagName& entry : gMusicTagNames) {
    if (name == entry.name) return entry.tag;
  }
  return MusicTag::Unknown;
}

std::string FormatMinutesSeconds(float seconds) {
  const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  const int rest = static_cast<int>(std::floor(seconds - static_cast<float>(minutes) * 60.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
  return text;
}

bool MusicTrack::hasTag(MusicTag tag) const { return Holds(tags, tag); }

std::unique_ptr<MusicStream> MakeSfmlMusicStream() { return std::make_unique<SfmlMusicStream>(); }

MusicManager::MusicManager() : MusicManager(MakeSfmlMusicStream()) {}

MusicManager::MusicManager(std::unique_ptr<MusicStream> stream) : mMusic(std::move(stream)), mDraw(&RandUnit) {}

MusicManager::~MusicManager() {
  if (mState == MusicState::Playing) stopStream();
  // SFML's music seeks back to the start of its data when it is destroyed, so
  // the stream goes before the buffers that hold that data (members are
  // destroyed the other way round).
  mMusic.reset();
}

double MusicManager::draw() { return mDraw(); }

void MusicManager::stopStream() {
  if (hasOutput()) mMusic->stop();
}

bool MusicManager::hasOutput() {
  if (!mOutputAsked) {
    mOutputAsked = true;
    mHasOutput = mMusic->hasOutput();
  }
  return mHasOutput;
}

bool MusicManager::sounding() const {
  return mState == MusicState::Playing || mState == MusicState::FadingOut || mState == MusicState::CrossFading;
}

const MusicTrack& MusicManager::trackAt(int index) const {
  if (index < 0 || index >= static_cast<int>(mTracks.size())) return EmptyTrack();
  return mTracks[static_cast<std::size_t>(index)];
}

void MusicManager::pushHistory(int entry) {
  mHistory.entries[(mHistory.start + mHistory.count) % kHistorySize] = entry;
  if (mHistory.count < kHistorySize) {
    ++mHistory.count;
  } else {
    mHistory.start = (mHistory.start + 1) % kHistorySize;
  }
}

void MusicManager::clearHistory() {
  for (int i = 0; i < mHistory.count; ++i) mHistory.entries[(mHistory.start + i) % kHistorySize] = -2;
}

int MusicManager::recentOccurrences(int index) const {
  int found = 0;
  for (int k = 1; k <= std::min(3, mHistory.count); ++k) {
    if (mHistory.entries[(mHistory.start + mHistory.count - k + kHistorySize) % kHistorySize] == index) ++found;
  }
  return found;
}

bool MusicManager::load() {
  mTime = 0.0f;
  if (Dictionary* settings = Settings()) {
    mEnabled = settings->get<bool>("music.enabled", true);
    mVolume = settings->get<int>("music.volume", 80);
    mRegularity = static_cast<float>(settings->get<int>("music.regularity", 50)) / 100.0f;
  }
  const Dictionary* musicJson =
      gCore != nullptr && gCore->resources != nullptr ? gCore->resources->get<Dictionary>(GetResourceID("music")) : nullptr;
  TQ_CHECK(musicJson != nullptr) << "Can't find music.json?";
  if (musicJson == nullptr) return false;

  for (int i = 0; i < kHistorySize; ++i) pushHistory(-2);
  mTracks.clear();
  mTags.clear();
  for (const std::string& key : musicJson->keys()) {
    const Dictionary entry = musicJson->getDictionary(key);
    std::string path;
    std::string kind;
    SplitResourceRef(entry.get<std::string>("filename", ""), path, kind);
    if (kind != "ogg") {
      TQ_LOG(WARN) << "Music track" << path << "." << kind << " is not an ogg!";
      continue;
    }
    MusicTrack track;
    track.index = static_cast<int>(mTracks.size());
    track.name = key;
    track.ogg = GetResourceID(path);
    track.gain = static_cast<float>(entry.get<double>("gain", 1.0));
    track.weight = static_cast<float>(entry.get<double>("weight", 1.0));
    for (const Json::Value& element : entry.getArray("tags")) {
      const std::string name = ElementText(element);
      const MusicTag tag = StringToMusicTag(name);
      if (tag == MusicTag::Unknown) TQ_LOG(WARN) << "Found unknown tag \"" << name << "\" in music.json:" << key;
      track.tags.push_back(tag);
    }
    mTracks.push_back(std::move(track));
  }
  mCurrent = -1;
  setVolume(mVolume);
  mState = MusicState::Stopped;
  return true;
}

void MusicManager::update(float dt) {
  // load fills the fields on the loading thread: nothing before it is done.
  if (gCore != nullptr && !gCore->resourcesLoaded.load()) return;
  mTime += dt;
  if (!mEnabled || !hasOutput()) return;
  const bool stopped = mMusic->status() == MusicStream::Status::Stopped;
  switch (mState) {
    case MusicState::Playing:
      if (stopped) {
        pushHistory(mCurrent);
        startNextTrack();
      } else if (mMusic->playingOffset() > mMusic->duration() - kSwitchBeforeEnd) {
        beginFadeToNextChoice();
      }
      break;
    case MusicState::FadingOut:
      mFadeTime += dt;
      if (!stopped && mFadeTime <= mFadeLength) {
        applyFadeVolume(mFadeTime / mFadeLength);
      } else {
        // The stream runs on, silent, until the next track opens.
        pushHistory(-1);
        applyFadeVolume(1.0f);
        schedulePause();
      }
      break;
    case MusicState::CrossFading:
      mFadeTime += dt;
      if (!stopped && mFadeTime <= mFadeLength) {
        applyFadeVolume(mFadeTime / mFadeLength);
      } else {
        pushHistory(mCurrent);
        mCurrent = mPending;
        playTrack();
      }
      break;
    case MusicState::Paused:
      mPauseLeft -= dt;
      if (mPauseLeft <= 0.0f) startNextTrack();
      break;
    case MusicState::Stopped: break;
  }
}

void MusicManager::beginFadeToNextChoice() {
  const int next = chooseNextTrack(false);
  mFadeTime = 0.0f;
  mFadeLength = kFadeSeconds;
  if (next == -1) {
    mState = MusicState::FadingOut;
  } else {
    mState = MusicState::CrossFading;
    mPending = next;
  }
}

void MusicManager::startNextTrack() {
  const int next = chooseNextTrack(false);
  if (next == -1) {
    if (mState == MusicState::Playing) {
      mFadeTime = 0.0f;
      mFadeLength = kFadeSeconds;
      mState = MusicState::FadingOut;
    } else {
      pushHistory(-1);
      schedulePause();
    }
  } else if (mState == MusicState::Playing) {
    mFadeTime = 0.0f;
    mFadeLength = kFadeSeconds;
    mPending = next;
    mState = MusicState::CrossFading;
  } else {
    pushHistory(mCurrent);
    mCurrent = next;
    playTrack();
  }
}

int MusicManager::chooseNextTrack(bool forcePlay) {
  if (mTags.empty() || Holds(mTags, MusicTag::Titles)) return -1;
  const auto force = std::find(mTags.begin(), mTags.end(), MusicTag::ForceMusic);
  const bool forced = force != mTags.end();
  if (forced) mTags.erase(force);

  int silences = 0, filled = 0, ambient = 0, melodic = 0;
  for (int i = 0; i < mHistory.count; ++i) {
    const int entry = mHistory.entries[(mHistory.start + i) % kHistorySize];
    if (entry == -1) ++silences;
    if (entry != -2) ++filled;
    if (entry >= 0) {
      const MusicTrack& track = trackAt(entry);
      if (track.hasTag(MusicTag::Ambient)) ++ambient;
      if (track.hasTag(MusicTag::Melodic)) ++melodic;
    }
  }
  const double a = (5 - std::min(ambient, 5)) / 5.0;
  const double m = (2 - std::min(melodic, 2)) * 0.5;
  const double ambientFactor = std::clamp(a + 0.11 * draw() - 0.1, 0.0, 1.0);
  const double melodicFactor = std::clamp(m + 0.11 * draw() - 0.1, 0.0, 1.0);
  const int newest =
      mHistory.count > 0 ? mHistory.entries[(mHistory.start + mHistory.count - 1) % kHistorySize] : -2;
  const double p = newest == -1 ? 0.2 : 0.5;
  bool silence = draw() <= p;
  if (mRegularity <= 0.5f && !silence && filled > 3 && silences < 6) silence = draw() < 0.75;
  if (silence && !forced && !forcePlay) return -1;

  const bool any = Holds(mTags, MusicTag::Any);
  struct Candidate {
    int index;
    double weight;
  };
  std::vector<Candidate> candidates;
  for (const MusicTrack& track : mTracks) {
    if (track.index == mCurrent || recentOccurrences(track.index) >= 2) continue;
    double g = any || SharesTag(mTags, track) ? 1.0 : 0.0;
    if (track.hasTag(MusicTag::Ambient)) g *= ambientFactor;
    if (track.hasTag(MusicTag::Melodic)) g *= melodicFactor;
    if (g > 0.0) candidates.push_back({track.index, track.weight * g});
  }
  if (!candidates.empty()) {
    double total = 0.0;
    for (const Candidate& c : candidates) total += c.weight;
    double b = draw() * total;
    for (const Candidate& c : candidates) {
      if (b < c.weight) return c.index;
      b -= c.weight;
    }
    return candidates.back().index;  // a draw at (or just past) the total
  }

  // Nothing else fits: the current track may play again.
  const MusicTrack& current = currentTrack();
  if ((current.hasTag(MusicTag::Ambient) && ambientFactor <= 0.0) ||
      (current.hasTag(MusicTag::Melodic) && melodicFactor <= 0.0) || recentOccurrences(current.index) >= 2 ||
      mTags.empty() || !SharesTag(mTags, current)) {
    return -1;
  }
  return draw() < 0.5 ? current.index : -1;
}

void MusicManager::schedulePause() {
  mState = MusicState::Paused;
  const double a = 60.0 + 15.0 * draw();
  const double b = 150.0 + 120.0 * draw();
  const double r = mRegularity;
  if (r >= 0.5) {
    const double c = 5.0 * draw();
    mPauseLeft = static_cast<float>(a + (c - a) * 2.0 * (r - 0.5));
  } else {
    mPauseLeft = static_cast<float>(b + (a - b) * 2.0 * r);
  }
}

void MusicManager::playTrack() {
  // Off, or nothing to hear it on: the choices go on, silently.
  if (!mEnabled || !hasOutput()) {
    mState = MusicState::Playing;
    return;
  }
  const MusicTrack& track = currentTrack();
  if (track.index == -1) {
    TQ_LOG(WARN) << "Couldn't find track " << track.name << " (not in list)";
    return;
  }
  const OggData* ogg =
      gCore != nullptr && gCore->resources != nullptr ? gCore->resources->get<OggData>(track.ogg) : nullptr;
  if (ogg == nullptr) {
    TQ_LOG(WARN) << "Couldn't find track " << track.name << " (bad filepath)";
    return;
  }
  // The playing track's bytes stay in their buffer until the next one is open.
  const int previous = mBufferIndex;
  mBufferIndex = 1 - previous;
  std::string& buffer = mBuffers[mBufferIndex];
  buffer = ogg->bytes;
  if (mMusic->openFromMemory(buffer.data(), buffer.size())) {
    mMusic->play();
    setVolume(mVolume);
    mState = MusicState::Playing;
  } else {
    TQ_LOG(WARN) << "Can't decode track " << track.name;
  }
  std::string().swap(mBuffers[previous]);
  TQ_LOG(INFO) << "MusicManager " << FormatMinutesSeconds(mTime) << ": Playing " << track.name;
}

void MusicManager::applyVolume(double volume) {
  if (!hasOutput()) return;
  const MusicTrack& track = currentTrack();
  double v = volume * 0.35;
  if (track.hasTag(MusicTag::Ambient)) v *= 1.15;
  mMusic->setVolume(static_cast<float>(static_cast<int>(static_cast<double>(track.gain) * v)));
}

void MusicManager::setVolume(int volume) {
  mVolume = volume;
  applyVolume(volume);
  if (Dictionary* settings = Settings()) settings->set("music.volume", volume);
}

void MusicManager::applyFadeVolume(float f) {
  applyVolume(mVolume * std::clamp(1.0 - static_cast<double>(f), 0.0, 1.0));
}

void MusicManager::setRegularity(float regularity) {
  mRegularity = regularity;
  if (Dictionary* settings = Settings()) {
    // The menu's tenths (0.1f, 0.6f ...) are a hair above the decimal value; without the small allowance the
    // ceiling would store one percent too many.
    settings->set("music.regularity", static_cast<int>(std::ceil(static_cast<double>(regularity) * 100.0 - 1e-4)));
  }
}

void MusicManager::setTags(std::vector<MusicTag> tags) {
  mTags = std::move(tags);
  const bool any = Holds(mTags, MusicTag::Any);
  const bool force = Holds(mTags, MusicTag::ForceMusic);
  const bool dontInterrupt = Holds(mTags, MusicTag::DontInterrupt) && !force;
  const auto matches = [&](const MusicTrack& track) { return any || SharesTag(mTags, track); };
  switch (mState) {
    case MusicState::Playing:
      if (!matches(currentTrack()) && !dontInterrupt) beginFadeToNextChoice();
      break;
    case MusicState::CrossFading:
      if (!matches(trackAt(mPending))) beginFadeToNextChoice();
      break;
    case MusicState::Paused:
      if (force) mPauseLeft = 0.0f;
      break;
    case MusicState::FadingOut:
    case MusicState::Stopped: break;
  }
}

void MusicManager::setEnabled(bool on) {
  if (on == mEnabled) return;
  mEnabled = on;
  if (on) {
    switch (mResumeState) {
      case MusicState::Playing:
      case MusicState::CrossFading:
        start();
        setTags(mTags);
        break;
      case MusicState::FadingOut:
      case MusicState::Paused: schedulePause(); break;
      case MusicState::Stopped: break;
    }
  } else {
    mResumeState = mState;
    if (sounding()) stopStream();
    mState = MusicState::Stopped;
  }
  if (Dictionary* settings = Settings()) settings->set("music.enabled", on);
  TQ_LOG(INFO) << "Music: " << (on ? "Enabled" : "Disabled");
}

void MusicManager::start() {
  if (currentTrack().index == -1) {
    schedulePause();
  } else {
    playTrack();
  }
}

void MusicManager::stop() {
  if (sounding()) stopStream();
  mState = MusicState::Stopped;
}

void MusicManager::playNextTrack() {
  const int next = chooseNextTrack(true);
  if (next == -1) {
    if (mState == MusicState::Playing) stopStream();
    pushHistory(-1);
    schedulePause();
  } else {
    pushHistory(mCurrent);
    mCurrent = next;
    playTrack();
  }
}

bool MusicManager::playTrackByName(const std::string& name) {
  const MusicTrack& track = findTrack(name);
  if (track.index == -1) return false;
  mCurrent = track.index;
  if (mState == MusicState::Playing) stopStream();
  playTrack();
  return true;
}

const MusicTrack& MusicManager::findTrack(const std::string& name) const {
  for (const MusicTrack& track : mTracks) {
    if (track.name == name) return track;
  }
  return EmptyTrack();
}

const MusicTrack& MusicManager::currentTrack() const { return trackAt(mCurrent); }

std::string MusicManager::getCurrentTrackName() const { return sounding() ? currentTrack().name : "None"; }

std::string MusicManager::getCurrentTrackTagsText() const {
  if (!sounding()) return "None";
  std::string text;
  for (MusicTag tag : currentTrack().tags) text += MusicTagToString(tag) + " ";
  return text;
}

}  // namespace tq
