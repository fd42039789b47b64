// Headless twins of the device services: a sound device that records what was started,
// a URL opener and a text entry that remember their calls. Used by tests and by the
// scripted headless mode.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/services.h"

namespace zel {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Started {
        std::string clip;
        float volume;
        bool loop;
        int voice;
    };
    // Clips started and not yet handed out are kept, the newest kMaxKept of them: a long
    // run that never asks keeps a bounded list.
    static constexpr std::size_t kMaxKept = 1024;
    int Play(const AudioClip& clip, float volume, bool loop) override {
        const int voice = next_++;
        started_.push_back({clip.name, volume, loop, voice});
        if (started_.size() > kMaxKept) started_.pop_front();
        return voice;
    }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    // Clips started since the last call.
    std::vector<Started> TakeNew() {
        std::vector<Started> out(started_.begin(), started_.end());
        started_.clear();
        return out;
    }

private:
    std::deque<Started> started_;
    int next_ = 1;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return opens;
    }
    std::vector<std::string> opened;
    bool opens = true;  // false: every address fails, as on a machine without a browser
};

class RecordingTextInput : public TextInputDevice {
public:
    void Begin() override { active = true; }
    void End() override { active = false; }
    bool active = false;
};

}  // namespace zel
