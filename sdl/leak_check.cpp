// What the leak checker of a checked build is told of the desktop's libraries: one list, for the
// game and for every program of its journeys that opens a window the same way.
//
// Two libraries under the window keep memory for the life of the process: the message bus that
// SDL connects at its start (its read buffer, an error it kept), and fontconfig, under the title
// text that libdecor's plugin draws. Without a word to the checker every run of a checked build
// would end as a failure. A suppression matches a library in any frame of the stack where the
// memory was made, so only libraries that never call back into the game may be named: a stack that
// passes through one of these was made there, never in the game's own code. SDL, libdecor and
// libwayland-client call the game's code (its threads, its listeners, the frame's configure), so
// a leak of the game's own under them must still fail the run; of their own allocations only one
// is left over on the ways the checked journeys take, and it is named by the function that makes
// it. `ctest -R leak_check` plants a leak under SDL's thread and under libwayland-client's
// dispatch, and fails if this list hides either.
//
// That one: where the compositor draws the decorations itself (sway), libdecor asks it for the
// window's server-side decoration object as it sets the window up, once its plugin is ready, and
// never destroys it: unreffing the frame destroys only the toplevel and its surface, and libdecor
// tells no one the object. That setup calls nothing of the game's.
#if defined(__SANITIZE_ADDRESS__)
#define SLIDE_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLIDE_LEAK_CHECKED
#endif
#endif

#if defined(SLIDE_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n"
         "leak:libdecor_notify_plugin_ready\n";
}
// Otherwise the checker's table of what it let pass would end up on standard error.
extern "C" const char* __asan_default_options() {
  return "print_suppressions=0";
}
#endif
