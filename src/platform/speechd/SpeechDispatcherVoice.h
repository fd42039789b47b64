// The desktop's voice for the spoken cues: speech-dispatcher (libspeechd), the speech
// service screen readers on the desktop use. The library is opened, and the service
// reached, at the first cue, so a player who never turns the cues on never loads it.
#pragma once

#include <memory>
#include <string>

namespace zel {
class Log;
}

namespace zel::speechd {

class SpeechDispatcherVoice {
public:
    explicit SpeechDispatcherVoice(Log* log);
    // Waits a moment for the voice to hang up; a service that does not answer is left behind.
    ~SpeechDispatcherVoice();
    SpeechDispatcherVoice(const SpeechDispatcherVoice&) = delete;
    SpeechDispatcherVoice& operator=(const SpeechDispatcherVoice&) = delete;

    // Queued after what is being said, so the cues are heard in order, in the voice of
    // `language` (the game's language code: "de", "pt_BR"; empty keeps the service's own).
    // Returns at once: the service is reached and spoken to on a thread of the voice's own,
    // so a service that is slow to start or stops answering never holds up a frame. False
    // once it is known there is no speech service (said once in the log).
    bool Say(const std::string& text, const std::string& language = {});

    struct Line;  // what the voice's thread has to say, shared with it

private:
    Log* log_;
    std::shared_ptr<Line> line_;

    void TellLog();
};

}  // namespace zel::speechd
