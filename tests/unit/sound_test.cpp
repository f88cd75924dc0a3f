// Sounds never fail the game: an event whose sample did not load is silent, and so is every event
// without an audio device. Each play is one more copy of the sample on a mixer channel; stopping
// an event stops every copy of its sample. The music fades in and out and goes on from where it
// stopped.
#define SDL_MAIN_HANDLED
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/game_fixture.h"

namespace {

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The mixer channels sounding now.
std::vector<int> sounding_channels() {
  std::vector<int> sounding;
  for (int channel = 0; channel < Mix_AllocateChannels(-1); channel++)
    if (Mix_Playing(channel)) sounding.push_back(channel);
  return sounding;
}

// Plays the event and says which channel it took: the one sounding now that did not before
// (-1 if none did).
int play_on_channel(sound_event event) {
  const std::vector<int> before = sounding_channels();
  play_sound(event);
  for (int channel : sounding_channels())
    if (std::find(before.begin(), before.end(), channel) == before.end()) return channel;
  return -1;
}

// Seconds of sound in a chunk on the device.
double chunk_seconds(const Mix_Chunk *chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  return static_cast<double>(chunk->alen) / (rate * channels * SDL_AUDIO_BITSIZE(format) / 8);
}

// Every test starts and ends with the mixer silent, on SDL's dummy driver (which plays in real
// time, so the sounds used here outlast the checks made while they play).
class sound : public ::testing::Test {
protected:
  void SetUp() override {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no audio device: is SDL_AUDIODRIVER=dummy set?";
    Mix_HaltChannel(-1);
  }
  void TearDown() override { Mix_HaltChannel(-1); }
};

TEST_F(sound, an_event_whose_sample_did_not_load_is_silent) {
  SAMPLE *kept[8];
  for (int n = 1; n <= 7; n++) {
    kept[n] = sound_samples[n];
    sound_samples[n] = nullptr;
  }
  for (int e = sound_tile_placed; e <= sound_split_slide; e++) {
    const int played = sounds_played[e];
    play_sound(static_cast<sound_event>(e));
    EXPECT_EQ(sounds_played[e], played + 1) << "event " << e; // counted all the same
  }
  EXPECT_TRUE(sounding_channels().empty());
  for (int e = sound_tile_placed; e <= sound_split_slide; e++) stop_sound(static_cast<sound_event>(e));
  for (int n = 1; n <= 7; n++) sound_samples[n] = kept[n];
}

TEST_F(sound, each_play_is_one_more_copy_at_the_event_volume) {
  struct {
    sound_event event;
    int volume; // the table's 0..255 on the mixer's 0..128
  } const cases[] = {{sound_tile_placed, 128}, {sound_tile_placed, 128}, {sound_tile_taken, 53}, {sound_split_slide, 75}};
  std::vector<int> taken;
  for (const auto &c : cases) {
    const int channel = play_on_channel(c.event);
    ASSERT_GE(channel, 0) << "event " << c.event << " took no channel";
    EXPECT_EQ(Mix_Volume(channel, -1), c.volume) << "event " << c.event;
    taken.push_back(channel);
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(sounding_channels(), taken); // two copies of the first, the others beside them
}

TEST_F(sound, a_lower_frequency_is_a_longer_copy_of_the_same_sound) {
  struct {
    sound_event at_rate, at_other; // the same sample at 1000 and at another frequency
    double other_frequency;
  } const cases[] = {{sound_tile_turned, sound_curtain_starts, 300},
                     {sound_tile_taken, sound_bar_arrives, 1500},
                     {sound_empty_reserve_clicked, sound_placement_refused, 1200}};
  for (const auto &c : cases) {
    const int recorded = play_on_channel(c.at_rate), other = play_on_channel(c.at_other);
    ASSERT_GE(recorded, 0);
    ASSERT_GE(other, 0);
    const double seconds = chunk_seconds(Mix_GetChunk(recorded));
    EXPECT_NEAR(chunk_seconds(Mix_GetChunk(other)), seconds * 1000 / c.other_frequency, 0.001)
        << "events " << c.at_rate << " and " << c.at_other;
    Mix_HaltChannel(-1);
  }
  // At its own speed a sample keeps its length, whatever the device's rate and channels.
  const int channel = play_on_channel(sound_tile_placed);
  ASSERT_GE(channel, 0);
  const SAMPLE *sample = sound_samples[1];
  EXPECT_NEAR(chunk_seconds(Mix_GetChunk(channel)), static_cast<double>(sample->len) / sample->freq, 0.001);
}

TEST_F(sound, stopping_an_event_stops_every_copy_of_its_sample_only) {
  const int turned = play_on_channel(sound_tile_turned);       // sample 4 at 1000
  const int curtain = play_on_channel(sound_curtain_starts);   // sample 4 at 300
  const int again = play_on_channel(sound_tile_turned);        // sample 4 once more
  const int placed = play_on_channel(sound_tile_placed);       // sample 1
  ASSERT_EQ(sounding_channels(), (std::vector<int>{turned, curtain, again, placed}));
  stop_sound(sound_curtain_starts);
  EXPECT_EQ(sounding_channels(), std::vector<int>{placed});
}

TEST_F(sound, a_looping_event_sounds_until_it_is_stopped) {
  const int slide = play_on_channel(sound_split_slide);
  ASSERT_GE(slide, 0);
  const double once = chunk_seconds(Mix_GetChunk(slide));
  ASSERT_GT(once, 0.5);
  wait_ms(static_cast<int>(once * 1000) + 250);
  EXPECT_EQ(sounding_channels(), std::vector<int>{slide}) << "the slide ended after one pass";
  stop_sound(sound_split_slide);
  EXPECT_TRUE(sounding_channels().empty());
}

// Makes every sound call and exits: 0 if each event was counted, 2 if there is a device after all.
void exit_after_every_sound_call() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels)) std::exit(2);
  while (make_a_sample_chunk()) {
  }
  for (int e = sound_tile_placed; e <= sound_split_slide; e++) {
    const int played = sounds_played[e];
    play_sound(static_cast<sound_event>(e));
    stop_sound(static_cast<sound_event>(e));
    if (sounds_played[e] != played + 1) std::exit(3);
  }
  std::exit(0);
}

// Without an audio device (a driver that does not exist, in a process of its own, since the device
// opens before main) every sound call returns, counts, and the process exits cleanly.
TEST(sound_without_device, every_call_returns_and_counts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child starts afresh, with its own environment
  const char *kept = std::getenv("SDL_AUDIODRIVER");
  const std::string driver = kept ? kept : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  EXPECT_EXIT(exit_after_every_sound_call(), ::testing::ExitedWithCode(0), "");
  if (kept)
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

TEST(music, fades_in_and_out_and_resumes_where_it_stopped) {
  // The unit tests run with SDL's dummy audio driver, which plays in real time.
  music_in();
  ASSERT_TRUE(music_playing()) << "no music stream: is SDL_AUDIODRIVER=dummy set?";
  wait_ms(600);
  music_out();
  EXPECT_FALSE(music_playing());
  const double stopped_at = music_position();
  EXPECT_GT(stopped_at, 0.3);
  wait_ms(300);
  EXPECT_EQ(music_position(), stopped_at); // a stopped stream stays where it is

  music_in();
  EXPECT_TRUE(music_playing());
  wait_ms(300);
  EXPECT_GT(music_position(), stopped_at); // on from there, not from the start
  music_out();
}

} // namespace
