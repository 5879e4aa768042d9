// DOS file handles over host files. Handles 0-4 are the standard devices
// (input, output, error output, auxiliary, printer); 5-19 are free for
// files, so the 16th file open at one time gets "too many open files".
//
// Writes go through to the host one byte per call, so a byte the disk
// does not store is reported by that very write (bytes_written 0) and
// nothing can be lost later at close. Reads are buffered: a file of bytes
// read one byte per call would otherwise cost one host call per byte.
//
// Nothing is written through a host link: a create opens no link, a new
// file is made only where nothing stands, and a replace renames over the
// entry itself. Reading follows links, as reading a song always did.
//
// A replace makes a new file: hard links to the old one keep the old
// bytes. The new file is given the old one's owner, group and permission
// bits, so that a save by root leaves the file its owner's.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/machine/cp437.h"
#include "platform/machine/dos.h"
#include "platform/machine/dos_file_locks.h"
#include "platform/machine/dos_names.h"
#include "platform/machine/dos_scratch_files.h"
#include "platform/machine/dos_view.h"

namespace dos {
namespace {

constexpr int kHandleCount = 20;
constexpr int kFirstFileHandle = 5;
constexpr uint16_t kInvalidAccessCode = 12;
constexpr size_t kReadBufferSize = 4096;

enum class HandleKind { kClosed, kStandardInput, kStandardOutput, kStandardError, kNullDevice, kFile };

struct HandleEntry {
  HandleKind kind = HandleKind::kClosed;
  AccessMode mode = kReadOnly;
  int descriptor = -1;
  std::array<uint8_t, kReadBufferSize> read_buffer{};
  size_t buffered = 0;      // bytes in read_buffer
  size_t next = 0;          // the next of them to hand out
  uint32_t handed_out = 0;  // bytes read by the program so far
  bool watched = false;     // opened for reading while a watch was set
};

// What handles 0-4 hold when a program starts.
HandleEntry StandardDevice(int handle) {
  HandleEntry entry;
  entry.mode = handle == 0 ? kReadOnly : kReadWrite;
  switch (handle) {
    case 0: entry.kind = HandleKind::kStandardInput; break;
    case 1: entry.kind = HandleKind::kStandardOutput; break;
    case 2: entry.kind = HandleKind::kStandardError; break;
    default: entry.kind = HandleKind::kNullDevice; break;  // auxiliary port, printer: nothing attached
  }
  return entry;
}

// The process's handles. Written by the open, create and close calls and
// CloseAllFiles; reads and writes move only their entry's buffer.
std::array<HandleEntry, kHandleCount> handle_table = [] {
  std::array<HandleEntry, kHandleCount> table{};
  for (int handle = 0; handle < kFirstFileHandle; ++handle) table[handle] = StandardDevice(handle);
  return table;
}();

// The faults tests make: written by LimitDiskSpace, FailNextClose and
// ClearDiskFaults; used up by WriteFileByte and CloseFile.
int64_t disk_space_left = -1;
uint16_t next_close_error = kNoError;
// Whether the run has said that a replaced file could not keep its owner:
// written by KeepOwner and ResetDirectories.
bool told_owner_lost = false;

// Written by SetFileWatch only (the machine's services beside the program).
FileWatch* file_watch = nullptr;

uint16_t ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case EEXIST: return kFileExists;  // only a create-new meets it
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENXIO:   // a pipe opened for writing that nobody reads
    case ENOSPC:  // a create in a full directory
    case EDQUOT: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return kInsufficientMemory;
    default: return kGeneralFailure;
  }
}

HandleEntry* EntryOf(uint16_t handle) {
  if (handle >= kHandleCount || handle_table[handle].kind == HandleKind::kClosed) return nullptr;
  return &handle_table[handle];
}

int FreeFileHandle() {
  for (int handle = kFirstFileHandle; handle < kHandleCount; ++handle)
    if (handle_table[handle].kind == HandleKind::kClosed) return handle;
  return -1;
}

