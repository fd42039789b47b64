// speech-dispatcher behind the spoken cues: libspeechd's functions looked up once, one
// connection for the game's life, each cue a message in order.
#include "platform/speechd/SpeechDispatcherVoice.h"

#include <libspeechd.h>

#include <cstdlib>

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

SpeechDispatcherVoice::~SpeechDispatcherVoice() {
    if (connection_) Spd().Close(static_cast<SPDConnection*>(connection_));
}

bool SpeechDispatcherVoice::Open() {
    if (tried_) return connection_ != nullptr;
    tried_ = true;
    const Speechd& spd = Spd();
    if (!spd.ok) {
        if (log_) log_->Error("spoken cues: libspeechd.so.2 could not be loaded (install speech-dispatcher); the cues stay silent");
        return false;
    }
    // The address comes from SPEECHD_ADDRESS or the user's own service, started if need be.
    char* error = nullptr;
    connection_ = spd.Open("zellora", "cues", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection_) {
        if (log_)
            log_->Error(std::string("spoken cues: no speech service: ") + (error ? error : "speech-dispatcher did not answer") +
                        "; the cues stay silent");
        std::free(error);
        return false;
    }
    if (log_) log_->Info("spoken cues: speaking through speech-dispatcher");
    return true;
}

bool SpeechDispatcherVoice::Say(const std::string& text, const std::string& language) {
    if (text.empty() || !Open()) return false;
    auto* connection = static_cast<SPDConnection*>(connection_);
    // The pseudo-language is English stretched.
    const std::string wanted = language == "pseudo" ? "en" : language;
    if (!wanted.empty() && wanted != language_) {
        language_ = wanted;
        if (Spd().SetLanguage(connection, VoiceLanguage(wanted).c_str()) < 0 && log_)
            log_->Error("spoken cues: speech-dispatcher did not take the language \"" + wanted + "\"");
    }
    return Spd().Say(connection, SPD_MESSAGE, text.c_str()) >= 0;
}

}  // namespace zel::speechd
