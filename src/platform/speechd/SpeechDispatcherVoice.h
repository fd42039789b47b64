// The desktop's voice for the spoken cues: speech-dispatcher (libspeechd), the speech
// service screen readers on the desktop use. The library is opened, and the service
// reached, at the first cue, so a player who never turns the cues on never loads it.
#pragma once

#include <string>

namespace zel {
class Log;
}

namespace zel::speechd {

class SpeechDispatcherVoice {
public:
    explicit SpeechDispatcherVoice(Log* log) : log_(log) {}
    ~SpeechDispatcherVoice();
    SpeechDispatcherVoice(const SpeechDispatcherVoice&) = delete;
    SpeechDispatcherVoice& operator=(const SpeechDispatcherVoice&) = delete;

    // Queued after what is being said, so the cues are heard in order, in the voice of
    // `language` (the game's language code: "de", "pt_BR"; empty keeps the service's own).
    // False when there is no speech service (said once in the log).
    bool Say(const std::string& text, const std::string& language = {});

private:
    Log* log_;
    void* connection_ = nullptr;
    bool tried_ = false;
    std::string language_;  // the language last asked of the service

    bool Open();
};

}  // namespace zel::speechd