// DOS's read-only attribute is the host file's missing owner write
// permission. Checked here because a host superuser may write anyway.
bool IsReadOnlyFile(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

uint16_t OpenDescriptor(const std::string& host_path, int flags, AccessMode mode, uint16_t& handle) {
  int free_handle = FreeFileHandle();
  if (free_handle < 0) return kTooManyOpenFiles;
  // Without O_NONBLOCK a named pipe would hold the open until a writer
  // comes, for ever. Only regular files are files to DOS; the rest (pipes,
  // devices, sockets) it cannot open.
  int descriptor;
  do {
    descriptor = ::open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return ErrorFromErrno(errno);
  struct stat status;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return kAccessDenied;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  HandleEntry& entry = handle_table[free_handle];
  entry.kind = HandleKind::kFile;
  entry.mode = mode;
  entry.descriptor = descriptor;
  entry.buffered = entry.next = 0;
  handle = uint16_t(free_handle);
  return kNoError;
}

// A write must land where the reader stands, not behind the read-ahead.
void DropReadAhead(HandleEntry& entry) {
  if (entry.next < entry.buffered) ::lseek(entry.descriptor, -off_t(entry.buffered - entry.next), SEEK_CUR);
  entry.buffered = entry.next = 0;
}

// The owner and group of the file replaced go to the file that replaces
// it, where the process may give them (root may; others may give a group
// they belong to). Where it may not, the file stays the process's, and the
// run says so once.
void KeepOwner(int moved, const struct stat& source, const struct stat& target, const std::string& name) {
  if (source.st_uid == target.st_uid && source.st_gid == target.st_gid) return;
  if (::fchown(moved, target.st_uid, target.st_gid) == 0) return;
  const int error = errno;
  if (source.st_gid != target.st_gid) (void)::fchown(moved, uid_t(-1), target.st_gid);
  if (told_owner_lost) return;
  told_owner_lost = true;
  std::fprintf(stderr, "klangformer machine: %s replaced, but its owner %u:%u could not be kept (%s)\n", name.c_str(),
               unsigned(target.st_uid), unsigned(target.st_gid), std::strerror(error));
}

uint16_t WriteToConsole(std::FILE* stream, uint8_t value, uint16_t& bytes_written) {
  std::string utf8 = machine::Cp437ToUtf8(std::string(1, char(value)));
  bytes_written = std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size() ? 1 : 0;
  if (value == '\n') std::fflush(stream);
  return kNoError;
}

}  // namespace

uint16_t CreateFile(const std::string& name, uint16_t& handle) {
  ResolvedName resolved;
  if (uint16_t error = ResolveName(name, resolved); error != kNoError) return error;
  if (!resolved.valid) return kPathNotFound;  // DOS's answer to a name it rejects
  struct stat status;
  if (resolved.exists && ::lstat(resolved.host_path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode) || IsReadOnlyFile(status)) return kAccessDenied;
  }
  // A link put there since the look is not followed either.
  uint16_t error = OpenDescriptor(resolved.host_path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, kReadWrite, handle);
  return error == kPathNotFound && ::lstat(resolved.host_path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)
             ? uint16_t(kAccessDenied)
             : error;
}

uint16_t CreateNewFile(const std::string& name, uint16_t& handle) {
  ResolvedName resolved;
  if (uint16_t error = ResolveName(name, resolved); error != kNoError) return error;
  if (!resolved.valid) return kPathNotFound;
  if (resolved.exists) return kFileExists;
  // O_EXCL: made here and now or not at all; whatever stands at the name,
  // a link leading nowhere included, makes the create fail.
  uint16_t error = OpenDescriptor(resolved.host_path, O_RDWR | O_CREAT | O_EXCL, kReadWrite, handle);
  if (error != kNoError) return error;
  // Held while it is the run's: no other editor clearing old scratch
  // files takes it. One that took it first has it, and the name is given up.
  HandleEntry& entry = handle_table[handle];
  if (!HoldFileMade(entry.descriptor, resolved.host_path)) {
    ::close(entry.descriptor);
    entry = HandleEntry{};
    return kFileExists;
  }
  RecordScratchFile(name, resolved.host_path, entry.descriptor);
  return kNoError;
}

