// Web Audio voices (see WebAudioDevice.h): each clip file is fetched and decoded once, a
// voice is a buffer source through its own gain node.
#include "platform/web/WebAudioDevice.h"

#include <emscripten.h>

namespace zel::web {

namespace {

// clang-format off
EM_JS(void, js_audio_init, (), {
    const A = Module.zelAudio = { ctx: null, open: false, buffers: {}, voices: {} };
    // The page's versioned folder of files (index.html names it); the clips' paths are the game's.
    const base = Module.zelAssetBase || "";
    // A clip that failed to load (a dropped connection) is forgotten, so its next play fetches
    // it again; the music, which plays once and loops, tries again by itself a few times.
    A.buffer = function (path) {
        if (!A.buffers[path])
            A.buffers[path] = fetch(base + path)
                .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
                .then(function (bytes) { return A.ctx.decodeAudioData(bytes); })
                .catch(function (e) {
                    console.warn('zellora: sound ' + path + ': ' + e.message + '; tried again at its next play');
                    delete A.buffers[path];
                    return null;
                });
        return A.buffers[path];
    };
    A.start = function (v) {
        A.buffer(v.path).then(function (buf) {
            if (!buf && v.loop && !v.stopped && (v.tries = (v.tries || 0) + 1) < 6)
                setTimeout(function () { if (A.voices[v.id] === v) A.start(v); }, 1000 * v.tries);
            if (!buf || v.stopped || v.src) return;
            v.gain = A.ctx.createGain();
            v.gain.gain.value = v.volume;
            v.gain.connect(A.ctx.destination);
            v.src = A.ctx.createBufferSource();
            v.src.buffer = buf;
            v.src.loop = v.loop;
            v.src.connect(v.gain);
            v.src.onended = function () { if (!v.loop) delete A.voices[v.id]; };
            v.src.start();
        });
    };
    // Making the context takes a few milliseconds: it is made while the page is idle, held
    // suspended, and opened (resumed) by the player's first gesture, as browsers ask.
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const make = function () { if (!A.ctx && Ctx) A.ctx = new Ctx(); };
    (window.requestIdleCallback || setTimeout)(make);
    const unlock = function () {
        if (A.open || !Ctx) return;
        make();
        A.open = true;
        if (A.ctx.state !== 'running') A.ctx.resume();
        // The context opens inside the gesture; the music waiting for it starts just after.
        setTimeout(function () { for (const id in A.voices) if (A.voices[id].loop) A.start(A.voices[id]); }, 0);
    };
    ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { window.addEventListener(t, unlock, true); });
    // A hidden or left page gets no frames, so the game cannot stop its music itself: the page
    // suspends the whole context as it goes and resumes it on return (once the player opened it).
    const away = function () { return document.hidden || !document.hasFocus(); };
    const follow = function () {
        if (!A.ctx) return;
        if (away()) { if (A.ctx.state === 'running') A.ctx.suspend(); }
        else if (A.open && A.ctx.state !== 'running') A.ctx.resume();
    };
    document.addEventListener('visibilitychange', follow);
    window.addEventListener('pagehide', follow);
    window.addEventListener('blur', function () { if (A.ctx && A.ctx.state === 'running') A.ctx.suspend(); });
    window.addEventListener('focus', follow);
    window.addEventListener('pageshow', follow);
});
EM_JS(void, js_audio_play, (int id, const char* path, float volume, int loop), {
    const A = Module.zelAudio;
    const v = { id: id, path: UTF8ToString(path), volume: volume, loop: !!loop, stopped: false, src: null };
    if (!A.open && !v.loop) return;
    A.voices[id] = v;
    // Fetching, decoding and starting happen outside the game's frame.
    if (A.open) setTimeout(function () { A.start(v); }, 0);
});
EM_JS(void, js_audio_stop, (int id), {
    const A = Module.zelAudio, v = A.voices[id];
    if (!v) return;
    v.stopped = true;
    if (v.src) try { v.src.stop(); } catch (e) {}
    delete A.voices[id];
});
EM_JS(void, js_audio_volume, (int id, float volume), {
    const v = Module.zelAudio.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
});
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice() { js_audio_init(); }

WebAudioDevice::~WebAudioDevice() = default;

int WebAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.path.empty()) return 0;
    const int voice = next_++;
    js_audio_play(voice, clip.path.c_str(), volume, loop);
    return voice;
}

void WebAudioDevice::Stop(int voice) { js_audio_stop(voice); }

void WebAudioDevice::SetVolume(int voice, float volume) { js_audio_volume(voice, volume); }

}  // namespace zel::web
