// wavgen: synthesizes the game's short sound clips and writes them as 16-bit mono WAV files.
// Run at build time: `wavgen OUTDIR`. Every sound comes from a fixed seed, so builds are
// byte-identical. The list of clips is mirrored in tools/CMakeLists.txt (the build outputs).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr float PI = 3.14159265358979f;
// Normalize scales each clip so its loudest sample lands here, which leaves a fifth of full scale
// free.
constexpr float PEAK = 0.8f;  // headroom for the mixer when several sounds overlap

using Samples = std::vector<float>;

// Small deterministic noise source (xorshift32).
class Noise {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
  explicit Noise(uint32_t seed) : _s(seed ? seed : 1) {}
  float Next() {
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    // Dividing the 32-bit state by 2^31 gives 0 to 2, and subtracting 1 centres it: a state of
    // 2^31 becomes 0.
    return float(_s) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t _s;
};

// One-pole low-pass; cutoff in Hz may change every sample.
class LowPass {
 public:
  float Step(float x, float cutoff) {
    // For a positive cutoff this weight lies between 0 and 1, so the output moves toward the input
    // without overshooting. At 4000 Hz it is about 0.43.
    float a = 1.0f - std::exp(-2.0f * PI * cutoff / SAMPLE_RATE);
    _y += a * (x - _y);
    return _y;
  }