uint16_t OpenFile(const std::string& name, AccessMode mode, uint16_t& handle) {
  if (mode > kReadWrite) return kInvalidAccessCode;
  ResolvedName resolved;
  if (uint16_t error = ResolveName(name, resolved); error != kNoError) return error;
  if (!resolved.valid || !resolved.exists) return kFileNotFound;
  struct stat status;
  if (::stat(resolved.host_path.c_str(), &status) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(status.st_mode)) return kAccessDenied;
  if (mode != kReadOnly && IsReadOnlyFile(status)) return kAccessDenied;
  int flags = mode == kReadOnly ? O_RDONLY : mode == kWriteOnly ? O_WRONLY : O_RDWR;
  uint16_t error = OpenDescriptor(resolved.host_path, flags, mode, handle);
  if (error == kNoError && mode == kReadOnly && file_watch) {
    handle_table[handle].watched = true;
    file_watch->OpenedForReading(handle, name, resolved.host_path, handle_table[handle].descriptor);
  }
  return error;
}

void SetFileWatch(FileWatch* watch) { file_watch = watch; }

uint16_t CloseFile(uint16_t handle) {
  HandleEntry* entry = EntryOf(handle);
  if (entry == nullptr) return kInvalidHandle;
  uint16_t error = kNoError;
  if (entry->watched && file_watch) file_watch->ClosedAfterReading(handle, entry->handed_out);
  if (entry->kind == HandleKind::kFile) {
    if (::close(entry->descriptor) != 0 && errno != EINTR) error = ErrorFromErrno(errno);
    if (next_close_error != kNoError && error == kNoError) error = next_close_error;
    next_close_error = kNoError;
  }
  *entry = HandleEntry{};
  return error;
}

