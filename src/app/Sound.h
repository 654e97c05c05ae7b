#pragma once
#include <array>
#include <cstdint>

#include "app/SoundCues.h"

struct ALLEGRO_SAMPLE;
struct ALLEGRO_SAMPLE_INSTANCE;

// The game's sounds, through Allegro's audio and codec add-ons: the
// footsteps, the bump, the sparkle loop, the chime and the click of the
// pause panel, made by tools/make_sounds into assets/sounds/.
//
// Sound is a comfort, never a condition: with no audio device (as under a
// virtual X server), start() says so on one line and everything after is
// silent; a missing or broken sound file gets its line and that sound is
// silent; a master volume of 0 starts no audio at all.
class Sound {
 public:
  enum Id { Step, Bump, Sparkle, Chime, Click, Count };

  // The rules that turn what a tick did into sounds.
  SoundCues cues;
  // Footsteps the ticks have asked for so far, heard or not (silent
  // without an audio device): what tests count.
  uint32_t footstepsCued = 0;

  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  // Installs the audio at `volume` (0 to 1) and loads the sounds. False,
  // with its line, when there is no audio to be had.
  bool start(float volume);
  bool started() const { return audio; }
  // start(volume), but only once the game has shown its first frame
  // (startWhenAsked, after it): the audio device is not needed for it.
  void askToStart(float volume);
  void startWhenAsked();
  // The tick's sounds.
  void play(const SoundEvents& events);
  void play(Id id);
  void setLoop(bool on);
  // The master volume changed in play (the settings screen): the mixer's
  // gain, the audio started when it was off (a volume of 0 at the start),
  // and a sample of the chime so the player hears how loud it is now. At 0
  // the sounds are silent (the audio stays until the game ends).
  void setVolume(float volume);
  // Everything stopped and freed, the audio uninstalled. Safe to repeat.
  void release();

 private:
  bool audio = false;
  bool unavailable = false;  // no audio device was to be had: not tried again
  bool asked = false;
  float askedVolume = 0.0f;
  std::array<ALLEGRO_SAMPLE*, Count> samples{};
  ALLEGRO_SAMPLE_INSTANCE* loop = nullptr;
  bool looping = false;
};