 private:
  float _y = 0;
};

// Two-pole band-pass (constant peak gain); centre and Q may change every sample.
class BandPass {
 public:
  // Needs a nonzero q and a centre between 0 and half the sample rate, so that alpha stays
  // positive.
  float Step(float x, float centre, float q) {
    float w = 2.0f * PI * centre / SAMPLE_RATE;
    float alpha = std::sin(w) / (2.0f * q);
    float b0 = alpha, b2 = -alpha;
    float a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    // The middle input coefficient is zero, so _x1 is absent here and is kept only to become _x2
    // on the next call. The older values must be shifted before the newer ones overwrite them.
    float y = (b0 * x + b2 * _x2 - a1 * _y1 - a2 * _y2) / a0;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Sine oscillator whose frequency may change every sample.
class Osc {
 public:
  float Sine(float hz) {
    _phase += 2.0f * PI * hz / SAMPLE_RATE;
    // One subtraction is enough while hz is below the sample rate, since a step is then less than
    // a full turn.
    if (_phase > 2.0f * PI) _phase -= 2.0f * PI;
    return std::sin(_phase);
  }
  // A buzzy pulse train for voiced sounds.
  float Saw(float hz) {
    _phase += hz / SAMPLE_RATE;
    if (_phase >= 1.0f) _phase -= 1.0f;
    return 2.0f * _phase - 1.0f;
  }

 private:
  float _phase = 0;
};

// Calls f once per sample, in time order, with t in seconds and u as the fraction of the clip
// played. The clip functions depend on that order because their lambdas hold filters, oscillators
// and noise by reference. At 1.5 seconds this makes 66150 samples, and u stops just short of 1.
Samples Render(float seconds, const std::function<float(float t, float u)>& f) {
  Samples s(size_t(seconds * SAMPLE_RATE));
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / SAMPLE_RATE;
    s[i] = f(t, t / seconds);
  }
  return s;
}

// Linear attack, exponential decay, and a short fade at the very end so nothing clicks.
float Envelope(float t, float u, float attack, float decay) {
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  // The fade covers the last 2% of the clip: the factor is 1 until u reaches 0.98, then falls to
  // 0.5 at u = 0.99. The decay alone would still be above zero at the end.
  float tail = std::min(1.0f, (1.0f - u) * 50.0f);
  return a * std::exp(-t / decay) * tail;
}

// Moves by equal ratios rather than equal steps, so pitch glides evenly to the ear: 70 to 140
// passes about 99 halfway. Both ends must be positive.
float Sweep(float from, float to, float u) { return from * std::pow(to / from, u); }

Samples Shot() {
  Noise n(11);
  BandPass bp;
  Osc o;
  return Render(0.28f, [&](float t, float u) {
    float hiss = bp.Step(n.Next(), Sweep(3200, 500, u), 2.5f);
    // The square root makes the pitch drop early: a quarter of the way in, the sweep is already at
    // its midpoint, about 603 Hz.
    float zip = o.Sine(Sweep(1400, 260, std::sqrt(u))) * 0.35f;
    return (hiss * 2.2f + zip) * Envelope(t, u, 0.004f, 0.08f);
  });
}

Samples Catch() {
  Noise n(23);
  LowPass lp;
  Osc o;
  return Render(0.22f, [&](float t, float u) {
    float body = o.Sine(Sweep(190, 80, u)) * Envelope(t, u, 0.002f, 0.06f);
    float snap = lp.Step(n.Next(), 4000) * Envelope(t, u, 0.0005f, 0.012f);
    return body + snap * 1.5f;
  });
}

Samples Release() {
  Osc o;
  return Render(0.18f,
                [&](float t, float u) { return o.Sine(Sweep(320, 950, u)) * Envelope(t, u, 0.01f, 0.07f); });
}

Samples Wind() {
  Noise n(37);
  LowPass lp1, lp2;
  return Render(1.6f, [&](float t, float u) {
    // Gust swings between 0.1 and 1, and drives both the loudness and the first cutoff, which
    // moves between 570 and 1200 Hz.
    float gust = 0.55f + 0.45f * std::sin(2.0f * PI * (0.9f * t + 0.1f));
    float x = lp2.Step(lp1.Step(n.Next(), 500 + 700 * gust), 900);
    // Half a sine is zero at both ends, so this clip fades in and out without Envelope.
    float swell = std::sin(PI * u);
    return x * swell * gust;
  });
}

Samples Thump(float seconds, float f0, float f1, float decay, float noiseCut, uint32_t seed) {
  Noise n(seed);
  LowPass lp;
  Osc o;
  return Render(seconds, [&](float t, float u) {
    float body = o.Sine(Sweep(f0, f1, u)) * Envelope(t, u, 0.001f, decay);
    // The noise dies away faster than the body: a decay of 0.09 gives it 0.036 seconds.
    float crunch = lp.Step(n.Next(), noiseCut) * Envelope(t, u, 0.0005f, decay * 0.4f);
    return body + crunch * 2.0f;
  });
}

Samples Explosion() {
  Noise n(53);
  LowPass lp1, lp2;
  Osc o;
  return Render(1.5f, [&](float t, float u) {
    float cut = Sweep(5000, 180, std::sqrt(u));
    float roar = lp2.Step(lp1.Step(n.Next(), cut), cut * 1.5f);
    float rumble = o.Sine(Sweep(70, 35, u)) * 0.6f;
    return (roar * 3.0f + rumble) * Envelope(t, u, 0.003f, 0.45f);
  });
}

// Many small bright tinkles over a sharp crack.
Samples GlassBreak() {
  Noise n(89);
  BandPass crack, ring;
  Osc a, b;
  return Render(0.9f, [&](float t, float u) {
    float hit = crack.Step(n.Next(), 3800, 1.2f) * Envelope(t, u, 0.0005f, 0.03f) * 3.0f;
    // Draws a second noise value per sample from the same source as the crack, so reordering these
    // statements changes the output.
    float shimmer = ring.Step(n.Next(), Sweep(6500, 4200, u), 9.0f) * Envelope(t, u, 0.002f, 0.3f) * 4.0f;
    float tones = (a.Sine(5200) + b.Sine(7350)) * 0.25f * Envelope(t, u, 0.001f, 0.18f);
    return hit + shimmer + tones;
  });
}

// A creaking wind-up: a rising groan with a ratchet.
Samples CannonMove() {
  Noise n(97);
  LowPass lp;
  Osc o;
  return Render(0.8f, [&](float t, float u) {
    float groan = o.Saw(Sweep(70, 140, u)) * 0.5f;
    // Opens 18 times a second for a fifth of each period, about 11 ms, and lets a tenth of the
    // noise through in between.
    float ratchet = lp.Step(n.Next(), 1800) * (std::fmod(t * 18.0f, 1.0f) < 0.2f ? 1.0f : 0.1f);
    return (groan + ratchet * 1.5f) * std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.0f - u) * 10.0f);
  });
}

// A deep boom with a short pop in front.
Samples CannonShot() {
  Noise n(101);
  LowPass lp;
  Osc o;
  return Render(0.9f, [&](float t, float u) {
    float boom = o.Sine(Sweep(110, 40, std::sqrt(u))) * Envelope(t, u, 0.002f, 0.25f);
    float pop = lp.Step(n.Next(), Sweep(6000, 400, u)) * Envelope(t, u, 0.0005f, 0.05f);
    return boom + pop * 2.5f;
  });
}

