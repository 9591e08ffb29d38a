// Clips from samples and WAV files, the WAV writer, and the synthesizer's loops.

#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_format.h"
#include "platform/audio/clip_preparer.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

namespace engine {
namespace {

// Checks clips along the paths a sample buffer can take: handed over as floats, decoded from a WAV
// file or from bytes in memory, made later by a callback, or rendered from notes. The file tests
// write into a folder that the fixture makes before the test and deletes after it. Bad file data
// gives a result that tests false and carries an error text, while a malformed buffer from code
// throws std::invalid_argument. Samples are interleaved stereo: frame f is at 2 * f and 2 * f + 1.
class AudioFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side do not
    // delete each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("tilerush_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(AudioFileTest, AWrittenClipReadsBackWithTheSameSamplesAndTheFilesStem) {
  std::vector<float> samples;
  for (int i = 0; i < 480; ++i) {
    samples.push_back(std::sin(i * 0.1f) * 0.5f);
    samples.push_back(i % 2 ? 1.5f : -1.5f);  // beyond full scale: clipped on the way out
  }
  const AudioClipPtr clip = AudioClip::FromStereo("tone", samples);
  ASSERT_EQ(WriteWav(dir / "my_tone.wav", *clip), "");

  const AudioClipResult loaded = AudioClip::LoadWav((dir / "my_tone.wav").string());
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.clip->Name(), "my_tone");
  ASSERT_EQ(loaded.clip->Frames(), 480);
  // 480 frames at 48000 a second last 0.01 s.
  EXPECT_DOUBLE_EQ(loaded.clip->Length(), 0.01);
  // The file holds 16-bit steps of about 1/32768, so the tolerance of 1/16000 allows roughly two
  // steps of rounding. The right channel's 1.5 must come back as 1, not wrapped round to a
  // negative value.
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_NEAR(loaded.clip->Samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 16000) << i;
}

