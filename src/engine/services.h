// Device-facing services the game reaches through its scene, each an interface with
// backends in src/platform (headless for tests, SDL for the desktop, web for the page), and
// the window a front end runs the scene in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace zel {

struct DrawList;
class Cipher;
class HttpClient;
class Log;
class PreferenceStore;
class Random;
class TextFolder;
class UnicodeText;
class NotificationQueue;
class AdSdk;
class AnalyticsSdk;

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
    // False when the platform could not hand the address on (no browser, no handler).
    virtual bool Open(const std::string& url) = 0;
};

// Shows or hides the platform's text entry (on-screen keyboard where there is one).
class TextInputDevice {
public:
    virtual ~TextInputDevice() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// Something that happened to the window, as the scene takes it.
struct WindowEvent {
    enum class Kind {
        Pointer,    // the primary pointer (left mouse button or first finger)
        Text,       // typed text, UTF-8
        Backspace,
        Focus,      // the window gained or lost the input focus
        Resized,    // the drawable size changed
        Exposed,    // the window must be drawn again
        Quit,       // the player closed the window
        Key,        // a key the game uses was pressed
    };
    Kind kind = Kind::Quit;
    PointerPhase phase = PointerPhase::Down;  // Pointer
    Vec2 position;                            // Pointer: drawable pixels, origin top-left, y down
    PointerKind pointerKind = PointerKind::Finger;  // Pointer
    std::string text;                         // Text
    bool focused = false;                     // Focus
    Key key = Key::Space;                     // Key
};

// The window of a front end: its event pump and the surface a frame is drawn on.
class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    // Takes the next waiting event; false when none waits.
    virtual bool PollEvent(WindowEvent& out) = 0;
    // Sleeps until an event waits or `timeoutMs` passed; true when one waits.
    virtual bool WaitEvent(int timeoutMs) = 0;
    // The drawable size in pixels (the scene's screen size).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Draws the list into the next frame; Present shows it (the window becomes visible
    // with its first frame).
    virtual void Draw(const DrawList& list, bool caretVisible) = 0;
    virtual void Present() = 0;
    // Whether the last frame had a text caret (it blinks, so the window redraws).
    virtual bool hadCaret() const = 0;
    // Frames per second the display shows.
    virtual int refreshRate() const = 0;
    // Milliseconds since the window opened (the caret's blink).
    virtual std::uint32_t ticks() const = 0;
    // Writes the frame drawn since the last Present to `path` as a PNG. False with the reason.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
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
    TextFolder* replays = nullptr;  // where finished main games are kept as replays; none: not kept
    // Where the daily challenge keeps its game's moves, its replays and the finished games
    // waiting to be sent; none: the daily game is kept in memory only.
    TextFolder* daily = nullptr;
    // Where SDK threads post their notifications (handover.h); none: the scene's own
    // same-thread queue.
    NotificationQueue* notifications = nullptr;
    // The advertising SDK (engine/ads.h); none: the scene assembly builds the house ads.
    AdSdk* ads = nullptr;
    // The analytics SDK (engine/analytics.h); none: no analytics.
    AnalyticsSdk* analytics = nullptr;
    std::string appIdentifier;  // the app's package identifier, from the game's settings
    // A replay being watched: its lost game offers no name entry, and nothing is sent to
    // the leaderboard (the score shown is someone's earlier game).
    bool watchOnly = false;
    LocalDateTime startClock{};  // local date and time at the first frame
    // The device's local date and time; when unset, startClock advanced by game time.
    std::function<LocalDateTime()> localNow;
    // The date and time on the UTC calendar (the daily challenge's days); when unset, the
    // local date and time.
    std::function<LocalDateTime()> utcNow;
    HttpClient* http = nullptr;            // null: no network (requests fail)
    const Cipher* cipher = nullptr;        // digest, cipher, Base64
    const UnicodeText* unicode = nullptr;  // normalisation and categories
    // The compiled catalogue (msgfmt's .mo) of a language of the game, e.g. "de" or
    // "pt_BR": its bytes, or empty when there is none - or none yet, where catalogues are
    // fetched (the page asks for it then, and answers with it once it has come).
    std::function<std::string(const std::string& language)> catalogue;
    // The languages the player's device asks for, the most wanted first, as the system
    // writes them ("de_AT.UTF-8", "pt-BR", "ja").
    std::vector<std::string> systemLanguages;
};

}  // namespace zel