// A hiss with a bubbling undertone, for something sinking into lava.
Samples LavaHiss() {
  Noise n(107);
  BandPass hiss;
  LowPass lp;
  Osc o;
  return Render(1.2f, [&](float t, float u) {
    float steam = hiss.Step(n.Next(), Sweep(2600, 1200, u), 0.8f);
    // The pitch wobbles between 30 and 150 Hz seven times a second.
    float bubble = o.Sine(90 + 60 * std::sin(2.0f * PI * 7.0f * t)) * 0.3f;
    return (steam * 2.0f + lp.Step(bubble, 400)) * Envelope(t, u, 0.02f, 0.5f);
  });
}

// A short grunt: a falling buzz through two vowel formants.
Samples Voice(float pitch, float f1, float f2, uint32_t seed) {
  Noise n(seed);
  Osc glottis, vibrato;
  BandPass a, b;
  return Render(0.42f, [&](float t, float u) {
    // Falls from 1.15 to 0.8 times the pitch, so 130 goes from about 150 to 104 Hz, with a 2%
    // wobble on top.
    float hz = pitch * (1.15f - 0.35f * u) * (1.0f + 0.02f * vibrato.Sine(6.0f));
    float src = glottis.Saw(hz) + 0.05f * n.Next();
    float v = a.Step(src, f1, 5.0f) + 0.6f * b.Step(src, f2, 7.0f);
    float env = std::min(1.0f, t / 0.03f) * std::pow(1.0f - u, 1.5f);
    return v * env;
  });
}

Samples Button() {
  Osc o;
  return Render(0.07f, [&](float t, float u) { return o.Sine(1100) * Envelope(t, u, 0.001f, 0.02f); });
}

// Because every clip is scaled to the same peak, the gains inside the clip functions set only the
// balance between their own layers.
void Normalize(Samples& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Empty or silent clips are left alone, which avoids dividing by zero.
  if (peak <= 0) return;
  for (float& v : s) v *= PEAK / peak;
}

// Writes the low byte first whatever the host's byte order, as WAV requires.
void Put16(std::FILE* f, uint16_t v) {
  uint8_t b[2] = {uint8_t(v & 0xff), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = uint32_t(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // Counts everything after this field: 36 header bytes plus the samples. A 1.5 second clip has
  // 132300 data bytes, so this holds 132336.
  Put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, SAMPLE_RATE);
  // Bytes per second, followed by bytes per sample frame and bits per sample. All three must
  // change together if the format does.
  Put32(f, SAMPLE_RATE * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, dataBytes);
  for (float v : s) {
    // Clamping keeps the rounded value within 16 bits. A peak of 0.8 becomes 26214.
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(f, uint16_t(int16_t(q)));
  }
  // The stream's error flag is sticky, so one check after the flush covers all the unchecked
  // writes above.
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  // fclose comes first in the condition so the file is closed even after an earlier error.
  ok = std::fclose(f) == 0 && ok;
  // Written aside and renamed, so an interrupted build never leaves a half clip behind.
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) std::filesystem::remove(tmp, ec);
  return ok && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wavgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "wavgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  // Each name becomes a file name, and the lambdas bind the settings that tell the Thump and Voice
  // variants apart.
  const std::vector<std::pair<const char*, std::function<Samples()>>> clips = {
      {"shot", Shot},
      {"catch", Catch},
      {"release", Release},
      {"wind", Wind},
      {"impact", [] { return Thump(0.35f, 95, 42, 0.09f, 1400, 61); }},
      {"impactSmall", [] { return Thump(0.16f, 240, 120, 0.035f, 3000, 67); }},
      {"explosion", Explosion},
      {"voice1", [] { return Voice(130, 500, 900, 71); }},
      {"voice2", [] { return Voice(175, 650, 1100, 73); }},
      {"voice3", [] { return Voice(230, 420, 800, 79); }},
      {"button", Button},
      {"glassBreak", GlassBreak},
      {"cannonMove", CannonMove},
      {"cannonShot", CannonShot},
      {"lavaHiss", LavaHiss},
  };
  // Stops at the first clip that cannot be written, leaving those already finished in place.
  for (const auto& [name, make] : clips) {
    Samples s = make();
    Normalize(s);
    const auto path = dir / (std::string(name) + ".wav");
    if (!WriteWav(path, s)) {
      std::fprintf(stderr, "wavgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