TEST_F(AudioFileTest, AMonoFileAtAnotherRateIsConvertedToStereoAt48k) {
  // 100 ms of mono 16-bit at 24 kHz, written by hand.
  const int frames = 2400;
  std::vector<char> bytes;
  // WAV numbers are little-endian: the low byte goes first, whatever the machine's own order.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    bytes.push_back(static_cast<char>(v));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own eight bytes: 36 bytes of header after it plus 4800 of data
  // make 4836.
  put32(36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  // The format fields in order: PCM, one channel, 24000 frames a second, 48000 bytes a second
  // (24000 * 2), 2 bytes a frame, 16 bits a sample.
  put16(1);
  put16(1);
  put32(24000);
  put32(48000);
  put16(2);
  put16(16);
  tag("data");
  put32(frames * 2);
  for (int i = 0; i < frames; ++i) put16(static_cast<uint16_t>(16384));
  std::ofstream(dir / "mono.wav", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  const AudioClipResult loaded = AudioClip::LoadWav((dir / "mono.wav").string());
  ASSERT_TRUE(loaded) << loaded.error;
  // 2400 frames at 24 kHz become 4800 at 48 kHz; the resampler may gain or lose 1% at the ends.
  // Frame 2000, read below, lies well inside the clip, and its value is 16384 / 32768 = 0.5.
  EXPECT_NEAR(static_cast<double>(loaded.clip->Frames()), 4800.0, 48.0);
  const auto s = loaded.clip->Samples();
  EXPECT_NEAR(s[2 * 2000], 0.5f, 0.01f);
  EXPECT_NEAR(s[2 * 2000 + 1], 0.5f, 0.01f) << "both channels carry the mono signal";
}

TEST_F(AudioFileTest, BadFilesGiveAnErrorNamingTheFile) {
  std::ofstream(dir / "junk.wav") << "this is not a wave file";
  for (const auto& name : {"junk.wav", "missing.wav"}) {
    const std::string path = (dir / name).string();
    const AudioClipResult r = AudioClip::LoadWav(path);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("WAV file '" + path + "'"), std::string::npos) << r.error;
  }
  // WriteWav does not create the parent folder: it reports the failure as a non-empty text, where
  // success gives an empty one.
  EXPECT_NE(WriteWav(dir / "no_such_folder" / "x.wav", *AudioClip::FromMono("x", std::vector<float>{0.0f})),
            "");
}

// A few bytes of header must not cost memory: a chunk declaring more than the file holds,
// a sample rate no recorder writes, hours of sound from a short file are refused by name.
TEST(AudioClipTest, HeadersThatWouldAskForHugeBuffersAreRefused) {
  // Builds an 8-bit mono file in which the declared data length and the bytes really present are
  // set apart, so a header can lie about its data. One byte makes a frame, hence the rate written
  // twice, as frames and as bytes a second. The strings with zero bytes need their explicit
  // length, or they would end at the first zero.
  const auto wav = [](uint32_t rate, uint32_t dataLength, size_t dataBytes) {
    std::string b = "RIFF";
    const auto u32 = [&b](uint32_t v) {
      for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    u32(36 + static_cast<uint32_t>(dataBytes));
    b += "WAVEfmt ";
    u32(16);
    b += std::string("\x01\x00\x01\x00", 4);
    u32(rate);
    u32(rate);
    b += std::string("\x01\x00\x08\x00", 4);
    b += "data";
    u32(dataLength);
    return b + std::string(dataBytes, '\x80');
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      // Found by the WAV fuzz target: 60 bytes made SDL allocate 4 GB.
      {"a 4 GB data chunk", wav(8000, 0xf8ffff0f, 16), "\"data\" chunk declares 4177526543 bytes where 16"},
      {"a rate of 1 Hz", wav(1, 1000, 1000), "invalid sample rate 1"},
      {"a rate of 4 GHz", wav(4000000000u, 1000, 1000), "ample rate"},
      {"not RIFF", "RIFX" + wav(8000, 16, 16).substr(4), "not a WAV file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClipResult r = AudioClip::DecodeWav("x", c.bytes, "WAV file 'x'");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
  EXPECT_TRUE(AudioClip::DecodeWav("x", wav(8000, 16, 16), "WAV file 'x'"))
      << "the same header, honest, plays";
}

TEST(AudioClipTest, MalformedSampleBuffersAreRefused) {
  // Three floats are one and a half stereo frames, so the buffer has no valid frame count.
  EXPECT_THROW(AudioClip::FromStereo("odd", {0.1f, 0.2f, 0.3f}), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromStereo("nan", {0.1f, std::nanf("")}), std::invalid_argument);
  const AudioClipPtr mono = AudioClip::FromMono("m", std::vector<float>{0.1f, 0.2f});
  EXPECT_EQ(std::vector<float>(mono->Samples().begin(), mono->Samples().end()),
            (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f}));
}

TEST(AudioClipTest, ADeferredClipKnowsItsLengthAndIsMadeOnceOnFirstUse) {
  // Atomic because the maker runs on whichever thread asks for the samples first.
  std::atomic<int> made = 0;
  const AudioClipPtr clip = AudioClip::Deferred("later", 2, [&] {
    ++made;
    return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f};
  });
  EXPECT_EQ(clip->Frames(), 2);
  EXPECT_FALSE(clip->Ready());
  EXPECT_EQ(made, 0);
  // Several threads at once: one makes it, the others wait for it.
  std::vector<std::thread> askers;
  for (int i = 0; i < 4; ++i) askers.emplace_back([&clip] { EXPECT_EQ(clip->Samples()[3], 0.4f); });
  for (std::thread& t : askers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(clip->Ready());

  // A maker that breaks its word is a programming fault, as a bad buffer is.
  const AudioClipPtr shorter = AudioClip::Deferred("short", 3, [] { return std::vector<float>{0.1f, 0.2f}; });
  // Three frames need six floats and the maker gives two. The mismatch can only show when the
  // samples are first asked for, so Samples() throws and not Deferred().
  EXPECT_THROW(shorter->Samples(), std::invalid_argument);
  const AudioClipPtr nan = AudioClip::Deferred("nan", 1, [] {
    return std::vector<float>{0.1f, std::nanf("")};
  });
  EXPECT_THROW(nan->Samples(), std::invalid_argument);
}

// The list mixes three deferred clips with one that is ready and a null, which the preparer must
// pass over. The threaded round polls for at least a second before giving up, so a stuck thread
// fails the test and does not hang it.
TEST(AudioClipTest, ThePreparerMakesEveryClipOnItsThreadOrStepByStep) {
  for (const bool threaded : {true, false}) {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < 3; ++i)
      clips.push_back(AudioClip::Deferred("c" + std::to_string(i), 1, [i] {
        return std::vector<float>{0.1f * static_cast<float>(i), 0.0f};
      }));
    clips.push_back(AudioClip::FromStereo("ready", {0.5f, 0.5f}));
    clips.push_back(nullptr);
    ClipPreparer preparer(clips);
    EXPECT_FALSE(preparer.Done());
    if (threaded) {
      preparer.Start();
      for (int i = 0; i < 500 && !preparer.Done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      // Step() makes one clip and tells whether more remain: true after the first, false after the
      // third, which leaves the ready clip and the null without a step of their own.
      EXPECT_TRUE(preparer.Step());
      EXPECT_TRUE(clips[0]->Ready());
      EXPECT_FALSE(clips[1]->Ready()) << "one a step";
      preparer.Step();
      EXPECT_FALSE(preparer.Step()) << "the last one";
    }
    EXPECT_TRUE(preparer.Done()) << threaded;
    EXPECT_EQ(clips[2]->Samples()[0], 0.2f);
  }
}

TEST(SynthTest, ALoopFoldsWhatRingsPastItsEndOntoItsStart) {
  synth::Score score;
  synth::Note n;
  n.wave = synth::Wave::Sine;
  n.frequency = 440.0f;
  n.envelope = {0.001f, 0.0f, 1.0f, 0.2f};
  n.start = 0.9;
  n.duration = 0.05f;
  score.Add(n);
  const AudioClipPtr loop = score.RenderLoop("loop", 1.0);
  ASSERT_EQ(loop->Frames(), kSampleRate);
  float head = 0.0f, middle = 0.0f;
  for (int i = 0; i < 2400; ++i) head = std::max(head, std::fabs(loop->Samples()[2 * i]));
  for (int i = 24000; i < 26400; ++i) middle = std::max(middle, std::fabs(loop->Samples()[2 * i]));
  EXPECT_GT(head, 0.1f) << "the release continues at the start";
  EXPECT_EQ(middle, 0.0f);

  // Rendered once, the tail is kept in place and the clip lasts 1.15 s. The second argument is the
  // peak that the loudest sample is scaled to.
  const AudioClipPtr once = score.Render("once", 0.8f);
  EXPECT_NEAR(once->Length(), 0.9 + 0.05 + 0.2, 1e-3);
  float peak = 0.0f;
  for (const float s : once->Samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.8f, 1e-6f);
  const AudioClipPtr again = score.Render("again", 0.8f);
  EXPECT_TRUE(std::equal(once->Samples().begin(), once->Samples().end(), again->Samples().begin(),
                         again->Samples().end()))
      << "deterministic";
}

}  // namespace
}  // namespace engine
