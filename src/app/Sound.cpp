#include "app/Sound.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_memfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"
#include "app/SoundFile.h"

namespace {

constexpr const char* kFiles[Sound::Count] = {asset::kSoundStep, asset::kSoundBump,
                                              asset::kSoundSparkle, asset::kSoundChime,
                                              asset::kSoundClick};
// How loud each is against the others.
constexpr float kGain[Sound::Count] = {0.55f, 0.7f, 0.35f, 0.8f, 0.6f};

}  // namespace

Sound::~Sound() { release(); }

namespace {

// Allegro tries its audio drivers in turn, and the system libraries under
// them (ALSA, OpenAL) write their own complaints to standard error when a
// machine has no sound card. The game says in one line of its own whether
// there is sound, so theirs are held back while the drivers are tried.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved >= 0) {
      dup2(saved, STDERR_FILENO);
      close(saved);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved = -1;
};

bool installAudio() {
  QuietStderr quiet;
  return al_install_audio() && al_init_acodec_addon() && al_reserve_samples(8);
}

// Reads a sound file whole (only a regular file, within the size bound),
// checks its header and hands Allegro the very bytes that were checked.
// Null, with the sound's line, when it cannot be played.
ALLEGRO_SAMPLE* loadSound(const std::string& path) {
  const std::string shown = printablePath(path);
  FileOpenError open;
  std::FILE* file = openRegularFile(path.c_str(), "rb", &open);
  if (file == nullptr) {
    std::printf("Sound %s: %s; that sound is silent.\n", shown.c_str(), open.describe().c_str());
    return nullptr;
  }
  std::string bytes;
  char buffer[16384];
  size_t n = 0;
  while (bytes.size() <= kMaxSoundFileBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, n);
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  ALLEGRO_SAMPLE* sample = nullptr;
  if (!readFailed && wavProblem(bytes).empty()) {
    ALLEGRO_FILE* memory = al_open_memfile(bytes.data(), static_cast<int64_t>(bytes.size()), "r");
    if (memory != nullptr) {
      sample = al_load_sample_f(memory, ".wav");
      al_fclose(memory);
    }
  }
  if (sample == nullptr)
    std::printf("Sound %s: not a sound the game can play; that sound is silent.\n", shown.c_str());
  return sample;
}

}  // namespace

bool Sound::start(float volume) {
  if (!(volume > 0.0f)) return false;  // 0: no audio at all
  if (!installAudio()) {
    std::printf("Sound: no audio device could be opened; playing on silent.\n");
    if (al_is_audio_installed()) al_uninstall_audio();
    unavailable = true;
    return false;
  }
  audio = true;
  al_set_mixer_gain(al_get_default_mixer(), volume > 1.0f ? 1.0f : volume);
  for (int i = 0; i < Count; ++i) samples[static_cast<size_t>(i)] = loadSound(assetPath(kFiles[i]));
  if (ALLEGRO_SAMPLE* sparkle = samples[Sparkle]) {
    loop = al_create_sample_instance(sparkle);
    if (loop != nullptr) {
      al_set_sample_instance_playmode(loop, ALLEGRO_PLAYMODE_LOOP);
      al_set_sample_instance_gain(loop, kGain[Sparkle]);
      if (!al_attach_sample_instance_to_mixer(loop, al_get_default_mixer())) {
        al_destroy_sample_instance(loop);
        loop = nullptr;
      }
    }
  }
  return true;
}

void Sound::play(Id id) {
  if (!audio || samples[static_cast<size_t>(id)] == nullptr) return;
  al_play_sample(samples[static_cast<size_t>(id)], kGain[id], 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE,
                 nullptr);
}

void Sound::play(const SoundEvents& events) {
  footstepsCued += events.step;
  if (!audio) return;
  if (events.step) play(Step);
  if (events.bump) play(Bump);
  if (events.chime) play(Chime);
  setLoop(events.loop);
}

void Sound::setLoop(bool on) {
  if (loop == nullptr || on == looping) return;
  looping = on;
  if (on)
    al_play_sample_instance(loop);
  else
    al_stop_sample_instance(loop);
}

void Sound::release() {
  if (!audio) return;
  al_stop_samples();
  if (loop != nullptr) al_destroy_sample_instance(loop);
  loop = nullptr;
  looping = false;
  for (ALLEGRO_SAMPLE*& s : samples) {
    if (s != nullptr) al_destroy_sample(s);
    s = nullptr;
  }
  al_uninstall_audio();
  audio = false;
}

void Sound::setVolume(float volume) {
  if (volume > 1.0f) volume = 1.0f;
  if (!(volume > 0.0f)) volume = 0.0f;
  if (asked) {  // not started yet: it starts at the new volume
    askedVolume = volume;
    return;
  }
  if (!audio) {
    if (unavailable || !(volume > 0.0f) || !start(volume)) return;
  } else {
    al_set_mixer_gain(al_get_default_mixer(), volume);
  }
  play(Chime);
}

void Sound::askToStart(float volume) {
  asked = true;
  askedVolume = volume;
}

void Sound::startWhenAsked() {
  if (!asked) return;
  asked = false;
  start(askedVolume);
}