uint16_t ReadFileByte(uint16_t handle, uint8_t& value, uint16_t& bytes_read) {
  bytes_read = 0;
  HandleEntry* entry = EntryOf(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (entry->mode == kWriteOnly) return kAccessDenied;
  // The keyboard is read through the BIOS; the standard input and the
  // empty devices are at their end at once.
  if (entry->kind != HandleKind::kFile) return kNoError;
  if (entry->next == entry->buffered) {
    ssize_t count;
    do {
      count = ::read(entry->descriptor, entry->read_buffer.data(), entry->read_buffer.size());
    } while (count < 0 && errno == EINTR);
    if (count < 0) return ErrorFromErrno(errno);
    entry->buffered = size_t(count);
    entry->next = 0;
    if (count == 0) return kNoError;
  }
  value = entry->read_buffer[entry->next++];
  ++entry->handed_out;
  bytes_read = 1;
  return kNoError;
}

uint16_t WriteFileByte(uint16_t handle, uint8_t value, uint16_t& bytes_written) {
  bytes_written = 0;
  HandleEntry* entry = EntryOf(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (entry->mode == kReadOnly) return kAccessDenied;
  switch (entry->kind) {
    case HandleKind::kStandardOutput: return WriteToConsole(stdout, value, bytes_written);
    case HandleKind::kStandardError: return WriteToConsole(stderr, value, bytes_written);
    case HandleKind::kFile: break;
    default: bytes_written = 1; return kNoError;
  }
  if (disk_space_left == 0) return kNoError;  // a full disk stores nothing
  DropReadAhead(*entry);
  ssize_t count;
  do {
    count = ::write(entry->descriptor, &value, 1);
  } while (count < 0 && errno == EINTR);
  if (count == 1) {
    bytes_written = 1;
    if (disk_space_left > 0) --disk_space_left;
    return kNoError;
  }
  // A full disk is no error to DOS: the write just stores less.
  if (count == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return kNoError;
  return ErrorFromErrno(errno);
}

uint16_t GetFileAttributes(const std::string& name, uint8_t& attribute) {
  attribute = 0;
  ResolvedName resolved;
  if (uint16_t error = ResolveName(name, resolved); error != kNoError) return error;
  if (!resolved.valid) return kPathNotFound;
  if (!resolved.exists) return kFileNotFound;
  struct stat status;
  if (::stat(resolved.host_path.c_str(), &status) != 0) return ErrorFromErrno(errno);
  attribute = S_ISDIR(status.st_mode) ? kAttributeDirectory : kAttributeArchive;
  if (IsReadOnlyFile(status)) attribute |= kAttributeReadOnly;
  return kNoError;
}

uint16_t DeleteFile(const std::string& name) {
  uint8_t attribute = 0;
  if (uint16_t error = GetFileAttributes(name, attribute); error != kNoError) return error;
  if (attribute & (kAttributeDirectory | kAttributeReadOnly)) return kAccessDenied;
  std::string host_path;
  if (FindScratchFile(name, host_path)) {
    if (host_path.empty()) return kFileNotFound;  // the file made is gone: none other is removed
    if (::unlink(host_path.c_str()) != 0) return ErrorFromErrno(errno);
    ForgetScratchFile(host_path);
    return kNoError;
  }
  ResolvedName resolved;
  ResolveName(name, resolved);
  // A file another running program holds is in use, as DOS's file
  // sharing answers.
  if (int error = RemoveUnheldFile(resolved.host_path); error != 0)
    return error == EBUSY ? uint16_t(kAccessDenied) : ErrorFromErrno(error);
  return kNoError;
}

uint16_t ReplaceFile(const std::string& source, const std::string& target) {
  uint8_t attribute = 0;
  if (uint16_t error = GetFileAttributes(source, attribute); error != kNoError) return error;
  if (attribute & kAttributeDirectory) return kAccessDenied;
  uint16_t target_error = GetFileAttributes(target, attribute);
  if (target_error == kNoError && (attribute & (kAttributeDirectory | kAttributeReadOnly))) return kAccessDenied;
  if (target_error != kNoError && target_error != kFileNotFound) return target_error;
  // A scratch file is the very file this run made, found by where it was
  // made: another writer's file of a name alike cannot take its place.
  ResolvedName from, to;
  ResolveName(source, from);
  if (std::string made; FindScratchFile(source, made)) {
    if (made.empty()) return kFileNotFound;  // the file made is gone: none other is moved
    from.host_path = made;
  }
  // A target that exists resolves to its stored name: the host's rename
  // then replaces that very file, never a second one in another case.
  ResolveName(target, to);
  if (from.host_path == to.host_path) return kNoError;
  // The source is opened without following a link, so the bits are set
  // on the file that is moved and on no file a link leads to.
  int moved = ::open(from.host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (moved < 0) return errno == ELOOP ? uint16_t(kAccessDenied) : ErrorFromErrno(errno);
  struct stat source_status, target_status;
  uint16_t error = kNoError;
  if (::fstat(moved, &source_status) != 0 || !S_ISREG(source_status.st_mode))
    error = kAccessDenied;  // a link or a device is not moved as a file
  // The file replaced keeps its owner and permission bits (a link has
  // none of its own). The owner first: giving one clears the set-id bits.
  else if (::lstat(to.host_path.c_str(), &target_status) == 0 && S_ISREG(target_status.st_mode)) {
    KeepOwner(moved, source_status, target_status, target);
    if (::fchmod(moved, target_status.st_mode & 07777) != 0) error = ErrorFromErrno(errno);
  }
  ::close(moved);
  if (error != kNoError) return error;
  if (::rename(from.host_path.c_str(), to.host_path.c_str()) != 0) return ErrorFromErrno(errno);
  ForgetScratchFile(from.host_path);
  if (file_watch) file_watch->Replaced(target);
  return kNoError;
}

void LimitDiskSpace(int64_t bytes) { disk_space_left = bytes < 0 ? -1 : bytes; }

void FailNextClose(uint16_t error) { next_close_error = error; }

void ClearDiskFaults() {
  disk_space_left = -1;
  next_close_error = kNoError;
}

void ResetDirectories() {
  file_watch = nullptr;
  told_owner_lost = false;
  SetHostCurrentDirectory("");
  ForgetScratchFiles();
  ForgetDirectoryViews();
}

void CloseAllFiles() {
  for (int handle = kFirstFileHandle; handle < kHandleCount; ++handle)
    if (handle_table[handle].kind == HandleKind::kFile) CloseFile(uint16_t(handle));
  // A process end gives the next program its standard devices back.
  for (int handle = 0; handle < kFirstFileHandle; ++handle) handle_table[handle] = StandardDevice(handle);
}

}  // namespace dos
