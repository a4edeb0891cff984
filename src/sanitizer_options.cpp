// Sanitizer builds: the default options of every program that links the game.
//
// LeakSanitizer's exit scan reads every page of the world tables (about
// 0.85 GB of static storage that a program which never starts a game leaves
// untouched): listing the tests of a game test program cost half a minute and
// 0.9 GB. The game's programs therefore leave the leak check off unless
// ASAN_OPTIONS asks for it; the kit's own tests, which do not hold the world,
// keep it (see tests/CMakeLists.txt: they build this file with
// QV_KEEP_LEAK_CHECK).
#if defined(__SANITIZE_ADDRESS__)
#define QV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ASAN 1
#endif
#endif

#ifdef QV_ASAN
#ifndef QV_KEEP_LEAK_CHECK
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

// Blocks that the system libraries behind a window keep for the life of the
// process: with DISPLAY set, SDL's video start-up reaches the session bus
// through libdbus, which keeps a 1 KB buffer it never frees; the X client
// libraries hold their own caches. A leak is suppressed only when one of these
// libraries is on its allocation stack, so the kit's and the game's own
// allocations (SDL's included) are still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n";
}
#endif
