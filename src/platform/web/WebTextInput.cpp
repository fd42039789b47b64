// The name field's <input> element (see WebTextInput.h). Keys typed into it stay in it;
// only Enter and Escape go on to the game's keys.
#include "platform/web/WebTextInput.h"

#include <emscripten.h>

namespace zel::web {

namespace {

// clang-format off
EM_JS(void, js_text_begin, (), {
    let el = document.getElementById('zellora-name');
    if (!el) {
        el = document.createElement('input');
        el.id = 'zellora-name';
        el.type = 'text';
        el.autocomplete = 'off';
        el.setAttribute('autocapitalize', 'words');
        el.setAttribute('aria-label', 'Your name');
        el.style.cssText = 'position:fixed;left:0;bottom:0;width:100%;height:2em;opacity:0;border:0;padding:0;font-size:16px;';
        const send = function () {
            if (!el.value) return;
            const text = el.value, n = lengthBytesUTF8(text) + 1, p = _malloc(n);
            stringToUTF8(text, p, n);
            _zel_text(p);
            _free(p);
            el.value = '';
        };
        el.addEventListener('input', function (e) { if (!e.isComposing) send(); });
        el.addEventListener('compositionend', send);
        el.addEventListener('keydown', function (e) {
            if (e.key === 'Backspace' && !el.value) { _zel_backspace(); e.preventDefault(); }
            if (e.key !== 'Enter' && e.key !== 'Escape') e.stopPropagation();
        });
        document.body.appendChild(el);
    }
    el.style.display = 'block';
    el.focus();
});
EM_JS(void, js_text_end, (), {
    const el = document.getElementById('zellora-name');
    if (!el) return;
    el.value = '';
    el.blur();
    el.style.display = 'none';
});
// clang-format on

}  // namespace

void WebTextInput::Begin() { js_text_begin(); }

void WebTextInput::End() { js_text_end(); }

}  // namespace zel::web
