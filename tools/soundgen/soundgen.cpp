#include "soundgen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <json/json.h>

#include "common/toolsupport.h"

namespace tq::tools {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small reproducible noise source.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : mState(seed == 0 ? 0x9E3779B9u : seed) {}
  // Uniform in [-1, 1).
  double next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<double>(mState) / 2147483648.0 - 1.0;
  }
  double unit() { return (next() + 1.0) * 0.5; }

 private:
  std::uint32_t mState;
};

// One-pole filters; a cutoff of 0 passes the signal.
struct OnePole {
  double lowCoefficient = 1.0;
  double highCoefficient = 0.0;
  double low = 0.0;
  double highIn = 0.0;
  double highOut = 0.0;

  OnePole(double lowpass, double highpass, unsigned rate) {
    if (lowpass > 0.0) lowCoefficient = 1.0 - std::exp(-kTwoPi * lowpass / rate);
    if (highpass > 0.0) highCoefficient = std::exp(-kTwoPi * highpass / rate);
  }
  double run(double x) {
    low += lowCoefficient * (x - low);
    if (highCoefficient == 0.0) return low;
    highOut = highCoefficient * (highOut + low - highIn);
    highIn = low;
    return highOut;
  }
};

double Wave(const std::string& wave, double phase) {
  const double p = phase - std::floor(phase);
  if (wave == "square") return p < 0.5 ? 1.0 : -1.0;
  if (wave == "saw") return 2.0 * p - 1.0;
  if (wave == "triangle") return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
  return std::sin(kTwoPi * p);
}

std::vector<double> RenderLayers(const SoundRecipe& recipe, std::size_t count, double pitch, std::uint32_t seed,
                                 unsigned rate) {
  std::vector<double> mix(count, 0.0);
  Noise noise(seed);
  for (const SoundLayer& layer : recipe.layers) {
    OnePole filter(layer.lowpass * pitch, layer.highpass * pitch, rate);
    const double start = layer.freq * pitch;
    const double end = (layer.freqEnd > 0.0 ? layer.freqEnd : layer.freq) * pitch;
    double phase = 0.0;
    double pop = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate - layer.delay;
      if (t < 0.0 && !recipe.loop) {
        filter.run(0.0);
        continue;
      }
      const double along = std::clamp(t / recipe.length, 0.0, 1.0);
      const double freq = start * std::pow(end / start, along);
      phase += freq / rate;
      double x = 0.0;
      if (layer.wave == "noise") {
        x = noise.next();
      } else if (layer.wave == "crackle") {
        if (noise.unit() < layer.density / rate) pop = noise.next() > 0.0 ? 1.0 : -1.0;
        x = pop + 0.15 * noise.next();
        pop *= 0.92;
      } else {
        x = Wave(layer.wave, phase);
      }
      double envelope = 1.0;
      if (!recipe.loop) {
        envelope = layer.attack > 0.0 ? std::min(1.0, t / layer.attack) : 1.0;
        if (t > layer.attack) envelope *= std::exp(-(t - layer.attack) / std::max(layer.decay, 1e-4));
      }
      if (layer.tremoloDepth > 0.0) {
        envelope *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 + std::sin(kTwoPi * layer.tremoloRate * t));
      }
      mix[i] += filter.run(x) * envelope * layer.gain;
    }
  }
  return mix;
}

std::vector<std::int16_t> Normalise(const std::vector<double>& samples, double peakFraction) {
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  const double scale = peakFraction * 32767.0 / peak;
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * scale, -32767.0, 32767.0)));
  }
  return out;
}

double NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double Number(const Json::Value& v, const char* key, double fallback) {
  return v.isMember(key) && v[key].isNumeric() ? v[key].asDouble() : fallback;
}

}  // namespace

