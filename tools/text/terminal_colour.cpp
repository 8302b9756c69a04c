/*
 * Decides whether output gets ANSI colour: this_terminal records once whether stdout and stderr
 * are terminals (on Windows, consoles that accept escape sequences) and whether NO_COLOR is set,
 * colour_choice parses the auto/always/never word, and use_colour combines the two for one stream;
 * painted then wraps text in the colour and a reset, or returns it unchanged.
 */
#include "tools/text/terminal_colour.h"

#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lorvena {
namespace {

#ifdef _WIN32
// A console that takes the escape sequences: one that lets them be turned
// on (Windows 10 and later). Older consoles, and pipes, would show them as text.
bool console_takes_colour(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  // GetConsoleMode fails for a handle that is no console, such as a pipe or a file, so redirected
  // output gets no colour here.
  if (!GetConsoleMode(handle, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
#endif

}  // namespace

std::string painted(std::string_view text, std::string_view colour, bool on) {
  if (!on) return std::string(text);
  return std::string(colour) + std::string(text) + "\x1b[0m";
}

Terminal this_terminal() {
  Terminal t;
#ifdef _WIN32
  t.out_is_terminal = console_takes_colour(STD_OUTPUT_HANDLE);
  t.err_is_terminal = console_takes_colour(STD_ERROR_HANDLE);
#else
  t.out_is_terminal = isatty(STDOUT_FILENO) != 0;
  t.err_is_terminal = isatty(STDERR_FILENO) != 0;
#endif
  const char* no_color = std::getenv("NO_COLOR");
  // A NO_COLOR that is set but empty does not turn colour off.
  t.no_color = no_color != nullptr && *no_color != '\0';
  return t;
}

std::optional<ColourChoice> colour_choice(std::string_view word) {
  if (word == "auto") return ColourChoice::kAuto;
  if (word == "always") return ColourChoice::kAlways;
  if (word == "never") return ColourChoice::kNever;
  return std::nullopt;
}

bool use_colour(ColourChoice choice, bool is_terminal, const Terminal& t) {
  switch (choice) {
    case ColourChoice::kAlways: return true;
    case ColourChoice::kNever: return false;
    // Always wins over NO_COLOR; auto needs both a terminal and no NO_COLOR.
    case ColourChoice::kAuto: return is_terminal && !t.no_color;
  }
  return false;
}

}  // namespace lorvena
