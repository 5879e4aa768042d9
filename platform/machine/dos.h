// The DOS services the program calls, as typed calls that return DOS
// error codes (0 = success). DOS's current directory is the host's, or the
// folder of a song named by its path on the command line; names are
// matched case-insensitively, as DOS does (dos_view.h says how DOS sees a
// host directory: twins, aliases of long names).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/interrupts.h"

namespace dos {

// DOS error codes used here.
enum ErrorCode : uint16_t {
  kNoError = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInsufficientMemory = 8,
  kInvalidBlock = 9,
  kWriteProtected = 19,
  kGeneralFailure = 31,
  kNoMoreFiles = 18,
  kFileExists = 80,
};

// Access modes of the open call (function 3Dh, AL).
enum AccessMode : uint8_t { kReadOnly = 0, kWriteOnly = 1, kReadWrite = 2 };

// --- Files (functions 3Ch, 3Dh, 3Eh, 3Fh, 40h, 5Bh) ----------------------
// Creates the file, or empties the one of that name. A name that is a host
// link is kAccessDenied: nothing is written through a link.
uint16_t CreateFile(const std::string& name, uint16_t& handle);
// Creates the file only when no file of that name exists: kFileExists
// otherwise, whatever stands there (a link too, even one leading nowhere).
// Until it is renamed or deleted it is a scratch file of the run (below),
// held against deletes by other processes (dos_file_locks.h).
uint16_t CreateNewFile(const std::string& name, uint16_t& handle);
uint16_t OpenFile(const std::string& name, AccessMode mode, uint16_t& handle);
uint16_t CloseFile(uint16_t handle);
// Reads one byte; bytes_read is 0 at the end of the file.
uint16_t ReadFileByte(uint16_t handle, uint8_t& value, uint16_t& bytes_read);
// Writes one byte; bytes_written is 0 when the disk is full.
uint16_t WriteFileByte(uint16_t handle, uint8_t value, uint16_t& bytes_written);
// Closes every open handle (the end of a process; used by tests too).
void CloseAllFiles();

// --- Names (functions 41h, 43h, 56h) -------------------------------------
// The attribute of a file or directory (kAttribute... below).
// kFileNotFound when there is none, kPathNotFound for a name DOS rejects.
uint16_t GetFileAttributes(const std::string& name, uint8_t& attribute);
// Removes a writable file; one that another running program holds (its
// scratch file) is kAccessDenied, as a file in use under DOS's sharing.
uint16_t DeleteFile(const std::string& name);
// Renames the file source to target, replacing a file of that name in the
// same step, so that either the old or the new file stands there at every
// moment. The replaced file keeps its stored name, whatever the case of
// target, and its permission bits. A link there is itself replaced, never
// the file it leads to. A read-only target or a directory is kAccessDenied.
uint16_t ReplaceFile(const std::string& source, const std::string& target);

// --- Watching what the program reads and replaces -------------------------
// The machine's own services beside the program (the song played under the
// editor, kept songs) learn here which files the program reads and which
// it writes. Nothing the program sees changes.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // A file was opened for reading only: its DOS name as the program gave
  // it, where it is on the host, and the open descriptor (to be read with
  // pread only: the program's reads must not move).
  virtual void OpenedForReading(uint16_t handle, const std::string& name, const std::string& host_path,
                                int descriptor) = 0;
  // That file was closed after bytes_read bytes had been read from it.
  virtual void ClosedAfterReading(uint16_t handle, uint32_t bytes_read) = 0;
  // A file was written under its name: the target of a replace.
  virtual void Replaced(const std::string& name) = 0;
};
// nullptr: nobody watches (the start).
void SetFileWatch(FileWatch* watch);

// --- Scratch files and directories -----------------------------------------
// Removes every scratch file of the run still there (made by CreateNewFile,
// not yet renamed or deleted): the end of a run cut short by the host.
// Safe to call from a signal handler.
void RemoveScratchFiles();
// As when the machine is switched on: DOS's current directory the host's,
// no scratch files recorded, no directory views kept.
void ResetDirectories();