std::vector<std::int16_t> SynthesiseSound(const SoundRecipe& recipe, const std::string& name, unsigned rate) {
  const std::uint32_t hash = HashText(name);
  const double pitch = 1.0 + recipe.variation * (static_cast<double>(hash % 2001) / 1000.0 - 1.0);
  const auto length = static_cast<std::size_t>(recipe.length * rate);
  if (!recipe.loop) {
    std::vector<double> samples = RenderLayers(recipe, length, pitch, hash, rate);
    // A short fade at the end so that a cut-off decay does not click.
    const std::size_t fade = std::min<std::size_t>(length, rate / 100);
    for (std::size_t i = 0; i < fade; ++i) samples[length - 1 - i] *= static_cast<double>(i) / fade;
    return Normalise(samples, 0.7);
  }
  // A loop: rendered a crossfade longer, the overhang blended into the start,
  // so that the last sample runs on into the first.
  const std::size_t fade = std::min<std::size_t>(length / 4, rate / 2);
  const std::vector<double> x = RenderLayers(recipe, length + fade, pitch, hash, rate);
  std::vector<double> y(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t i = 0; i < fade; ++i) {
    const double w = static_cast<double>(i) / fade;
    y[i] = x[i] * w + x[length + i] * (1.0 - w);
  }
  return Normalise(y, 0.7);
}

std::vector<std::int16_t> SynthesiseTrack(const TrackRecipe& recipe, unsigned rate) {
  const auto count = static_cast<std::size_t>(recipe.length * rate);
  std::vector<double> mix(count, 0.0);
  Noise noise(recipe.seed);
  const double beat = 60.0 / recipe.tempo;
  const double bar = 4.0 * beat;
  const auto scaleNote = [&](int step) {
    const int size = static_cast<int>(recipe.scale.size());
    const int octave = step >= 0 ? step / size : -((-step + size - 1) / size);
    return recipe.root + 12 * octave + recipe.scale[static_cast<std::size_t>(step - octave * size)];
  };
  const auto addNote = [&](double start, double length, double freq, double gain, const char* wave, double decay) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto last = std::min(count, static_cast<std::size_t>((start + length) * rate));
    double phase = 0.0;
    for (std::size_t i = first; i < last; ++i) {
      const double t = static_cast<double>(i - first) / rate;
      const double envelope = std::min(1.0, t / 0.02) * std::exp(-t / decay) * std::min(1.0, (start + length - static_cast<double>(i) / rate) / 0.05);
      phase += freq / rate;
      mix[i] += Wave(wave, phase) * gain * envelope;
    }
  };
  const bool ambient = recipe.style == "ambient";
  int melodyStep = 4;
  for (int b = 0; b * bar < recipe.length; ++b) {
    const int chord = recipe.chords[static_cast<std::size_t>(b) % recipe.chords.size()];
    const double at = b * bar;
    if (ambient) {
      // Slow pads: the chord's tones, slightly detuned, swelling over the bar.
      for (int tone : {0, 2, 4}) {
        const double f = NoteFrequency(scaleNote(chord + tone) - 12);
        addNote(at, bar * 1.5, f, 0.22, "sine", bar * 1.2);
        addNote(at, bar * 1.5, f * 1.004, 0.18, "triangle", bar);
      }
    } else {
      addNote(at, bar, NoteFrequency(scaleNote(chord) - 24), 0.35, "sine", bar * 0.8);
      for (int e = 0; e < 8; ++e) {
        // A melody that wanders over the scale, resting now and then.
        const double r = noise.unit();
        if (r < 0.15) continue;
        melodyStep += r < 0.55 ? 1 : (r < 0.9 ? -1 : 2);
        melodyStep = std::clamp(melodyStep, chord, chord + 9);
        addNote(at + e * beat / 2, beat * 0.9, NoteFrequency(scaleNote(melodyStep)), 0.25, "triangle", beat * 0.6);
      }
      for (int tone : {0, 2, 4}) addNote(at, bar, NoteFrequency(scaleNote(chord + tone) - 12), 0.06, "sine", bar);
    }
  }
  if (ambient) {
    OnePole breath(400.0, 60.0, rate);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      mix[i] += breath.run(noise.next()) * 0.25 * (0.6 + 0.4 * std::sin(kTwoPi * t / 7.0));
    }
  }
  // Fade in and out over a second.
  const std::size_t fade = std::min<std::size_t>(count / 2, rate);
  for (std::size_t i = 0; i < fade; ++i) {
    const double w = static_cast<double>(i) / fade;
    mix[i] *= w;
    mix[count - 1 - i] *= w;
  }
  return Normalise(mix, 0.6);
}

