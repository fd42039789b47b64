// The desktop sound device over SDL2_mixer: effects decoded once per file and mixed on
// channels, the music streamed from its file. Without a sound device it plays nothing.
// The device opens when the window has shown its first frame (Open): until then the
// music asked for waits, and effects are not played.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/services.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(Log* log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Loads SDL2_mixer, opens the sound device and starts the music asked for so far.
    void Open();
    bool ok() const { return open_; }
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

private:
    Mix_Chunk* Chunk(const std::string& path);
    Mix_Music* Music(const std::string& path);

    Log* log_;
    bool tried_ = false;  // Open ran
    bool open_ = false;
    // The music asked for before the device opened: its clip, volume and loop.
    std::string waitingPath_;
    float waitingVolume_ = 1;
    bool waitingLoop_ = false;
    int nextVoice_ = 1;
    int musicVoice_ = 0;
    std::vector<int> channelVoice_;  // the voice each mixing channel last started
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, bool> failed_;  // files that would not load, reported once
};

}  // namespace zel::sdl
