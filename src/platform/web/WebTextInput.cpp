// The name field's <input> element (see WebTextInput.h). Keys typed into it stay in it;
// only Enter and Escape go on to the game's keys.
#include "platform/web/WebTextInput.h"

#include <emscripten.h>

namespace zel::web {

namespace {

// clang-format off
EM_JS(void, js_text_init, (), {
    const el = document.createElement('input');
    el.id = 'zellora-name';
    el.type = 'text';
    el.autocomplete = 'off';
    el.setAttribute('autocapitalize', 'words');
    el.setAttribute('aria-label', 'Your name');
    el.style.cssText = 'position:fixed;left:0;bottom:0;width:100%;height:2em;opacity:0;border:0;padding:0;font-size:16px;display:none;';
    const send = function () {
        if (!el.value) return;
        const text = el.value, n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        _zel_text(p);
        _free(p);
        el.value = "";
    };
    el.addEventListener('input', function (e) { if (!e.isComposing) send(); });
    el.addEventListener('compositionend', send);
    el.addEventListener('keydown', function (e) {
        if (e.key === 'Backspace' && !el.value) { _zel_backspace(); e.preventDefault(); }
        if (e.key !== 'Enter' && e.key !== 'Escape') e.stopPropagation();
    });
    document.body.appendChild(el);
    // A phone opens its keyboard only for a focus given while the player's tap is being
    // handled, and iOS counts the finger's let-go, not its touch. So a field opened by a
    // touch is focused when that finger lifts, inside the same event.
    const T = Module.zelNameField = { el: el, touching: false, focusOnLift: false };
    window.addEventListener('touchstart', function () { T.touching = true; }, true);
    const lifted = function (e) {
        if (e.touches && e.touches.length) return;
        T.touching = false;
        if (T.focusOnLift && el.style.display !== 'none') el.focus();
        T.focusOnLift = false;
    };
    window.addEventListener('touchend', lifted);
    window.addEventListener('touchcancel', lifted);
});
EM_JS(void, js_text_begin, (), {
    const T = Module.zelNameField;
    T.el.style.display = 'block';
    if (T.touching) T.focusOnLift = true;
    else T.el.focus();
});
EM_JS(void, js_text_end, (), {
    const T = Module.zelNameField;
    T.focusOnLift = false;
    T.el.value = "";
    T.el.blur();
    T.el.style.display = 'none';
});
// clang-format on

}  // namespace

WebTextInput::WebTextInput() { js_text_init(); }

void WebTextInput::Begin() { js_text_begin(); }

void WebTextInput::End() { js_text_end(); }

}  // namespace zel::web