bool ReadSoundRecipe(const Json::Value& value, SoundRecipe& out, std::string& error) {
  if (!value.isObject() || !value["layers"].isArray() || value["layers"].empty()) {
    error = "a recipe needs a list of layers";
    return false;
  }
  out.length = Number(value, "length", out.length);
  out.loop = value.get("loop", false).asBool();
  out.variation = Number(value, "variation", out.variation);
  if (out.length <= 0.0) {
    error = "a recipe needs a positive length";
    return false;
  }
  for (const Json::Value& l : value["layers"]) {
    SoundLayer layer;
    layer.wave = l.get("wave", "sine").asString();
    if (layer.wave != "sine" && layer.wave != "square" && layer.wave != "saw" && layer.wave != "triangle" &&
        layer.wave != "noise" && layer.wave != "crackle") {
      error = "unknown wave " + layer.wave;
      return false;
    }
    layer.freq = Number(l, "freq", layer.freq);
    layer.freqEnd = Number(l, "freq_end", layer.freqEnd);
    layer.gain = Number(l, "gain", layer.gain);
    layer.attack = Number(l, "attack", layer.attack);
    layer.decay = Number(l, "decay", layer.decay);
    layer.delay = Number(l, "delay", layer.delay);
    layer.lowpass = Number(l, "lowpass", layer.lowpass);
    layer.highpass = Number(l, "highpass", layer.highpass);
    layer.tremoloRate = Number(l, "tremolo_rate", layer.tremoloRate);
    layer.tremoloDepth = Number(l, "tremolo_depth", layer.tremoloDepth);
    layer.density = Number(l, "density", layer.density);
    out.layers.push_back(layer);
  }
  return true;
}

bool ReadTrackRecipe(const Json::Value& value, TrackRecipe& out, std::string& error) {
  if (!value.isObject() || !value["file"].isString()) {
    error = "a track needs a file";
    return false;
  }
  out.file = value["file"].asString();
  out.style = value.get("style", out.style).asString();
  out.length = Number(value, "length", out.length);
  out.tempo = Number(value, "tempo", out.tempo);
  // The root is a MIDI note and the seed a 32-bit number; either beyond its
  // range is refused before it is cast.
  const double root = Number(value, "root", out.root);
  if (!(root >= 0.0 && root < 128.0)) {
    error = out.file + ": \"root\" must be a MIDI note from 0 to 127";
    return false;
  }
  out.root = static_cast<int>(root);
  const double seed = Number(value, "seed", out.seed);
  if (!(seed >= 0.0 && seed < 4294967296.0)) {
    error = out.file + ": \"seed\" must be a number from 0 to 4294967295";
    return false;
  }
  out.seed = static_cast<std::uint32_t>(seed);
  if (value["scale"].isArray() && !value["scale"].empty()) {
    out.scale.clear();
    for (const Json::Value& s : value["scale"]) out.scale.push_back(s.asInt());
  }
  if (value["chords"].isArray() && !value["chords"].empty()) {
    out.chords.clear();
    for (const Json::Value& c : value["chords"]) out.chords.push_back(c.asInt());
  }
  if (out.length <= 0.0 || out.tempo <= 0.0) {
    error = out.file + ": length and tempo must be positive";
    return false;
  }
  return true;
}

bool WriteSoundFile(const std::string& path, const std::vector<std::int16_t>& samples, unsigned sampleRate) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  sf::OutputSoundFile file;
  if (!file.openFromFile(path, sampleRate, 1)) return false;
  file.write(samples.data(), samples.size());
  return true;
}

}  // namespace tq::tools
