// speech-dispatcher behind the spoken cues: libspeechd's functions looked up once, one
// connection for the game's life on a thread of its own, each cue a message in order.
#include "platform/speechd/SpeechDispatcherVoice.h"

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "platform/LoadedLibrary.h"

namespace zel::speechd {

namespace {

// The functions taken from the library, each as X(member, symbol).
#define SPEECHD_FUNCTIONS(X) \
    X(Open, spd_open2) \
    X(Say, spd_say) \
    X(SetLanguage, spd_set_language) \
    X(Close, spd_close)

struct Speechd {
    SPEECHD_FUNCTIONS(ZEL_LIBRARY_MEMBER)
    bool ok = false;
};

const Speechd& Spd() {
    static const Speechd spd = ZEL_LOAD_LIBRARY(Speechd, "libspeechd.so.2", SPEECHD_FUNCTIONS);
    return spd;
}

// The language tag speech-dispatcher's voices know a game language by: the language alone
// ("zh_CN" is "zh"), but Brazilian Portuguese keeps its region, a voice of its own.
std::string VoiceLanguage(const std::string& code) {
    if (code == "pt_BR") return "pt-BR";
    return code.substr(0, code.find('_'));
}

}  // namespace

// The game's thread queues cues and reads the log lines back; the voice's thread speaks.
// The log is the game's thread's alone, so the voice's thread leaves its lines here.
struct SpeechDispatcherVoice::Line {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::string>> cues;  // text, language
    std::vector<LogLine> log;
    bool stop = false;
    bool silent = false;  // no speech service: the cues are dropped
    bool done = false;    // the voice's thread has hung up

    void Note(LogLevel level, std::string text) {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back({level, std::move(text)});
    }
    void Speak();
};

void SpeechDispatcherVoice::Line::Speak() {
    SPDConnection* connection = nullptr;
    std::string language;  // the language last asked of the service
    const Speechd& spd = Spd();
    bool opened = false;
    for (;;) {
        std::pair<std::string, std::string> cue;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stop || !cues.empty(); });
            if (stop) break;
            cue = std::move(cues.front());
            cues.pop_front();
        }
        if (!opened) {
            opened = true;
            if (!spd.ok) {
                Note(LogLevel::Error, "spoken cues: libspeechd.so.2 could not be loaded (install speech-dispatcher); the cues stay silent");
            } else {
                // The address comes from SPEECHD_ADDRESS or the user's own service, started if need be.
                char* error = nullptr;
                connection = spd.Open("zellora", "cues", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
                if (connection) {
                    Note(LogLevel::Info, "spoken cues: speaking through speech-dispatcher");
                } else {
                    Note(LogLevel::Error, std::string("spoken cues: no speech service: ") +
                                              (error ? error : "speech-dispatcher did not answer") + "; the cues stay silent");
                }
                std::free(error);
            }
            if (!connection) {
                std::lock_guard<std::mutex> lock(mutex);
                silent = true;
                cues.clear();
            }
        }
        if (!connection) continue;
        // The pseudo-language is English stretched.
        const std::string wanted = cue.second == "pseudo" ? "en" : cue.second;
        if (!wanted.empty() && wanted != language) {
            language = wanted;
            if (spd.SetLanguage(connection, VoiceLanguage(wanted).c_str()) < 0)
                Note(LogLevel::Error, "spoken cues: speech-dispatcher did not take the language \"" + wanted + "\"");
        }
        spd.Say(connection, SPD_MESSAGE, cue.first.c_str());
    }
    if (connection) spd.Close(connection);
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    wake.notify_all();
}

SpeechDispatcherVoice::SpeechDispatcherVoice(Log* log) : log_(log), line_(std::make_shared<Line>()) {
    // The thread holds the line too, so it may outlive the voice when the service hangs.
    std::thread([line = line_] { line->Speak(); }).detach();
}

SpeechDispatcherVoice::~SpeechDispatcherVoice() {
    std::unique_lock<std::mutex> lock(line_->mutex);
    line_->stop = true;
    line_->wake.notify_all();
    line_->wake.wait_for(lock, std::chrono::milliseconds(500), [&] { return line_->done; });
}

void SpeechDispatcherVoice::TellLog() {
    std::vector<LogLine> lines;
    {
        std::lock_guard<std::mutex> lock(line_->mutex);
        lines.swap(line_->log);
    }
    if (log_)
        for (const LogLine& l : lines) log_->Write(l.level, l.text);
}

bool SpeechDispatcherVoice::Say(const std::string& text, const std::string& language) {
    TellLog();
    if (text.empty()) return false;
    std::lock_guard<std::mutex> lock(line_->mutex);
    if (line_->silent) return false;
    line_->cues.emplace_back(text, language);
    line_->wake.notify_all();
    return true;
}

}  // namespace zel::speechd
