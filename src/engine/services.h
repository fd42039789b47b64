// Device-facing services the game reaches through its scene, each an interface with
// backends in src/platform (headless for tests, SDL for the desktop).
#pragma once

#include <cstdint>
#include <string>

namespace zel {

class Log;
class PreferenceStore;
class Random;

struct AudioClip {
    std::string name;  // the clip's name in the game, e.g. "put"
    std::string path;  // file the desktop backend loads; empty in tests
    bool stream = false;  // long music: streamed, not decoded whole
};

// Plays clips. A voice is one started clip; music and effects are the same to it.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip and answers the voice that plays it (0 when nothing plays).
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

// Opens an address with the platform (browser or store app). Never a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// Shows or hides the platform's text entry (on-screen keyboard where there is one).
class TextInputDevice {
public:
    virtual ~TextInputDevice() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct Services {
    AudioDevice* audio = nullptr;
    PreferenceStore* prefs = nullptr;
    Log* log = nullptr;
    Random* random = nullptr;
    UrlOpener* url = nullptr;
    TextInputDevice* textInput = nullptr;
    std::string appIdentifier = "com.zellora.blocks";
    LocalDateTime startClock{};  // local date and time at the first frame
};

}  // namespace zel
