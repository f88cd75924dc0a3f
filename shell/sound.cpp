// Sound and music. The seven samples are loaded by Allegro and played by SDL2_mixer, on the device
// the music streams to, with the parameters of the event table below, the one place where they are
// written. The level-complete music is streamed by SDL2_mixer.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "shell/shell.h"

SAMPLE *sound_samples[8];

namespace {

struct sound_row {
  int sample, volume, frequency, loop;
};

// Indexed by sound_event. Volume 0..255; frequency in thousandths of the recorded speed. Every
// sound is centred (pan 127), where the mixer places a channel that nothing pans.
constexpr int centre_pan = 127;
constexpr sound_row sound_table[] = {
    {1, 255, 1000, 0}, // sound_tile_placed
    {2, 135, 1200, 0}, // sound_placement_refused
    {3, 105, 1000, 0}, // sound_tile_taken
    {4, 155, 1000, 0}, // sound_tile_turned
    {3, 105, 1000, 0}, // sound_tile_parked
    {3, 105, 1000, 0}, // sound_tile_taken_back
    {2, 105, 1000, 0}, // sound_empty_reserve_clicked
    {1, 111, 1000, 0}, // sound_panel_shown
    {1, 111, 1000, 0}, // sound_panel_closed
    {5, 255, 1000, 0}, // sound_board_full
    {4, 165, 300, 0},  // sound_curtain_starts
    {6, 165, 1000, 0}, // sound_curtain_passes
    {3, 155, 1500, 0}, // sound_bar_arrives
    {1, 111, 1000, 0}, // sound_menu_choice
    {1, 111, 1000, 0}, // sound_saved_games_opens
    {1, 111, 1000, 0}, // sound_gallery_button
    {7, 150, 300, 1},  // sound_split_slide
};
static_assert(sizeof sound_table / sizeof sound_table[0] == sound_split_slide + 1,
              "one row per sound event");

constexpr int mixer_channels = 16; // copies of samples that can sound at once

// A sample as the device plays it at one of the table's frequencies, made when the samples load,
// so that playing it is only a start.
struct sample_chunk {
  int sample, frequency;
  std::vector<Uint8> pcm; // the frames in the device's format; the chunk plays from here
  Mix_Chunk *chunk;
};

// The audio device and, on it, the music stream and the samples' chunks, reference-counted. The
// stream and the chunks hold a reference to the device, and are declared after it, so at process
// exit they go first.
std::shared_ptr<void> audio_device;
std::shared_ptr<Mix_Music> music_stream;
std::shared_ptr<std::vector<sample_chunk>> sample_chunks;
double music_volume = 1.0; // the stream's volume, 0.0..1.0
bool muted;                // the player silenced the game

// With QUADRILLE_SOUND_LOG naming a file, every sample started is also written there, one line
// each: for a player who hears nothing and wants to know why, and for the tests of the whole game.
void log_sample(const sample_call &call) {
  static std::FILE *log = [] {
    const char *path = std::getenv("QUADRILLE_SOUND_LOG");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  if (!log) return;
  std::fprintf(log, "sample %d volume %d pan %d frequency %d\n", call.sample, call.volume, call.pan, call.frequency);
  std::fflush(log);
}

// Runs a search for a sound card with stderr sent nowhere: without a card the audio libraries print
// pages of their search there, which mean nothing to a player. The game is silent then anyway.
void quietly(void (*search)()) {
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  if (kept >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  search();
  std::fflush(stderr);
  if (kept >= 0 && nowhere >= 0) dup2(kept, STDERR_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (kept >= 0) close(kept);
}

void close_audio_device(void *) {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void open_audio_device() {
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL_mixer keeps its one device to itself; a reference-counted token stands for it here.
  audio_device = std::shared_ptr<void>(&audio_device, close_audio_device);
}

void open_music_stream() {
  if (!audio_device) return;
  Mix_Music *music = Mix_LoadMUS("muz/muzyczka.ogg"); // streamed from the file as it plays
  if (!music) return;
  std::shared_ptr<void> device = audio_device;
  music_stream = std::shared_ptr<Mix_Music>(music, [device](Mix_Music *m) mutable {
    Mix_HaltMusic();
    Mix_FreeMusic(m);
    device.reset();
  });
}

// The output format SDL_mixer opened the device with.
struct device_format {
  int rate;
  Uint16 format;
  int channels;
};

// Allegro's silence for `frames` frames of a sample like `sample`: unsigned, so the middle value.
std::vector<Uint8> sample_silence(const SAMPLE &sample, long frames) {
  const int channels = sample.stereo ? 2 : 1;
  std::vector<Uint8> silence(static_cast<size_t>(frames) * channels * sample.bits / 8, 0x80);
  const Uint16 middle = 0x8000;
  if (sample.bits == 16)
    for (size_t at = 0; at < silence.size(); at += 2) std::memcpy(&silence[at], &middle, 2);
  return silence;
}

// The sample in the device's format at `frequency` thousandths of its recorded speed, resampled as
// if recorded at that fraction of its rate; empty for a sample that SDL cannot convert.
std::vector<Uint8> convert_sample(const SAMPLE &sample, int frequency, const device_format &device) {
  const int channels = sample.stereo ? 2 : 1, frame_bytes = channels * sample.bits / 8;
  const long rate = std::lround(sample.freq * (frequency / 1000.0));
  if (!sample.data || sample.len == 0 || (sample.bits != 8 && sample.bits != 16) || rate <= 0 || rate > INT_MAX ||
      sample.len > static_cast<unsigned long>(INT_MAX / frame_bytes) || device.rate <= 0)
    return {};
  // Allegro keeps its samples unsigned, the 16-bit ones in the machine's byte order.
  SDL_AudioStream *stream = SDL_NewAudioStream(sample.bits == 8 ? AUDIO_U8 : AUDIO_U16SYS, channels,
                                               static_cast<int>(rate), device.format, device.channels, device.rate);
  if (!stream) return {};
  // The stream keeps back its last few hundred frames even when flushed: silence pushes them
  // through, and the result is cut to the sample's length.
  const std::vector<Uint8> silence = sample_silence(sample, std::max(1024L, 1024L * rate / device.rate + 1));
  std::vector<Uint8> pcm;
  if (SDL_AudioStreamPut(stream, sample.data, static_cast<int>(sample.len) * frame_bytes) == 0 &&
      SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    pcm.resize(SDL_AudioStreamAvailable(stream));
    pcm.resize(std::max(SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size())), 0));
  }
  SDL_FreeAudioStream(stream);
  const double frames = std::round(sample.len * (static_cast<double>(device.rate) / rate));
  const size_t length = static_cast<size_t>(frames) * device.channels * SDL_AUDIO_BITSIZE(device.format) / 8;
  if (pcm.size() > length) pcm.resize(length);
  return pcm;
}

// The chunk of `sample` at `frequency`; null without a device or when that sample did not load.
Mix_Chunk *chunk_for(int sample, int frequency) {
  if (sample_chunks)
    for (const sample_chunk &made : *sample_chunks)
      if (made.sample == sample && made.frequency == frequency) return made.chunk;
  return nullptr;
}

// The list of chunks, with its release: every channel is halted before a chunk is freed. The
// mixer gets its channels.
void open_sample_chunks() {
  if (!audio_device) return;
  Mix_AllocateChannels(mixer_channels);
  std::shared_ptr<void> held = audio_device;
  sample_chunks.reset(new std::vector<sample_chunk>, [held](std::vector<sample_chunk> *chunks) mutable {
    Mix_HaltChannel(-1);
    for (sample_chunk &made : *chunks) Mix_FreeChunk(made.chunk);
    delete chunks;
    held.reset();
  });
}

size_t rows_chunked = 0; // the rows of the table whose chunk has been made, or was not to be made

} // namespace

bool make_a_sample_chunk() {
  device_format device;
  if (!sample_chunks || !Mix_QuerySpec(&device.rate, &device.format, &device.channels)) return false;
  while (rows_chunked < sizeof sound_table / sizeof sound_table[0]) {
    const sound_row &row = sound_table[rows_chunked++];
    const SAMPLE *sample = sound_samples[row.sample];
    if (!sample || chunk_for(row.sample, row.frequency)) continue;
    std::vector<Uint8> pcm = convert_sample(*sample, row.frequency, device);
    if (pcm.empty()) continue;
    // Frames keep their address when their vector moves (here, or as the list grows): the chunk
    // points at them.
    sample_chunks->push_back({row.sample, row.frequency, std::move(pcm), nullptr});
    sample_chunk &made = sample_chunks->back();
    made.chunk = Mix_QuickLoad_RAW(made.pcm.data(), static_cast<Uint32>(made.pcm.size()));
    if (!made.chunk) sample_chunks->pop_back();
    return true;
  }
  return false;
}

namespace {

// The table's volume, 0..255, on the mixer's scale, 0..MIX_MAX_VOLUME.
int mixer_volume(int volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME / 255.0)); }

// Before main: the samples, then the device, then the stream on it; the samples' chunks are made
// while the title screen waits (make_a_sample_chunk).
bool open_sounds() {
  // Allegro reports a file it cannot open through allegro_errno, which points nowhere until the
  // library starts: give it somewhere to write, so that a missing sample is just a missing sample.
  if (!allegro_errno) allegro_errno = &errno;
  for (int n = 1; n <= 7; n++) {
    const std::string path = "muz/s" + std::to_string(n) + ".wav";
    sound_samples[n] = load_sample(path.c_str());
  }
  quietly(open_audio_device);
  open_music_stream();
  open_sample_chunks();
  return true;
}
const bool sounds_opened = open_sounds();

void set_music_volume(double volume) {
  music_volume = std::clamp(volume, 0.0, 1.0);
  char call[16];
  std::snprintf(call, sizeof call, "volume %.1f", music_volume);
  music_calls.push_back(call);
  if (music_stream && !muted) Mix_VolumeMusic(static_cast<int>(std::lround(music_volume * MIX_MAX_VOLUME)));
}

// Starts the stream, or resumes it where it was stopped.
void play_music() {
  music_calls.push_back("play");
  if (!music_stream) return;
  if (Mix_PausedMusic())
    Mix_ResumeMusic();
  else if (!Mix_PlayingMusic())
    Mix_PlayMusic(music_stream.get(), 1);
}

// Halts the stream where it is.
void stop_music() {
  music_calls.push_back("stop");
  if (music_stream && Mix_PlayingMusic()) Mix_PauseMusic();
}

} // namespace

