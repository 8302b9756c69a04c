/*
 * Gives the tool its arguments and standard streams. On Windows, each argument is rebuilt from the
 * wide command line through utf8_of. The three streams are put in binary mode, and the console
 * output code page becomes UTF-8 when output or error is a console. Elsewhere argv is copied as it
 * stands and the streams are left alone.
 */
#include "tools/input/program_start.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#endif

namespace lorvena {

#ifdef _WIN32
namespace {

std::string utf8_of(const wchar_t* wide) {
  // With length -1 the size counts the terminating null, so a size of 1 means an empty string.
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating null
  return text;
}

bool is_console(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // If the wide command line cannot be split, the narrow argv is used instead.
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  // Starting at 1 skips the program's name, as the argv path does.
  for (int i = 1; i < count; ++i) args.push_back(utf8_of(wide[i]));
  LocalFree(wide);
  return args;
}

void prepare_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (is_console(STD_OUTPUT_HANDLE) || is_console(STD_ERROR_HANDLE)) SetConsoleOutputCP(CP_UTF8);
}
#else
std::vector<std::string> program_arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void prepare_standard_streams() {}
#endif

}  // namespace lorvena