// --- Disk faults, for tests ------------------------------------------------
// The room left on the disk: writes to files store bytes until it is used
// up and then nothing, as on a full disk. Negative: no limit (the start).
void LimitDiskSpace(int64_t bytes);
// The next close of a file fails with error once the handle is released,
// as a close whose buffers cannot be written does; 0: closes succeed.
void FailNextClose(uint16_t error);
// No limit and no failing close, as when the machine is switched on.
void ClearDiskFaults();

// --- Directory search (functions 4Eh, 4Fh) -------------------------------
struct DirectoryView;
// DOS keeps the state of a search in the disk transfer area; this is ours.
struct SearchRecord {
  std::string name;  // the entry found, as stored or its alias (at most 12 characters)
  uint8_t attribute = 0;
  std::shared_ptr<const DirectoryView> view;  // the directory as the search found it
  std::string host_directory;                 // where it is on the host
  std::array<char, 11> mask{};                // the name mask in DOS's padded form
  uint8_t search_attribute = 0;
  size_t next = 0;  // the view's entry to look at next
};
constexpr uint8_t kAttributeReadOnly = 0x01;
constexpr uint8_t kAttributeHidden = 0x02;
constexpr uint8_t kAttributeSystem = 0x04;
constexpr uint8_t kAttributeDirectory = 0x10;
constexpr uint8_t kAttributeArchive = 0x20;
uint16_t FindFirst(const std::string& mask, uint8_t attribute, SearchRecord& record);
uint16_t FindNext(SearchRecord& record);
// True when name is an 8.3 name matched by the wildcard mask (DOS rules:
// '?' one character, '*' the rest of the name or extension part).
bool MatchesMask(const std::string& mask, const std::string& name);
// True for names that fit 8.3: 1-8 characters, optionally a dot and 1-3 more.
bool IsShortName(const std::string& name);

// --- Memory blocks (functions 48h, 49h) ----------------------------------
// Allocate: paragraphs in BX. On success AX = segment of the block; on
// failure BX = the largest block available and the error code is returned.
uint16_t AllocateMemory(uint16_t& paragraphs_bx, uint16_t& segment_ax);
uint16_t FreeMemory(uint16_t segment_es);
// The segments of the blocks handed out now, in address order.
std::vector<uint16_t> SegmentsInUse();
// A fresh memory arena offering free_paragraphs (at most all conventional
// memory above the program).
void ResetMemoryArena(uint32_t free_paragraphs);

// --- Interrupt vectors (function 35h) ------------------------------------
machine::FarPointer GetInterruptVector(uint8_t number);

// --- Console (function 40h on handle 1) ----------------------------------
// Texts are in code page 437; they reach the console as UTF-8.
void ConsoleWrite(const std::string& cp437);
void ConsoleWriteLine(const std::string& cp437);

// --- Keyboard (BIOS interrupt 16h) ---------------------------------------
// One code per read: an ordinary key gives its character code, an extended
// key 0 and, at the next read, its scan code.
bool KeyAvailable();
uint8_t ReadKey();
// The host feeds the buffer one key at a time: an ordinary key by its
// character code, an extended key by its scan code. The buffer holds
// kKeyBufferSize keys; further keys are dropped until it is read.
constexpr size_t kKeyBufferSize = 15;
void PushKey(uint8_t code);
void PushExtendedKey(uint8_t scan_code);
// Codes as the read-key service gives them: a 0 and the code after it
// make one extended key (a 0 at the end, the key of scan code 0).
void PushKeyCodes(const std::vector<uint8_t>& codes);
void ClearKeyboard();
// The codes still to be read: one for an ordinary key, two for an
// extended key, one for the scan code owed after a 0 was read.
size_t PendingKeyCodes();

// --- Ending the program (function 4Ch) -----------------------------------
using ExitHook = void (*)();
// Called, last added first, before the process ends (hosts write their
// captures and close their windows here).
void AddExitHook(ExitHook hook);
void ClearExitHooks();
[[noreturn]] void EndProgram(int exit_code);
// A fault of the machine that the program cannot see (a capture not
// written): an end with exit code 0 then ends with code instead.
void SetFailureExitCode(int code);
// The run-time library's report of an unhandled file error: prints
// "Runtime error N at SSSS:OOOO." and ends with exit code N. site is an
// offset in the program's code segment that names the failing operation.
[[noreturn]] void RunTimeError(uint16_t code, uint16_t site);

}  // namespace dos
