/*
 * Turns a Disk's error-number calls into file operations that throw: whole-file reads, sorted
 * folder listings, folder chains and file replacement. Each Disk call returns 0 or an errno value,
 * and a nonzero one becomes a FileSystemError that carries the action, the path and the system's
 * text for the number. Every replacement goes through place. It resolves the destination, removes
 * leftover temporaries, creates a temporary with a fresh tag beside the destination, and streams
 * the producer's bytes into it through OpenFile and write_and_close. It then syncs the temporary
 * when asked and renames it over the destination. replace_file, create_file and rewrite_file
 * differ only in their Placing.
 */
#include "disk/file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "disk/text_path.h"

namespace lorvena {
namespace fs = std::filesystem;

namespace {

// The phrase is chosen by action, and the last branch covers kFlushFolder. The message reads like
// "cannot read a/b.txt: " followed by the system's text.
std::string describe(FileAction action, const fs::path& file, const std::string& system_text) {
  const char* what = action == FileAction::kWrite    ? "cannot write "
                     : action == FileAction::kRead   ? "cannot read "
                     : action == FileAction::kRemove ? "cannot delete "
                     : action == FileAction::kList   ? "cannot list the folder "
                     : action == FileAction::kMakeFolder ? "cannot make the folder "
                                                         : "cannot flush the directory ";
  return what + file.string() + ": " + system_text;
}

// Never returns, so callers put no code after a failed check.
[[noreturn]] void fail(FileAction action, const fs::path& file, int number) {
  throw FileSystemError(action, file, number);
}

// Closes a file on every way out; close() reports the closing's own failure.
class OpenFile {
 public:
  OpenFile(Disk& disk, FileHandle file) : disk_(disk), file_(file) {}
  // Closes only when close() was not called, so a handle is never closed twice.
  ~OpenFile() {
    if (open_) disk_.close(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  FileHandle handle() const { return file_; }
  int close() {
    // Cleared before the call, so a failed close is not retried by the destructor either.
    open_ = false;
    return disk_.close(file_);
  }

 private:
  Disk& disk_;
  FileHandle file_;
  bool open_ = true;
};

// Thrown out of a producer by its first failed write, so that the writing
// ends there: a producer that never stopped would otherwise run on forever.
struct WriteFailed {
  // The nonzero number that disk.write returned.
  int number;
};

// Hands `produce` a sink into `file`, flushes it when asked and closes it.
// The error number of the first failed write, sync or close, or 0.
int write_and_close(Disk& disk, OpenFile file, const std::function<void(const ByteSink&)>& produce, Flush flush) {
  // The first error wins. For example, a write that fails with ENOSPC skips the sync, and ENOSPC
  // is returned even when the close then fails with EIO. Any other exception out of `produce`
  // passes through, and the OpenFile parameter closes the handle when it is destroyed.
  int number = 0;
  try {
    produce([&disk, &file](std::string_view piece) {
      if (piece.empty()) return;
      // Throwing is the only way to unwind out of a producer that keeps calling the sink.
      if (int failed = disk.write(file.handle(), piece)) throw WriteFailed{failed};
    });
  } catch (const WriteFailed& e) {
    number = e.number;
  }
  // A sync runs only when every write succeeded and a flush was asked for.
  if (number == 0 && flush == Flush::kYes) number = disk.sync(file.handle());
  int closed = file.close();
  return number != 0 ? number : closed;
}

}  // namespace

FileSystemError::FileSystemError(FileAction action, const fs::path& file, int number)
    : FileSystemError(action, file, number, system_error_text(number)) {}

FileSystemError::FileSystemError(FileAction action, const fs::path& file, int number, std::string system_text)
    : std::runtime_error(describe(action, file, system_text)),
      action_(action),
      file_(file),
      number_(number),
      system_text_(std::move(system_text)) {}

// The name goes through text_path, so on Windows its bytes are read as UTF-8 or Windows-1252 and
// not in the C library's code page.
fs::path join_path(const fs::path& dir, std::string_view name) { return dir / text_path(name); }

// A missing path, or a path through a non-directory, is absent. An existing directory or other
// non-regular file also gives false, and any other status error throws.
bool file_exists(Disk& disk, const fs::path& path) {
  FileStatus status;
  int number = disk.status(path, status);
  if (number == ENOENT || number == ENOTDIR) return false;
  if (number != 0) fail(FileAction::kRead, path, number);
  return status.type == FileStatus::Type::kRegular;
}

namespace {

// Reads in 64 KiB pieces until a read returns no bytes. A failed read throws and OpenFile closes
// the handle; a failed explicit close is reported as a read failure.
std::string read_open(Disk& disk, const fs::path& path, FileHandle handle) {
  OpenFile file(disk, handle);
  std::string content;
  char buffer[65536];
  for (;;) {
    size_t got = 0;
    if (int number = disk.read(file.handle(), buffer, got)) fail(FileAction::kRead, path, number);
    if (got == 0) break;
    content.append(buffer, got);
  }
  if (int number = file.close()) fail(FileAction::kRead, path, number);
  return content;
}

}  // namespace

std::string read_file(Disk& disk, const fs::path& path) {
  FileHandle handle;
  if (int number = disk.open_read(path, handle)) fail(FileAction::kRead, path, number);
  return read_open(disk, path, handle);
}

std::optional<std::string> read_file_if_there(Disk& disk, const fs::path& path) {
  FileHandle handle;
  int number = disk.open_read(path, handle);
  // Absence gives nullopt here, where read_file would throw.
  if (number == ENOENT || number == ENOTDIR) return std::nullopt;
  if (number != 0) fail(FileAction::kRead, path, number);
  return read_open(disk, path, handle);
}

std::vector<std::string> list_folder(Disk& disk, const fs::path& dir) {
  std::vector<std::string> names;
  if (int number = disk.list(dir, names)) fail(FileAction::kList, dir, number);
  // Sorted by bytes, so callers see one order whatever order the disk lists in.
  std::sort(names.begin(), names.end());
  return names;
}

// Works like mkdir -p. An existing directory is accepted, an existing non-directory fails with
// EEXIST, and only ENOENT goes on to make the parents first. For "out/a/b" with nothing there, it
// makes "out", then "out/a", then "out/a/b".
void make_folders(Disk& disk, const fs::path& dir) {
  if (dir.empty()) return;
  FileStatus status;
  int number = disk.status(dir, status);
  if (number == 0 && status.type == FileStatus::Type::kDirectory) return;
  if (number == 0) fail(FileAction::kMakeFolder, dir, EEXIST);
  if (number != ENOENT) fail(FileAction::kMakeFolder, dir, number);
  // Stops at a root, which has no relative part, or where a path is its own parent. A relative
  // path with no parent yields an empty path and returns at the first check.
  if (dir.has_relative_path() && dir.parent_path() != dir) make_folders(disk, dir.parent_path());
  if ((number = disk.make_directory(dir))) fail(FileAction::kMakeFolder, dir, number);
}

FileInTheWay::FileInTheWay(const fs::path& file, const std::string& why)
    : std::runtime_error(file.string() + " " + why), file_(file), why_(why) {}

namespace {

// The file a replacement is for: the target with its links followed, and
// what of the old file the new one keeps.
struct Destination {
  fs::path path;
  bool there = false;
  std::optional<uint32_t> mode;
  uint64_t links = 0;
};

// A missing target keeps its own path with `there` false, and a directory fails with EISDIR. The
// temporary is made beside the resolved path and renamed onto it, so what is replaced is the file
// the links lead to.
Destination destination_of(Disk& disk, const fs::path& target) {
  Destination d;
  d.path = target;
  FileStatus status;
  int number = disk.status(target, status);
  if (number == ENOENT || number == ENOTDIR) return d;
  if (number != 0) fail(FileAction::kWrite, target, number);
  if (status.type == FileStatus::Type::kDirectory) fail(FileAction::kWrite, target, EISDIR);
  d.there = true;
  // A zero mode is taken as unknown and left to the create call's default.
  if (status.mode != 0) d.mode = status.mode;
  d.links = status.links;
  if ((number = disk.resolve(target, d.path))) fail(FileAction::kWrite, target, number);
  return d;
}

// Sixteen hex digits from the system's random source, or from the clock and
// an address where it has none.
std::string unforeseeable_tag() {
  uint64_t value = 0;
  try {
    std::random_device source;
    // Each draw is an unsigned int, and the first is shifted up to fill the high half of the 64
    // bits.
    value = (static_cast<uint64_t>(source()) << 32) ^ source();
  } catch (const std::exception&) {
    value = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            reinterpret_cast<std::uintptr_t>(&value);
  }
  char tag[17];
  // Zero-padded lowercase hex, so the tag is always exactly kTagLength characters long, which
  // is_temporary_of relies on.
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(value));
  return tag;
}

constexpr size_t kTagLength = 16;
constexpr std::string_view kTemporaryEnd = ".tmp";

// Whether `name` is a temporary file of `file`: FILE.<tag>.tmp.
bool is_temporary_of(const std::string& name, const std::string& file) {
  // For file "a.txt" (5 bytes), a temporary is 5 + 1 + 16 + 4 = 26 bytes, such as
  // "a.txt.0123456789abcdef.tmp". The checks are the length first, then the prefix, the dot and
  // the suffix, and then a tag of lowercase hex digits only.
  if (name.size() != file.size() + 1 + kTagLength + kTemporaryEnd.size()) return false;
  if (!name.starts_with(file) || name[file.size()] != '.' || !name.ends_with(kTemporaryEnd)) return false;
  std::string_view tag = std::string_view(name).substr(file.size() + 1, kTagLength);
  return tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A run stopped between making a temporary file and its rename leaves the
// temporary behind: the next replacement of the same file takes it away.
// Failing that is failing to write `target`.
void remove_leftovers(Disk& disk, const fs::path& file, const fs::path& target) {
  // "." stands in for a file without a folder, so there is a folder to list.
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::vector<std::string> names;
  if (int number = disk.list(folder, names)) fail(FileAction::kWrite, target, number);
  // Only names in the temporary pattern are removed, and an error in removing one is reported
  // against the target.
  for (const std::string& name : names)
    if (!is_temporary_of(name, file.filename().string())) continue;
    else if (int number = disk.remove(join_path(folder, name))) fail(FileAction::kWrite, target, number);
}

// A new temporary file beside `file`: NAME.<tag>.tmp, made only if no such
// name is there.
fs::path create_temporary(Disk& disk, const Destination& d, const fs::path& target, FileHandle& handle) {
  // Starting from EEXIST lets the loop run. It retries with a new tag only while create reports
  // EEXIST, up to 16 times, and any other error stops it at once.
  int number = EEXIST;
  for (int attempt = 0; attempt < 16 && number == EEXIST; ++attempt) {
    std::string tail(1, '.');
    tail.append(unforeseeable_tag()).append(kTemporaryEnd);
    fs::path temporary = d.path;
    temporary += tail;
    number = disk.create(temporary, handle, d.mode);
    if (number == 0) return temporary;
  }
  // Reached after 16 collisions or after any other create error.
  fail(FileAction::kWrite, target, number);
}

// kReplace overwrites or creates. kNew refuses an existing file. kUnchanged replaces only a file
// that still holds `before` and has a single link.
enum class Placing { kReplace, kNew, kUnchanged };

void place(Disk& disk, const fs::path& target, const std::function<void(const ByteSink&)>& produce, Flush flush,
           Placing placing, std::string_view before = {}) {
  Destination d = destination_of(disk, target);
  if (placing == Placing::kNew && d.there) throw FileInTheWay(target, "is already there");
  // The rename gives the path a new file, so other hard links would keep the old content.
  if (placing == Placing::kUnchanged && d.links > 1)
    throw FileInTheWay(target, "has " + std::to_string(d.links) + " hard links, which a new file would split");
  // Leftovers are removed before the new temporary exists, so the new one cannot match and be
  // deleted.
  remove_leftovers(disk, d.path, target);
  FileHandle handle;
  fs::path temporary = create_temporary(disk, d, target, handle);
  int number = 0;
  try {
    number = write_and_close(disk, OpenFile(disk, handle), produce, flush);
    // The destination is compared with `before` after the new content is written and just before
    // the rename.
    if (number == 0 && placing == Placing::kUnchanged && read_file(disk, d.path) != before)
      throw FileInTheWay(target, "changed since it was read");
  } catch (...) {
    // Any exception, whether the producer's own, a FileInTheWay or a read error, removes the
    // temporary before it goes on. The remove's own result is ignored.
    disk.remove(temporary);
    throw;
  }
  if (number == 0) number = placing == Placing::kNew ? disk.rename_new(temporary, d.path) : disk.rename(temporary, d.path);
  if (number == 0) return;
  // A failed rename also removes its temporary. For kNew, EEXIST is reported as the file being in
  // the way; every other number is a write error.
  disk.remove(temporary);
  if (number == EEXIST && placing == Placing::kNew) throw FileInTheWay(target, "is already there");
  fail(FileAction::kWrite, target, number);
}

}  // namespace

void replace_file(Disk& disk, const fs::path& target, std::string_view bytes, Flush flush) {
  // A producer that hands over all the bytes in one piece.
  replace_file_with(disk, target, [bytes](const ByteSink& sink) { sink(bytes); }, flush);
}

void replace_file_with(Disk& disk, const fs::path& target, const std::function<void(const ByteSink&)>& produce,
                       Flush flush) {
  place(disk, target, produce, flush, Placing::kReplace);
}

void create_file(Disk& disk, const fs::path& target, std::string_view bytes, Flush flush) {
  place(disk, target, [bytes](const ByteSink& sink) { sink(bytes); }, flush, Placing::kNew);
}

void rewrite_file(Disk& disk, const fs::path& target, std::string_view before, std::string_view after) {
  // Always flushed.
  place(disk, target, [after](const ByteSink& sink) { sink(after); }, Flush::kYes, Placing::kUnchanged, before);
}

void remove_file(Disk& disk, const fs::path& path) {
  if (int number = disk.remove(path)) fail(FileAction::kRemove, path, number);
}

void sync_directory(Disk& disk, const fs::path& dir) {
  // Failure is reported as kFlushFolder.
  if (int number = disk.sync_directory(dir)) fail(FileAction::kFlushFolder, dir, number);
}

}  // namespace lorvena
