/*
 * Builds every sound effect by adding synthesised voices into a Buffer of double samples at
 * kSampleRate, then normalising the result with finish. Each effect function makes a Buffer as
 * long as the whole effect and adds tones with frequency and envelope curves, plus any filtered
 * noise bursts. It returns float samples scaled to that effect's own peak. make_sounds runs every
 * effect and pairs each result with a path under sounds/, and encode_wav turns one sample vector
 * into the bytes of a 16-bit mono PCM WAV file.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "Synth.h"

namespace plinkmedia {
namespace {

using namespace synth;
using Curve = std::function<double(double t)>;  // t in seconds from the note start

// Mixing buffer. Voices are added into s, so overlapping notes sum and can exceed 1 until finish
// rescales the whole buffer.
struct Buffer {
  std::vector<double> s;
  explicit Buffer(double seconds) : s(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

  // Adds one oscillator voice that starts at start seconds and lasts length seconds. Both times
  // are truncated to whole samples, so at 22050 Hz a start of 0.06 s lands on sample 1323. Samples
  // past the end of the buffer are dropped; the buffer never grows. hz and env get t measured from
  // the note start, not from the buffer start.
  void tone(double start, double length, const Curve& hz, Wave w, const Curve& env, double volume) {
    double phase = 0.0;
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      s[first + i] += volume * env(t) * wave(w, phase);
      // Phase grows by hz/kSampleRate per sample, so it counts cycles. Accumulating it, rather
      // than computing hz(t) * t, keeps the waveform continuous while the frequency curve moves,
      // so sweeps, steps and vibrato do not click.
      phase += hz(t) / kSampleRate;
    }
  }

  // Adds a filtered noise burst. A fresh generator with the given seed on each call makes the
  // burst the same on every run, and each call starts with fresh filter state. cutoff is a curve
  // in Hz over note time, and high picks the high-pass filter instead of the low-pass one.
  void noise(double start, double length, std::uint32_t seed, const Curve& cutoff, const Curve& env, double volume,
             bool high = false) {
    Noise n(seed);
    LowPass lp;
    HighPass hp;
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double x = high ? hp.run(n.next(), cutoff(t), kSampleRate) : lp.run(n.next(), cutoff(t), kSampleRate);
      s[first + i] += volume * env(t) * x;
    }
  }

  // Scales to the given peak and fades the last few milliseconds to silence.
  std::vector<float> finish(double peak) const {
    // Starting the peak search at 1e-9 rather than 0 keeps the division below finite for an
    // all-silent buffer, which then stays silent.
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::abs(v));
    std::vector<float> out(s.size());
    // The fade is kSampleRate/200 = 110 samples (about 5 ms), or the whole buffer if the buffer is
    // shorter than that.
    const std::size_t fade = std::min<std::size_t>(s.size(), kSampleRate / 200);
    for (std::size_t i = 0; i < s.size(); ++i) {
      double v = s[i] / m * peak;
      // Linear ramp over the last fade samples. At i = size - fade the factor is 1, and the last
      // sample gets 1/fade, so no sound ends on a step.
      if (i + fade >= s.size()) v *= static_cast<double>(s.size() - i) / static_cast<double>(fade);
      out[i] = static_cast<float>(v);
    }
    return out;
  }
};

Curve constant(double v) {
  return [v](double) { return v; };
}
// Exponential glide from from to to over length seconds, then it holds at to. For sweep(880, 700,
// 0.1) at t = 0.05 the value is 880 * sqrt(700/880), about 785 Hz. from must be nonzero, because
// it divides the ratio.
Curve sweep(double from, double to, double length) {
  return [=](double t) { return from * std::pow(to / from, std::min(t / length, 1.0)); };
}
// decay and held adapt env_exp and env_ahr to the Curve signature, so voices take them like any
// other curve.
Curve decay(double attack, double tau) {
  return [=](double t) { return env_exp(t, attack, tau); };
}
Curve held(double attack, double length, double release) {
  return [=](double t) { return env_ahr(t, attack, length, release); };
}

// A plucked chime note: fundamental with a soft octave.
void chime(Buffer& b, double start, double midi, double length, double volume, Wave w = Wave::Triangle) {
  b.tone(start, length, constant(note_hz(midi)), w, decay(0.004, length / 3.5), volume);
  // The octave partial is quieter (0.35 of the volume) and dies faster (tau of length/6 against
  // length/3.5), so the attack sounds bright and the tail sounds mellow.
  b.tone(start, length, constant(note_hz(midi + 12)), Wave::Sine, decay(0.002, length / 6.0), volume * 0.35);
}

std::vector<float> ping() {
  Buffer b(0.12);
  b.tone(0, 0.12, constant(1568), Wave::Sine, decay(0.001, 0.03), 1.0);
  // Second partial at exactly twice the fundamental, with a much shorter decay.
  b.tone(0, 0.12, constant(3136), Wave::Sine, decay(0.001, 0.012), 0.3);
  return b.finish(0.55);
}

std::vector<float> pong() {
  Buffer b(0.14);
  // Both voices, an octave apart, glide down by the same ratio (880 to 700 and 440 to 350) over
  // 0.1 s, so they stay in tune with each other.
  b.tone(0, 0.14, sweep(880, 700, 0.1), Wave::Square, decay(0.001, 0.035), 0.6);
  b.tone(0, 0.14, sweep(440, 350, 0.1), Wave::Triangle, decay(0.001, 0.05), 0.8);
  return b.finish(0.6);
}

std::vector<float> solid() {
  Buffer b(0.3);
  // Four sine partials at non-integer frequency ratios give a metallic clank; the higher partials
  // are quieter and decay faster. A 20 ms low-passed noise click follows for the strike.
  for (auto [hz, v, tau] : {std::tuple{523.0, 1.0, 0.09}, {1371.0, 0.6, 0.05}, {2211.0, 0.45, 0.03}, {3177.0, 0.3, 0.02}})
    b.tone(0, 0.3, constant(hz), Wave::Sine, decay(0.0005, tau), v);
  b.noise(0, 0.02, 7, constant(4000), decay(0.0005, 0.004), 0.5);
  return b.finish(0.6);
}

std::vector<float> brick_explosion() {
  Buffer b(0.4);
  // Noise whose low-pass cutoff falls from 6000 to 300 Hz, under a sine that drops two octaves
  // (220 to 55 Hz) for the thump.
  b.noise(0, 0.4, 11, sweep(6000, 300, 0.35), decay(0.001, 0.09), 1.0);
  b.tone(0, 0.25, sweep(220, 55, 0.2), Wave::Sine, decay(0.001, 0.06), 0.8);
  return b.finish(0.7);
}

std::vector<float> bonus_launch() {
  Buffer b(0.25);
  // Rises from 400 Hz to 1200 Hz (400 * 3^1) over the 0.25 s, with a 3% vibrato at 30 Hz.
  b.tone(0, 0.25, [](double t) { return 400 * std::pow(3.0, t / 0.25) * (1 + 0.03 * std::sin(kTau * 30 * t)); },
         Wave::Triangle, held(0.005, 0.25, 0.08), 1.0);
  return b.finish(0.5);
}

std::vector<float> bonus_pickup() {
  Buffer b(0.4);
  chime(b, 0.0, 88, 0.2, 1.0);
  // The second chime starts 0.08 s in, so it overlaps the first.
  chime(b, 0.08, 95, 0.3, 1.0);
  return b.finish(0.55);
}

std::vector<float> ball_lost() {
  Buffer b(0.8);
  // Falls by a factor of ten, from 900 Hz to 90 Hz at 0.75 s, with an 8% vibrato at 14 Hz. The
  // square voice follows the same fall at half the frequency.
  b.tone(0, 0.8, [](double t) { return 900 * std::pow(0.1, t / 0.75) * (1 + 0.08 * std::sin(kTau * 14 * t)); },
         Wave::Saw, held(0.005, 0.8, 0.2), 0.7);
  b.tone(0, 0.8, [](double t) { return 450 * std::pow(0.1, t / 0.75); }, Wave::Square, held(0.005, 0.8, 0.3), 0.3);
  b.noise(0, 0.15, 23, constant(3000), decay(0.001, 0.04), 0.4);
  return b.finish(0.6);
}

std::vector<float> floater_enter() {
  Buffer b(0.55);
  // Four blips 0.11 s apart with bases of 300, 390, 480 and 570 Hz. Each glides linearly to 3.5
  // times its base over 0.12 s, so neighbouring blips overlap by 10 ms.
  for (int i = 0; i < 4; ++i) {
    const double start = i * 0.11;
    const double base = 300 + 90 * i;
    b.tone(start, 0.12, [base](double t) { return base * (1 + 2.5 * t / 0.12); }, Wave::Sine, decay(0.004, 0.04), 1.0);
  }
  return b.finish(0.5);
}

std::vector<float> floater_zapp() {
  Buffer b(0.3);
  // High-passed noise crackle, the only use of high = true. The two sine sweeps start 4 ms later.
  b.noise(0, 0.015, 31, constant(8000), decay(0.0003, 0.004), 0.8, true);
  b.tone(0.004, 0.25, sweep(1800, 250, 0.12), Wave::Sine, decay(0.001, 0.05), 1.0);
  b.tone(0.004, 0.25, sweep(2600, 600, 0.1), Wave::Sine, decay(0.001, 0.03), 0.4);
  return b.finish(0.6);
}

std::vector<float> extra_ball() {
  Buffer b(0.4);
  const double notes[] = {72, 76, 79, 84};
  // Four chimes 60 ms apart. The last one starts at 0.18 s and ends at 0.36 s, inside the 0.4 s
  // buffer.
  for (int i = 0; i < 4; ++i) chime(b, i * 0.06, notes[i], 0.18, 1.0, Wave::Pulse25);
  return b.finish(0.45);
}

std::vector<float> extra_life() {
  Buffer b(0.9);
  const double notes[] = {76, 79, 88, 84, 86, 91};
  // Six notes 0.1 s apart. Only the last is held for 0.3 s, and it ends at 0.8 s, inside the 0.9 s
  // buffer.
  for (int i = 0; i < 6; ++i) chime(b, i * 0.1, notes[i], i == 5 ? 0.3 : 0.14, 1.0, Wave::Square);
  return b.finish(0.4);
}

std::vector<float> fireball() {
  Buffer b(0.7);
  // Noise whose cutoff opens from 400 to 5000 Hz under a slow 0.1 s attack, over a low saw rising
  // from 70 to 91 Hz.
  b.noise(0, 0.7, 41, sweep(400, 5000, 0.5), held(0.1, 0.7, 0.3), 1.0);
  b.tone(0, 0.7, [](double t) { return 70 + 30 * t; }, Wave::Saw, held(0.05, 0.7, 0.3), 0.35);
  return b.finish(0.6);
}

std::vector<float> large_paddle() {
  Buffer b(0.45);
  // Rises two octaves, from 180 to 720 Hz. wave(Square, 25 t) switches the pitch between +5% and
  // -5% at 25 Hz.
  b.tone(0, 0.45, [](double t) { return 180 * std::pow(4.0, t / 0.45) * (1 + 0.05 * wave(Wave::Square, 25 * t)); },
         Wave::Square, held(0.005, 0.45, 0.1), 1.0);
  return b.finish(0.3);
}

std::vector<float> small_paddle() {
  Buffer b(0.45);
  // Mirror of large_paddle: falls from 720 to 180 Hz with the same wobble.
  b.tone(0, 0.45, [](double t) { return 720 * std::pow(0.25, t / 0.45) * (1 + 0.05 * wave(Wave::Square, 25 * t)); },
         Wave::Square, held(0.005, 0.45, 0.1), 1.0);
  return b.finish(0.3);
}

std::vector<float> magnet() {
  Buffer b(0.6);
  // One envelope shared by two voices: a 12 Hz tremolo swinging between 0.2 and 1.0 of the
  // attack-hold-release shape.
  const auto trem = [](double t) { return env_ahr(t, 0.02, 0.6, 0.15) * (0.6 + 0.4 * std::sin(kTau * 12 * t)); };
  b.tone(0, 0.6, constant(110), Wave::Saw, trem, 0.6);
  // 220.7 Hz sits 0.7 Hz off the saw's second harmonic at 220 Hz, which gives a slow beat.
  b.tone(0, 0.6, constant(220.7), Wave::Square, trem, 0.25);
  b.tone(0, 0.6, [](double t) { return 880 + 40 * std::sin(kTau * 6 * t); }, Wave::Sine, held(0.05, 0.6, 0.2), 0.2);
  return b.finish(0.5);
}

std::vector<float> speed_up() {
  Buffer b(0.35);
  for (int i = 0; i < 5; ++i) chime(b, i * 0.045, 79 + 3 * i, 0.1, 1.0, Wave::Square);
  return b.finish(0.4);
}

std::vector<float> speed_down() {
  Buffer b(0.7);
  b.tone(0, 0.7, [](double t) { return 420 * std::pow(0.35, t / 0.65) * (1 + 0.04 * std::sin(kTau * 5 * t)); },
         Wave::Triangle, held(0.01, 0.7, 0.2), 1.0);
  b.tone(0, 0.7, [](double t) { return 210 * std::pow(0.35, t / 0.65); }, Wave::Square, held(0.01, 0.7, 0.2), 0.2);
  return b.finish(0.55);
}

std::vector<float> reverse() {
  Buffer b(0.5);
  // fmod switches the pitch between 620 Hz and 440 Hz every 50 ms. The phase accumulator keeps
  // each switch free of clicks.
  b.tone(0, 0.5, [](double t) { return std::fmod(t, 0.1) < 0.05 ? 620.0 : 440.0; }, Wave::Pulse25,
         held(0.005, 0.5, 0.1), 1.0);
  return b.finish(0.3);
}

std::vector<float> game_over() {
  Buffer b(2.2);
  const double notes[] = {67, 66, 65, 64};
  // Four notes descending a semitone at a time, 0.36 s apart with 20 ms gaps. Only the last is
  // held for 1.1 s and gets a 1.2% vibrato at 5 Hz. It ends at 2.18 s, inside the 2.2 s buffer,
  // and each note has a triangle an octave below.
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 1.1 : 0.34;
    const double start = i * 0.36;
    const double hz = note_hz(notes[i]);
    b.tone(start, len, [hz, i](double t) { return hz * (1 + (i == 3 ? 0.012 * std::sin(kTau * 5 * t) : 0)); },
           Wave::Square, held(0.01, len, 0.15), 0.5);
    b.tone(start, len, constant(hz / 2), Wave::Triangle, held(0.01, len, 0.15), 0.7);
  }
  return b.finish(0.5);
}

std::vector<float> game_done() {
  Buffer b(1.7);
  const double run[] = {72, 76, 79};
  // A three-note arpeggio over the first 0.33 s, then a four-note chord held from 0.33 s to 1.63 s
  // over a bass triangle.
  for (int i = 0; i < 3; ++i) chime(b, i * 0.11, run[i], 0.2, 0.8, Wave::Square);
  for (double n : {72.0, 76.0, 79.0, 84.0})
    b.tone(0.33, 1.3, constant(note_hz(n)), Wave::Square, held(0.01, 1.3, 0.6), 0.3);
  b.tone(0.33, 1.3, constant(note_hz(48)), Wave::Triangle, held(0.01, 1.3, 0.6), 0.8);
  return b.finish(0.5);
}

std::vector<float> menu_step() {
  Buffer b(0.05);
  b.tone(0, 0.05, constant(2093), Wave::Square, decay(0.0005, 0.008), 1.0);
  return b.finish(0.3);
}

std::vector<float> menu_select() {
  Buffer b(0.16);
  b.tone(0, 0.06, constant(1047), Wave::Pulse25, held(0.001, 0.06, 0.01), 1.0);
  // The second note starts exactly when the first ends, giving a two-step blip.
  b.tone(0.06, 0.1, constant(1568), Wave::Pulse25, decay(0.001, 0.03), 1.0);
  return b.finish(0.35);
}

// Little-endian writers, as the RIFF format requires.
void put16(std::vector<std::uint8_t>& o, unsigned v) {
  o.push_back(static_cast<std::uint8_t>(v & 0xff));
  o.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::vector<NamedSound> make_sounds() {
  std::vector<NamedSound> out;
  // Each effect is stored as sounds/<name>.wav, in the order of the calls below.
  const auto add = [&](const char* name, std::vector<float> s) { out.push_back({std::string("sounds/") + name + ".wav", std::move(s)}); };
  add("ping", ping());
  add("pong", pong());
  add("solid", solid());
  add("brick_explosion", brick_explosion());
  add("bonus_launch", bonus_launch());
  add("bonus_pickup", bonus_pickup());
  add("ball_lost", ball_lost());
  add("floater_enter", floater_enter());
  add("floater_zapp", floater_zapp());
  add("extra_ball", extra_ball());
  add("extra_life", extra_life());
  add("fireball", fireball());
  add("large_paddle", large_paddle());
  add("small_paddle", small_paddle());
  add("magnet", magnet());
  add("speed_up", speed_up());
  add("speed_down", speed_down());
  add("reverse", reverse());
  add("game_over", game_over());
  add("game_done", game_done());
  add("menu_step", menu_step());
  add("menu_select", menu_select());
  return out;
}

std::vector<std::uint8_t> encode_wav(const std::vector<float>& mono, int sample_rate) {
  // Two bytes per 16-bit mono sample.
  const std::uint32_t data = static_cast<std::uint32_t>(mono.size() * 2);
  std::vector<std::uint8_t> o;
  o.reserve(44 + data);
  for (char c : {'R', 'I', 'F', 'F'}) o.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size counts everything after this field. The WAVE tag (4 bytes), the fmt chunk with
  // its header (24 bytes) and the data header (8 bytes) make 36, plus the sample bytes.
  put32(o, 36 + data);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) o.push_back(static_cast<std::uint8_t>(c));
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, static_cast<std::uint32_t>(sample_rate));
  // The byte rate here, and the block align of 2 below, assume one channel of two-byte samples.
  put32(o, static_cast<std::uint32_t>(sample_rate) * 2);
  put16(o, 2);
  put16(o, 16);
  for (char c : {'d', 'a', 't', 'a'}) o.push_back(static_cast<std::uint8_t>(c));
  put32(o, data);
  for (float v : mono) {
    // Clamps to -1..1 and rounds to -32767..32767, so full scale is symmetric. For example, -1.0
    // becomes -32767, which is written as the bytes 0x01 0x80 after the two's-complement cast and
    // mask.
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    put16(o, static_cast<unsigned>(static_cast<std::int16_t>(q)) & 0xffffu);
  }
  return o;
}

}  // namespace plinkmedia