int sounds_played[sound_split_slide + 1];
std::vector<sample_call> sample_calls;

void play_sound(sound_event event) {
  sounds_played[event]++;
  if (muted) return;
  const sound_row &row = sound_table[event];
  sample_calls.push_back({row.sample, row.volume, centre_pan, row.frequency});
  log_sample(sample_calls.back());
  Mix_Chunk *chunk = chunk_for(row.sample, row.frequency);
  if (!sound_samples[row.sample] || !chunk) return;
  const int channel = Mix_GroupAvailable(-1); // stays free: the audio thread only frees channels
  if (channel < 0) return;                     // every channel sounding: this copy stays silent
  Mix_GroupChannel(channel, row.sample);       // so that stop_sound finds every copy of the sample
  Mix_Volume(channel, mixer_volume(row.volume));
  Mix_PlayChannel(channel, chunk, row.loop ? -1 : 0);
}

void stop_sound(sound_event event) {
  if (sample_chunks) Mix_HaltGroup(sound_table[event].sample);
}

std::vector<std::string> music_calls;

void music_in() {
  play_music();
  for (int i = 0; i <= 5 && !quit_requested(); i++) {
    set_music_volume(0.1 * i);
    rest_for(250);
  }
}

void music_out() {
  for (int i = 0; i < 5 && !quit_requested(); i++) {
    set_music_volume(music_volume - 0.1);
    rest_for(250);
  }
  stop_music();
}

bool music_playing() {
  return music_stream && Mix_PlayingMusic() && !Mix_PausedMusic();
}

double music_position() { return music_stream ? Mix_GetMusicPosition(music_stream.get()) : 0.0; }

// ---- mute ------------------------------------------------------------------------------------------

bool sound_muted() { return muted; }

void set_muted(bool on) {
  muted = on;
  if (!audio_device) return;
  // Silence, not stopping: the music goes on under it and every wait keeps its length.
  Mix_MasterVolume(on ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(on ? 0 : static_cast<int>(std::lround(music_volume * MIX_MAX_VOLUME)));
}
