// A shared library the game opens only when it first needs it (libcurl for the
// leaderboard, libcrypto and utf8proc for its signed requests and names, SDL2_mixer for
// sound, SDL2_image for screenshots, libspeechd for the spoken cues), so a start does not
// pay for linking them. It is never closed: the functions it hands out outlive every user.
#pragma once

#include <dlfcn.h>

// A library's functions are listed once, as X(member, symbol) entries of a list macro:
// `LIST(ZEL_LIBRARY_MEMBER)` declares the table's pointers and, inside the loader with a
// LoadedLibrary `lib` and the table as `table`, `LIST(ZEL_LIBRARY_LOOKUP)` looks them all up.
#define ZEL_LIBRARY_MEMBER(member, symbol) decltype(&symbol) member = nullptr;
#define ZEL_LIBRARY_LOOKUP(member, symbol) lib.Get(table.member, #symbol);
// A whole table of type TABLE from library SONAME, its `ok` true when every function of LIST
// was found: `static const Mixer mixer = ZEL_LOAD_LIBRARY(Mixer, "libSDL2_mixer-2.0.so.0", MIXER_FUNCTIONS);`
#define ZEL_LOAD_LIBRARY(TABLE, SONAME, LIST) \
    [] {                                      \
        TABLE table;                          \
        zel::LoadedLibrary lib(SONAME);       \
        LIST(ZEL_LIBRARY_LOOKUP)              \
        table.ok = lib.ok();                  \
        return table;                         \
    }()

namespace zel {

class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

    // Points fn at the library's function called name. A library that did not open, or a
    // function it lacks, leaves fn null and ok() false.
    template <class Fn>
    void Get(Fn& fn, const char* name) {
        fn = handle_ ? reinterpret_cast<Fn>(dlsym(handle_, name)) : nullptr;
        all_ = all_ && fn != nullptr;
    }
    bool ok() const { return handle_ != nullptr && all_; }

private:
    void* handle_;
    bool all_ = true;
};

}  // namespace zel
