#pragma once
// The coroutine library types under their standard names. Some standard libraries that the
// game is built with (emscripten's libc++) still ship them only as the coroutines TS, in
// <experimental/coroutine>; their compilers look them up there.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
