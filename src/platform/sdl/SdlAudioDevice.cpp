// SDL2_mixer behind the game's sound device: voices are handed out by us and mapped to
// the channel (or the music stream) that plays them, so a stale voice never touches a
// channel that has moved on to another sound. The library, with the decoders and synth
// it pulls in, is loaded when the device opens, after the first frame: loading it at the
// program's start cost the first paint about 9 ms.
#include "platform/sdl/SdlAudioDevice.h"

#include "engine/files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/LoadedLibrary.h"

namespace zel::sdl {

namespace {
// The game's sounds and music are a few megabytes at most.
constexpr std::size_t kMaxSoundBytes = 64u << 20;
}  // namespace

namespace {
constexpr int kChannels = 24;
int MixVolume(float v) { return static_cast<int>(std::lround(std::min(1.f, std::max(0.f, v)) * MIX_MAX_VOLUME)); }

// The functions taken from the library, each as X(member, symbol): the table and its
// look-ups are made from this one list.
#define MIXER_FUNCTIONS(X) \
    X(Init, Mix_Init) \
    X(Quit, Mix_Quit) \
    X(OpenAudio, Mix_OpenAudio) \
    X(CloseAudio, Mix_CloseAudio) \
    X(AllocateChannels, Mix_AllocateChannels) \
    X(LoadWAV, Mix_LoadWAV) \
    X(LoadMUS, Mix_LoadMUS) \
    X(FreeChunk, Mix_FreeChunk) \
    X(FreeMusic, Mix_FreeMusic) \
    X(PlayChannel, Mix_PlayChannel) \
    X(PlayMusic, Mix_PlayMusic) \
    X(HaltChannel, Mix_HaltChannel) \
    X(HaltMusic, Mix_HaltMusic) \
    X(Volume, Mix_Volume) \
    X(VolumeMusic, Mix_VolumeMusic)

// SDL2_mixer's functions, looked up once in the library.
struct Mixer {
    MIXER_FUNCTIONS(ZEL_LIBRARY_MEMBER)
    bool ok = false;
};

const Mixer& Mix() {
    static const Mixer mixer = ZEL_LOAD_LIBRARY(Mixer, "libSDL2_mixer-2.0.so.0", MIXER_FUNCTIONS);
    return mixer;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(Log* log) : log_(log) {}

void SdlAudioDevice::Open() {
    if (tried_) return;
    tried_ = true;
    const Mixer& mix = Mix();
    if (!mix.ok) {
        if (log_) log_->Error(std::string("audio: cannot load SDL2_mixer, playing silently: ") + dlerror());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log_) log_->Error(std::string("audio: no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    mix.Init(MIX_INIT_OGG);
    // At the sounds' own rate (tools/gen_sounds.sh makes them at 22050 Hz): mixing at twice
    // that only resampled every sample, for no sound above what the files hold.
    if (mix.OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        if (log_) log_->Error(std::string("audio: no sound device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix.AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = true;
    // The music asked for meanwhile starts now, under the voice it was given.
    if (musicVoice_ != 0 && !waitingPath_.empty()) {
        Mix_Music* m = Music(waitingPath_);
        mix.VolumeMusic(MixVolume(waitingVolume_));
        if (!m || mix.PlayMusic(m, waitingLoop_ ? -1 : 1) != 0) musicVoice_ = 0;
    }
    waitingPath_.clear();
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    const Mixer& mix = Mix();
    mix.HaltMusic();
    mix.HaltChannel(-1);
    for (auto& [path, m] : music_) mix.FreeMusic(m);
    for (auto& [path, c] : chunks_) mix.FreeChunk(c);
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    if (const std::string why = CheckInputFile(path, kMaxSoundBytes); !why.empty()) {
        failed_[path] = true;
        if (log_) log_->Error("audio: the sound " + path + " " + why);
        return nullptr;
    }
    Mix_Chunk* c = Mix().LoadWAV(path.c_str());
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
    if (const std::string why = CheckInputFile(path, kMaxSoundBytes); !why.empty()) {
        failed_[path] = true;
        if (log_) log_->Error("audio: the music " + path + " " + why);
        return nullptr;
    }
    Mix_Music* m = Mix().LoadMUS(path.c_str());
    if (!m) {
        failed_[path] = true;
        if (log_) log_->Error("audio: cannot open " + path + ": " + Mix_GetError());
        return nullptr;
    }
    music_[path] = m;
    return m;
}

int SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.path.empty()) return 0;
    if (!open_) {
        if (tried_ || !clip.stream) return 0;
        waitingPath_ = clip.path;
        waitingVolume_ = volume;
        waitingLoop_ = loop;
        return musicVoice_ = nextVoice_++;
    }
    const Mixer& mix = Mix();
    if (clip.stream) {
        Mix_Music* m = Music(clip.path);
        if (!m) return 0;
        mix.VolumeMusic(MixVolume(volume));
        if (mix.PlayMusic(m, loop ? -1 : 1) != 0) return 0;
        musicVoice_ = nextVoice_++;
        return musicVoice_;
    }
    Mix_Chunk* c = Chunk(clip.path);
    if (!c) return 0;
    const int ch = mix.PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: the effect is dropped
    mix.Volume(ch, MixVolume(volume));
    channelVoice_[ch] = nextVoice_++;
    return channelVoice_[ch];
}

void SdlAudioDevice::Stop(int voice) {
    if (voice == 0) return;
    if (!open_) {
        if (voice == musicVoice_) {
            musicVoice_ = 0;
            waitingPath_.clear();
        }
        return;
    }
    if (voice == musicVoice_) {
        Mix().HaltMusic();
        musicVoice_ = 0;
        return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[ch] == voice) {
            Mix().HaltChannel(ch);
            channelVoice_[ch] = 0;
        }
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (voice == 0) return;
    if (!open_) {
        if (voice == musicVoice_) waitingVolume_ = volume;
        return;
    }
    if (voice == musicVoice_) {
        Mix().VolumeMusic(MixVolume(volume));
        return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[ch] == voice) Mix().Volume(ch, MixVolume(volume));
}

}  // namespace zel::sdl
