/*
 * Synthesises the looping theme sample by sample from a 32-bar chord progression that drives pad,
 * bass, arpeggio and drums, with a melody over bars 16 to 31. Each instrument function renders one
 * note into a Mix at an absolute start time, and play_bar lays out one bar. make_theme renders the
 * whole loop twice and passes the lead and arpeggio copies in the echo Mix through a ping-pong
 * delay. It then removes DC and keeps only the second pass, scaled to a peak of 0.8.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Synth.h"

namespace plinkmedia {
namespace {

using namespace synth;

constexpr double kBeat = 0.5;  // 120 bpm
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 32;
// 32 bars of 2 seconds make a 64-second loop.
constexpr double kLoop = kBars * kBar;

// pad holds three MIDI notes sounded together; bass is the note the bass line is built on.
struct Chord {
  std::array<int, 3> pad;
  int bass;
};

const Chord kAm{{57, 60, 64}, 45}, kF{{57, 60, 65}, 41}, kC{{55, 60, 64}, 48}, kG{{55, 59, 62}, 43},
    kEm{{55, 59, 64}, 40}, kE{{56, 59, 64}, 40};

// bar must be 0..31. Bars 16 to 23 switch to a different progression that ends on kE before bar 24
// returns to kAm.
const Chord& chord_of_bar(int bar) {
  static const Chord* bars[kBars] = {&kAm, &kF, &kC, &kG, &kAm, &kF, &kC, &kG,   //
                                     &kAm, &kF, &kC, &kG, &kAm, &kF, &kC, &kG,   //
                                     &kF,  &kG, &kEm, &kAm, &kF, &kG, &kC, &kE,  //
                                     &kAm, &kF, &kC, &kG, &kAm, &kF, &kC, &kG};
  return *bars[bar];
}

// start and length count eighth notes within the bar, so start 4 falls on the third beat, 1.0 s
// into the bar.
struct MelodyNote {
  int bar, start, length, midi;  // start and length in eighths
};

// Only bars 16 to 31 have melody. play_bar scans the whole table for every bar, so the order of
// entries does not matter.
const MelodyNote kMelody[] = {
    {16, 0, 2, 72}, {16, 2, 1, 69}, {16, 3, 1, 72}, {16, 4, 3, 77}, {16, 7, 1, 76},
    {17, 0, 2, 74}, {17, 2, 2, 71}, {17, 4, 4, 67},
    {18, 0, 2, 71}, {18, 2, 1, 72}, {18, 3, 1, 74}, {18, 4, 3, 76}, {18, 7, 1, 74},
    {19, 0, 6, 72}, {19, 6, 2, 69},
    {20, 0, 2, 72}, {20, 2, 1, 69}, {20, 3, 1, 72}, {20, 4, 3, 77}, {20, 7, 1, 79},
    {21, 0, 2, 79}, {21, 2, 2, 77}, {21, 4, 2, 76}, {21, 6, 2, 74},
    {22, 0, 3, 76}, {22, 3, 1, 74}, {22, 4, 4, 72},
    {23, 0, 4, 71}, {23, 4, 2, 68}, {23, 6, 2, 71},
    {24, 0, 3, 76}, {24, 3, 1, 74}, {24, 4, 2, 72}, {24, 6, 2, 69},
    {25, 0, 4, 72}, {25, 4, 2, 69}, {25, 6, 2, 65},
    {26, 0, 3, 67}, {26, 3, 1, 69}, {26, 4, 2, 72}, {26, 6, 2, 76},
    {27, 0, 6, 74}, {27, 6, 2, 71},
    {28, 0, 2, 76}, {28, 2, 2, 79}, {28, 4, 2, 81}, {28, 6, 2, 79},
    {29, 0, 3, 77}, {29, 3, 1, 76}, {29, 4, 4, 72},
    {30, 0, 2, 76}, {30, 2, 2, 74}, {30, 4, 2, 72}, {30, 6, 2, 74},
    {31, 0, 6, 71},
};

// A stereo buffer of fixed length. add drops samples past the end, so tails that run over are cut
// off and the buffer never grows.
class Mix {
 public:
  explicit Mix(double seconds)
      : l_(static_cast<std::size_t>(seconds * kMusicRate), 0.0), r_(l_.size(), 0.0) {}

  std::size_t size() const { return l_.size(); }
  double& left(std::size_t i) { return l_[i]; }
  double& right(std::size_t i) { return r_[i]; }

  // Equal-power pan: pan 0 puts about 0.707 of v in each channel, and pan -1 puts all of it on the
  // left.
  void add(std::size_t i, double v, double pan) {  // pan -1 left .. +1 right
    if (i >= l_.size()) return;
    l_[i] += v * std::sqrt(0.5 * (1.0 - pan));
    r_[i] += v * std::sqrt(0.5 * (1.0 + pan));
  }

 private:
  std::vector<double> l_, r_;
};

// Converts seconds to a sample index by truncation: at(0.375) is 8268 at 22050 Hz.
std::size_t at(double seconds) { return static_cast<std::size_t>(seconds * kMusicRate); }

// Two saws detuned by ±0.3% and a triangle an octave down, with a 0.35 s attack and a linear 0.6 s
// fade after length. The cutoff sweeps 900 ± 500 Hz once every 8 s of absolute time start + t, so
// consecutive chords carry on the same sweep.
void pad_note(Mix& m, double start, double length, int midi, double pan) {
  const double hz = note_hz(midi);
  LowPass lp1, lp2;
  double p1 = 0, p2 = 0.37, p3 = 0.71;
  const double release = 0.6;
  const std::size_t n = at(length + release);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    double env = std::min(1.0, t / 0.35);
    if (t > length) env *= 1.0 - (t - length) / release;
    const double raw = wave(Wave::Saw, p1) + wave(Wave::Saw, p2) + 0.6 * wave(Wave::Triangle, p3);
    const double cutoff = 900 + 500 * std::sin(kTau * 0.125 * (start + t));
    const double v = lp2.run(lp1.run(raw, cutoff, kMusicRate), cutoff * 1.5, kMusicRate);
    m.add(at(start) + i, 0.055 * env * v, pan);
    p1 += hz * 1.003 / kMusicRate;
    p2 += hz * 0.997 / kMusicRate;
    p3 += hz * 0.5 / kMusicRate;
  }
}

// Renders exactly length seconds. The second envelope factor ramps to zero over the last 20 ms, so
// every note ends at zero.
void bass_note(Mix& m, double start, double length, int midi) {
  const double hz = note_hz(midi);
  LowPass lp;
  double phase = 0;
  const std::size_t n = at(length);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double env = env_exp(t, 0.004, 0.22) * std::min(1.0, (length - t) / 0.02);
    const double v = lp.run(wave(Wave::Saw, phase) + 0.8 * wave(Wave::Sine, phase), 350 + 1400 * env_exp(t, 0.0, 0.06),
                            kMusicRate);
    m.add(at(start) + i, 0.22 * env * v, 0.0);
    phase += hz / kMusicRate;
  }
}

// The note always lasts 0.22 s, so plucks a sixteenth (0.125 s) apart overlap.
void pluck(Mix& m, double start, int midi, double volume, double pan) {
  const double hz = note_hz(midi);
  double phase = 0;
  const std::size_t n = at(0.22);
  LowPass lp;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double v = lp.run(wave(Wave::Pulse25, phase), 2500, kMusicRate) * env_exp(t, 0.002, 0.06);
    m.add(at(start) + i, volume * v, pan);
    phase += hz / kMusicRate;
  }
}

// Attack takes 15 ms, after which the level settles from 1.0 toward 0.75 with a 0.15 s time
// constant; 80 ms of release follow length. Vibrato of ±0.6% at 5.5 Hz starts only after 0.2 s.
void lead_note(Mix& m, double start, double length, int midi) {
  const double hz = note_hz(midi);
  double phase = 0, phase2 = 0;
  const std::size_t n = at(length + 0.08);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    double env = std::min(1.0, t / 0.015) * (0.75 + 0.25 * std::exp(-t / 0.15));
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.08);
    const double vib = 1.0 + (t > 0.2 ? 0.006 * std::sin(kTau * 5.5 * t) : 0.0);
    // The second oscillator runs an octave up, and its weight works out to 0.15.
    const double v = 0.7 * wave(Wave::Triangle, phase) + 0.3 * wave(Wave::Square, phase2) * 0.5;
    m.add(at(start) + i, 0.16 * env * v, -0.15);
    phase += hz * vib / kMusicRate;
    phase2 += hz * 2.0 * vib / kMusicRate;
  }
}

// Pitch falls from 155 Hz toward 45 Hz with a 30 ms time constant. Phase is accumulated per
// sample, so the wave stays continuous as the pitch falls.
void kick(Mix& m, double start, double volume) {
  double phase = 0;
  const std::size_t n = at(0.3);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double hz = 45 + 110 * std::exp(-t / 0.03);
    m.add(at(start) + i, volume * 0.45 * std::sin(kTau * phase) * env_exp(t, 0.001, 0.09), 0.0);
    phase += hz / kMusicRate;
  }
}

// High-passed noise above 1200 Hz plus a 190 Hz sine, each with its own decay. The seed fixes the
// noise, so every render is identical.
void snare(Mix& m, double start, double volume, std::uint32_t seed) {
  Noise noise(seed);
  HighPass hp;
  double phase = 0;
  const std::size_t n = at(0.2);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double v = 0.6 * hp.run(noise.next(), 1200, kMusicRate) * env_exp(t, 0.001, 0.05) +
                     0.4 * std::sin(kTau * phase) * env_exp(t, 0.001, 0.03);
    m.add(at(start) + i, volume * 0.3 * v, 0.1);
    phase += 190.0 / kMusicRate;
  }
}

void hat(Mix& m, double start, double volume, std::uint32_t seed) {
  Noise noise(seed);
  HighPass hp1, hp2;
  const std::size_t n = at(0.06);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double v = hp2.run(hp1.run(noise.next(), 6000, kMusicRate), 6000, kMusicRate) * env_exp(t, 0.0005, 0.012);
    m.add(at(start) + i, volume * 0.12 * v, 0.3);
  }
}

// t0 is the bar's absolute start in seconds. Every part goes into m; only the plucks and the lead
// also go into echo, which make_theme turns into the delayed signal.
void play_bar(Mix& m, Mix& echo, int bar, double t0) {
  const Chord& c = chord_of_bar(bar);
  const double pans[3] = {-0.5, 0.0, 0.5};
  for (int v = 0; v < 3; ++v) pad_note(m, t0, kBar, c.pad[static_cast<std::size_t>(v)], pans[v]);

  if (bar < 8) {
    // Bars 0 to 7 play the bass note on each quarter. Later bars play eighths with steps of 12
    // semitones (an octave) and 7 semitones above it.
    for (int q = 0; q < 4; ++q) bass_note(m, t0 + q * kBeat, kBeat * 0.9, c.bass);
  } else {
    const int pattern[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    for (int e = 0; e < 8; ++e) bass_note(m, t0 + e * kBeat / 2, kBeat / 2 * 0.85, c.bass + pattern[e]);
  }

  if (bar >= 8) {
    // The arpeggio runs in sixteenths over the pad notes in the order 0,1,2,1,0,1,2,3, where 3 is
    // pad[0] an octave up. Every note is raised one more octave, and bars 16 to 23 play at 0.05
    // instead of 0.08.
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 3};
    for (int s = 0; s < 16; ++s) {
      const int idx = order[s % 8];
      const int note = idx == 3 ? c.pad[0] + 12 : c.pad[static_cast<std::size_t>(idx)];
      const double vol = bar >= 16 && bar < 24 ? 0.05 : 0.08;
      pluck(m, t0 + s * kBeat / 4, note + 12, vol, 0.45);
      pluck(echo, t0 + s * kBeat / 4, note + 12, vol, 0.45);
    }
  }

  for (const MelodyNote& n : kMelody)
    if (n.bar == bar) {
      // Melody start 4 lands at t0 + 1.0 s; each length is trimmed to 95% so that repeated notes
      // separate.
      lead_note(m, t0 + n.start * kBeat / 2, n.length * kBeat / 2 * 0.95, n.midi);
      lead_note(echo, t0 + n.start * kBeat / 2, n.length * kBeat / 2 * 0.95, n.midi);
    }

  // The seed depends only on bar, so both passes render identical drums, and each hit within a bar
  // gets its own offset.
  const std::uint32_t seed = static_cast<std::uint32_t>(bar * 97 + 13);
  // Hats fall on every eighth, with off-beats at full level and on-beats at 0.6.
  for (int e = 0; e < 8; ++e) hat(m, t0 + e * kBeat / 2, e % 2 ? 1.0 : 0.6, seed + static_cast<std::uint32_t>(e));
  // From bar 4 the kick plays on beats 1 and 3; from bar 8, odd bars add a softer kick 2.75 beats
  // in.
  if (bar >= 4) {
    kick(m, t0, 1.0);
    kick(m, t0 + 2 * kBeat, 1.0);
    if (bar >= 8 && bar % 2 == 1) kick(m, t0 + 2.75 * kBeat, 0.6);
  }
  if (bar >= 8) {
    snare(m, t0 + kBeat, 1.0, seed + 50);
    snare(m, t0 + 3 * kBeat, 1.0, seed + 51);
    // Bars 7, 15, 23 and 31 end with a three-hit snare roll in sixteenths, rising in volume from
    // 0.65 to 0.8 to 0.95.
    if (bar % 8 == 7)
      for (int s = 1; s < 4; ++s) snare(m, t0 + 3 * kBeat + s * kBeat / 4, 0.5 + 0.15 * s, seed + 60 + static_cast<std::uint32_t>(s));
  }
}

}  // namespace

// Both Mixes run one second past two loops, so tails after the last bar are kept.
StereoTrack make_theme() {
  // Two passes back to back: the second one starts with the tails of the
  // first, exactly as it will when the player loops the track.
  Mix dry(2 * kLoop + 1.0), echo(2 * kLoop + 1.0);
  for (int pass = 0; pass < 2; ++pass)
    for (int bar = 0; bar < kBars; ++bar) play_bar(dry, echo, bar, pass * kLoop + bar * kBar);

  // Ping-pong echo of the lead and arpeggio, three eighths apart.
  const std::size_t d = at(0.75 * kBeat);
  // The input is the echo Mix summed to mono at 0.25. Each delay line feeds the opposite side d
  // samples later at 0.45, so the taps alternate left, right, left, and both lines are added to
  // dry at half level.
  std::vector<double> dl(dry.size(), 0.0), dr(dry.size(), 0.0);
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double in = echo.left(i) + echo.right(i);
    const double from_r = i >= d ? dr[i - d] : 0.0;
    const double from_l = i >= d ? dl[i - d] : 0.0;
    dl[i] = 0.5 * in * 0.5 + 0.45 * from_r;
    dr[i] = 0.45 * from_l;
    dry.left(i) += 0.5 * dl[i];
    dry.right(i) += 0.5 * dr[i];
  }

  // Saw waves leave a little offset; a 20 Hz high-pass keeps the track centred.
  HighPass dc_left, dc_right;
  // The filters run over the whole buffer, so they have settled by the time the kept second pass
  // begins.
  for (std::size_t i = 0; i < dry.size(); ++i) {
    dry.left(i) = dc_left.run(dry.left(i), 20.0, kMusicRate);
    dry.right(i) = dc_right.run(dry.right(i), 20.0, kMusicRate);
  }

  // The kept window starts at sample 1411200 and is 1411200 samples long; the extra second after
  // it is discarded.
  const std::size_t begin = at(kLoop), length = at(kLoop);
  // Starting above zero keeps the division finite even for a silent window.
  double peak = 1e-9;
  for (std::size_t i = begin; i < begin + length; ++i) peak = std::max({peak, std::abs(dry.left(i)), std::abs(dry.right(i))});
  StereoTrack track;
  track.left.resize(length);
  track.right.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    track.left[i] = static_cast<float>(dry.left(begin + i) / peak * 0.8);
    track.right[i] = static_cast<float>(dry.right(begin + i) / peak * 0.8);
  }
  return track;
}

}  // namespace plinkmedia
