#pragma once
// The sound synthesiser of the package: effects and loops as mono wav files
// and music tracks as Ogg Vorbis, each drawn from its recipe and its name
// alone (the same bytes from run to run). No recorded samples: oscillators,
// noise, envelopes and one-pole filters.

#include <cstdint>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace tq::tools {

// One layer of an effect: a wave ("sine", "square", "saw", "triangle",
// "noise" or "crackle") whose frequency glides from freq to freqEnd, shaped
// by a linear attack and an exponential decay (seconds), filtered and
// optionally wobbled in level.
struct SoundLayer {
  std::string wave = "sine";
  double freq = 440.0;
  double freqEnd = 0.0;  // 0: no glide
  double gain = 1.0;
  double attack = 0.005;
  double decay = 0.2;
  double delay = 0.0;
  double lowpass = 0.0;   // Hz, 0: none
  double highpass = 0.0;  // Hz, 0: none
  double tremoloRate = 0.0;
  double tremoloDepth = 0.0;
  double density = 0.0;  // crackle: pops per second
};

struct SoundRecipe {
  double length = 0.3;
  bool loop = false;  // the end joins the start (no envelope, crossfaded)
  double variation = 0.08;  // half-width of the pitch spread between names
  std::vector<SoundLayer> layers;
};

// Samples of a recipe for a name, normalised to a peak of 0.7 full scale.
std::vector<std::int16_t> SynthesiseSound(const SoundRecipe& recipe, const std::string& name, unsigned sampleRate);

// A music track: a style ("melodic" or "ambient"), a length, a tempo, the
// root as a MIDI note, chords as scale steps, and a seed for its melody.
struct TrackRecipe {
  std::string file;
  std::string style = "melodic";
  double length = 30.0;
  double tempo = 90.0;
  int root = 57;
  std::vector<int> scale = {0, 2, 4, 7, 9};
  std::vector<int> chords = {0, 3, 4, 2};
  std::uint32_t seed = 1;
};
std::vector<std::int16_t> SynthesiseTrack(const TrackRecipe& recipe, unsigned sampleRate);

// False with a message for a recipe the synthesiser cannot draw: no layers,
// an unknown wave, a length or tempo not above 0, a track's root that is no
// MIDI note or a seed beyond 32 bits. Json::Exception for a member of
// another type.
bool ReadSoundRecipe(const Json::Value& value, SoundRecipe& out, std::string& error);
bool ReadTrackRecipe(const Json::Value& value, TrackRecipe& out, std::string& error);

// Writes the samples as a mono file whose format follows the extension.
bool WriteSoundFile(const std::string& path, const std::vector<std::int16_t>& samples, unsigned sampleRate);

}  // namespace tq::tools
