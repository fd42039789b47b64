// The one place that picks the coroutine header: libstdc++ ships <coroutine>,
// the browser's libc++ 13 only <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>) && !defined(ZEL_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace zel::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zel::coro
#else
#include <experimental/coroutine>
namespace zel::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zel::coro
#endif
