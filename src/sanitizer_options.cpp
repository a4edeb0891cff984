// Sanitizer builds: the default options of every program that links the game.
//
// LeakSanitizer's exit scan reads every page of the world tables (about
// 0.85 GB of static storage that a program which never starts a game leaves
// untouched): listing the tests of a game test program cost half a minute and
// 0.9 GB. The game's programs therefore leave the leak check off unless
// ASAN_OPTIONS asks for it; the kit's own tests, which do not hold the world,
// keep it (see tests/CMakeLists.txt).
#if defined(__SANITIZE_ADDRESS__)
#define QV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ASAN 1
#endif
#endif

#ifdef QV_ASAN
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
