// SDL2_mixer behind the game's sound device: voices are handed out by us and mapped to
// the channel (or the music stream) that plays them, so a stale voice never touches a
// channel that has moved on to another sound.
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace zel::sdl {

namespace {
constexpr int kChannels = 24;
int MixVolume(float v) { return static_cast<int>(std::lround(std::min(1.f, std::max(0.f, v)) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioDevice::SdlAudioDevice(Log* log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log_) log_->Error(std::string("audio: no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (log_) log_->Error(std::string("audio: no sound device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : music_) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        failed_[path] = true;
        if (log_) log_->Error("audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

Mix_Music* SdlAudioDevice::Music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        failed_[path] = true;
        if (log_) log_->Error("audio: cannot open " + path + ": " + Mix_GetError());
        return nullptr;
    }
    music_[path] = m;
    return m;
}

int SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!open_ || clip.path.empty()) return 0;
    if (clip.stream) {
        Mix_Music* m = Music(clip.path);
        if (!m) return 0;
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) return 0;
        musicVoice_ = nextVoice_++;
        return musicVoice_;
    }
    Mix_Chunk* c = Chunk(clip.path);
    if (!c) return 0;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(ch, MixVolume(volume));
    channelVoice_[ch] = nextVoice_++;
    return channelVoice_[ch];
}

void SdlAudioDevice::Stop(int voice) {
    if (!open_ || voice == 0) return;
    if (voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[ch] == voice) {
            Mix_HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (!open_ || voice == 0) return;
    if (voice == musicVoice_) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[ch] == voice) Mix_Volume(ch, MixVolume(volume));
}

}  // namespace zel::sdl
