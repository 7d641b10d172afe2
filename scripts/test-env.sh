# Sourced by scripts/test.sh and scripts/stress-tests.sh: how the suites run.
# shellcheck shell=bash
# -noreset: Xvfb otherwise resets when its last client leaves, failing a window opened just then.
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; }
# sanitizer_env <command...>: runs the command with the options of the AddressSanitizer build.
# intercept_tls_get_addr=0: with it on, the sanitizer at times records a bogus dynamic TLS range
# for a thread of a program that opens libraries with thread-local data on several threads, and
# LeakSanitizer's tracer then crashes at exit scanning it ("Tracer caught signal 11").
# NO_AT_BRIDGE: GTK's accessibility bridge (libatk-bridge) opens a bus connection when the web
# view starts GTK and keeps it, and what it allocated, for the life of the process.
# Leak suppressions: named system libraries only, each with its reason.
sanitizer_env() {
  NO_AT_BRIDGE=1 ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}
tsan_env() { TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp "$@"; }
