// The song under the editor: the second player, the edited song's keeping
// and the title, fed by what DOS sees the program read and write.

#include "platform/player/song_under_editor.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/fmdrv/residency.h"
#include "platform/fmdrv/resident_driver.h"
#include "platform/host/host.h"
#include "platform/machine/dos.h"
#include "platform/machine/memory.h"
#include "platform/player/kept_song_files.h"
#include "platform/player/keyboard_notes.h"
#include "platform/player/loaded_song.h"
#include "platform/player/song_mixer.h"
#include "platform/player/song_player.h"

namespace player {
namespace {

constexpr size_t kNameRoom = 256;
// Suffixes tried when a kept name is taken (two keeps in one second).
constexpr int kMostKeptSuffix = 999;
// How often the local time's offset from UTC is looked up again for a
// keep from a signal handler, which cannot ask the C library.
constexpr uint64_t kOffsetRefreshMs = 60000;

std::string ErrorText(int error) { return std::strerror(error); }

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Everything the song under the editor knows. Lives from Enable to Disable;
// the player and the mixer are pulled by the host's audio thread, always
// under the host's audio lock.
class Desk : public dos::FileWatch, public host::SongControls {
 public:
  explicit Desk(const std::string& kept_directory);

  void OpenedForReading(uint16_t handle, const std::string& name, const std::string& host_path,
                        int descriptor) override;
  void ClosedAfterReading(uint16_t handle, uint32_t bytes_read) override;
  void Replaced(const std::string& name) override;

  void BetweenReads(uint64_t now_ms) override;
  std::string Play() override;
  std::string Stop() override;
  std::string PlayOrStop() override { return playing() ? Stop() : Play(); }
  std::string Keep() override;
  std::string Title() const override;
  uint64_t title_version() const override { return title_version_; }
  int64_t TitleDueInMs(uint64_t now_ms) const override {
    if (message_.empty()) return -1;
    return now_ms >= message_until_ms_ ? 0 : int64_t(message_until_ms_ - now_ms);
  }
  // The audio thread moves the player on: asked under its lock.
  bool playing() const override {
    host::AudioLock lock;
    return player_->playing();
  }
  double seconds_played() const override {
    host::AudioLock lock;
    return double(player_->frames_played()) / double(player_->rate());
  }
  void NoteOn(uint8_t key, uint8_t velocity) override {
    StartCapture();
    keys_->NoteOn(key, velocity);
  }
  void NoteOff(uint8_t key) override { keys_->NoteOff(key); }
  void Sustain(bool down) override { keys_->Sustain(down); }
  bool NoteKeysFree() const override { return keys_->EditorScreenUp(); }

  void KeepBeforeDrop();
  void KeepBeforeSignal();
  void AtProgramEnd();
  std::string song_name() const { return song_ ? song_->dos_name : ""; }
  host::AudioSource& mixer() { return *mixer_; }

 private:
  void Say(const std::string& message);
  void StopPlayer();
  void StartCapture();
  bool UnkeptEdits() const;
  int KeepInFolder(time_t now, long offset, char* path, size_t capacity);
  void RememberKept();

  std::string kept_directory_;
  std::unique_ptr<SongPlayer> player_;
  std::unique_ptr<SongMixer> mixer_;
  std::unique_ptr<KeyboardNotes> keys_;
  bool capturing_ = false;

  // The song in memory, and the files opened for reading not yet closed.
  std::unique_ptr<LoadedSong> song_;
  std::map<uint16_t, std::unique_ptr<LoadedSong>> reading_;
  // Off while song_ and the buffers below change: a signal then keeps nothing.
  std::atomic<bool> consistent_{false};
  // The records last given to the player, the ones last kept, scratch.
  std::vector<uint8_t> pushed_;
  std::vector<uint8_t> kept_;
  bool kept_any_ = false;
  std::vector<uint8_t> now_in_memory_;
  // Made when a song is loaded, so a signal handler allocates nothing.
  std::vector<uint8_t> image_;
  char stem_[kNameRoom] = {};
  char extension_[16] = {};
  char temporary_name_[64] = {};
  long utc_offset_ = 0;
  uint64_t offset_at_ms_ = 0;

  bool edited_ = false;
  std::string message_;
  uint64_t message_until_ms_ = 0;
  uint64_t now_ms_ = 0;
  uint64_t title_version_ = 1;
};

Desk::Desk(const std::string& kept_directory)
    : kept_directory_(kept_directory), player_(std::make_unique<SongPlayer>(host::CurrentHost().AudioRate())) {
  mixer_ = std::make_unique<SongMixer>(fmdrv::InstalledDriver(), *player_);
  keys_ = std::make_unique<KeyboardNotes>(*player_);
  std::snprintf(temporary_name_, sizeof temporary_name_, ".klangformer-kept-%ld.tmp", long(::getpid()));
  utc_offset_ = LocalOffsetSeconds(std::time(nullptr));
}

void Desk::Say(const std::string& message) {
  message_ = message;
  message_until_ms_ = now_ms_ + kTitleMessageMs;
  ++title_version_;
}

void Desk::StopPlayer() {
  host::AudioLock lock;
  player_->Stop();
}

void Desk::OpenedForReading(uint16_t handle, const std::string& name, const std::string& host_path, int descriptor) {
  // Only songs are opened for reading: this one is about to take the
  // place of the one in memory, whose edits are kept first.
  if (song_) {
    KeepBeforeDrop();
    StopPlayer();
    consistent_ = false;
    keys_->FollowSong(nullptr);
    song_.reset();
    edited_ = false;
    ++title_version_;
  }
  auto read = std::make_unique<LoadedSong>();
  read->dos_name = name;
  read->host_path = host_path;
  // The file as it is now, read beside the program's reads (which pread
  // does not move). A file larger than any song is not followed.
  std::vector<uint8_t>& bytes = read->file;
  constexpr size_t kBlock = 65536;
  for (size_t at = 0;;) {
    bytes.resize(at + kBlock);
    const ssize_t count = ::pread(descriptor, bytes.data() + at, kBlock, off_t(at));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      bytes.resize(at);
      break;
    }
    at += size_t(count);
    if (at > kMostSongBytes) return;
  }
  reading_[handle] = std::move(read);
}

void Desk::ClosedAfterReading(uint16_t handle, uint32_t bytes_read) {
  auto found = reading_.find(handle);
  if (found == reading_.end()) return;
  std::unique_ptr<LoadedSong> read = std::move(found->second);
  reading_.erase(found);
  if (bytes_read == 0 || bytes_read > read->file.size()) return;
  // The memory block that now holds what was read is the program's song buffer.
  for (uint16_t segment : dos::SegmentsInUse()) {
    const uint32_t linear = machine::LinearAddress(segment, 0);
    bool same = linear + bytes_read <= machine::kMemorySize;
    for (uint32_t i = 0; same && i < bytes_read; ++i) same = machine::ReadByte(linear + i) == read->file[i];
    if (!same) continue;
    consistent_ = false;
    read->buffer_linear = linear;
    read->loaded = bytes_read;
    song_ = std::move(read);
    keys_->FollowSong(song_.get());
    pushed_ = InstrumentsInMemory(*song_);
    kept_.clear();
    kept_any_ = false;
    image_.assign(song_->file.size(), 0);
    const std::string base = BaseName(song_->host_path);
    const size_t dot = base.rfind('.');
    const std::string stem = base.substr(0, dot == std::string::npos || dot == 0 ? base.size() : dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? ".CMF" : base.substr(dot);
    std::snprintf(stem_, sizeof stem_, "%.200s", stem.c_str());
    std::snprintf(extension_, sizeof extension_, "%.8s", extension.c_str());
    edited_ = false;
    ++title_version_;
    consistent_ = true;
    return;
  }
}

void Desk::Replaced(const std::string& name) { Say("saved " + name); }

void Desk::BetweenReads(uint64_t now_ms) {
  now_ms_ = now_ms;
  if (!message_.empty() && now_ms >= message_until_ms_) {
    message_.clear();
    ++title_version_;
  }
  if (now_ms - offset_at_ms_ >= kOffsetRefreshMs || offset_at_ms_ == 0) {
    offset_at_ms_ = now_ms == 0 ? 1 : now_ms;
    utc_offset_ = LocalOffsetSeconds(std::time(nullptr));
  }
  if (!song_) return;
  now_in_memory_.resize(InstrumentRange(*song_).size());
  CopyInstrumentsInMemory(*song_, now_in_memory_.data());
  if (now_in_memory_ == pushed_) return;
  {
    host::AudioLock lock;
    player_->TakeInstruments(InstrumentRange(*song_), now_in_memory_);
  }
  pushed_ = now_in_memory_;
  const bool edited = InstrumentsDifferFrom(*song_, song_->file.data() + InstrumentRange(*song_).begin);
  if (edited != edited_) {
    edited_ = edited;
    ++title_version_;
  }
}

std::string Desk::Play() {
  if (!song_) {
    Say("no song to play");
    return message_;
  }
  StartCapture();
  std::string refused;
  {
    host::AudioLock lock;
    refused = player_->Start(*song_);
  }
  keys_->StrikeAgain();
  pushed_ = InstrumentsInMemory(*song_);
  Say(refused.empty() ? "playing the song" : "not played: " + refused);
  return message_;
}

// The second player's register writes, the song's and the keyboard's,
// from the first of either on.
void Desk::StartCapture() {
  if (capturing_ || host::CaptureDirectory().empty()) return;
  capturing_ = true;
  player_->CaptureTo(host::CaptureDirectory() + "/song.opl.log");
}

std::string Desk::Stop() {
  StopPlayer();
  Say("song stopped");
  return message_;
}

bool Desk::UnkeptEdits() const {
  if (!song_) return false;
  const ByteRange range = InstrumentRange(*song_);
  if (!InstrumentsDifferFrom(*song_, song_->file.data() + range.begin)) return false;
  return !kept_any_ || kept_.size() != range.size() || InstrumentsDifferFrom(*song_, kept_.data());
}

void Desk::RememberKept() {
  kept_ = InstrumentsInMemory(*song_);
  kept_any_ = true;
}

std::string Desk::Keep() {
  if (!song_) {
    Say("no song to keep");
    return message_;
  }
  if (!InstrumentsDifferFrom(*song_, song_->file.data() + InstrumentRange(*song_).begin)) {
    Say("nothing to keep: no instrument edited");
    return message_;
  }
  const std::string directory = DirectoryOf(song_->host_path);
  std::vector<uint8_t> bytes(song_->file.size());
  ComposeEditedSong(*song_, bytes.data());
  // Another writer may take a free name between the look and the write:
  // the write never replaces, so the next name is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = FirstFreeBesideName(directory, song_->dos_name);
    if (name.empty()) {
      Say("not kept: no free name beside the song");
      return message_;
    }
    const int error = WriteNewFile(directory.c_str(), name.c_str(), temporary_name_, bytes.data(), bytes.size());
    if (error == EEXIST) continue;
    if (error != 0) {
      Say("not kept: " + ErrorText(error));
      return message_;
    }
    RememberKept();
    Say("kept as " + name);
    return message_;
  }
  Say("not kept: no free name beside the song");
  return message_;
}

// Composes the edited song and writes it into the kept folder under the
// song's name and the time. Allocates nothing: 0 with the path written,
// or the errno of what failed.
int Desk::KeepInFolder(time_t now, long offset, char* path, size_t capacity) {
  if (kept_directory_.empty()) return ENOENT;
  if (int error = MakeDirectories(kept_directory_.c_str()); error != 0) return error;
  ComposeEditedSong(*song_, image_.data());
  const CivilTime time = CivilTimeOf(now, offset);
  char name[kNameRoom + 64];
  for (int suffix = 0; suffix <= kMostKeptSuffix; ++suffix) {
    if (!FormatKeptName(name, sizeof name, stem_, extension_, time, suffix)) return ENAMETOOLONG;
    const int error = WriteNewFile(kept_directory_.c_str(), name, temporary_name_, image_.data(), image_.size());
    if (error == EEXIST) continue;
    if (error == 0 && !JoinPath(path, capacity, kept_directory_.c_str(), name)) path[0] = '\0';
    return error;
  }
  return EEXIST;
}

void Desk::KeepBeforeDrop() {
  if (!consistent_ || !UnkeptEdits()) return;
  char path[PATH_MAX + kNameRoom];
  const time_t now = std::time(nullptr);
  const int error = KeepInFolder(now, LocalOffsetSeconds(now), path, sizeof path);
  if (error == 0) {
    std::fprintf(stderr, "klangformer: the edited song %s was kept as %s\n", song_->dos_name.c_str(), path);
    RememberKept();
    Say("kept as " + BaseName(path));
  } else {
    std::fprintf(stderr, "klangformer: the edited song %s could not be kept in %s: %s\n", song_->dos_name.c_str(),
                 kept_directory_.c_str(), ErrorText(error).c_str());
  }
  std::fflush(stderr);
}

void Desk::KeepBeforeSignal() {
  if (!consistent_ || !UnkeptEdits()) return;
  char path[PATH_MAX + kNameRoom];
  const int error = KeepInFolder(std::time(nullptr), utc_offset_, path, sizeof path);
  const char* lines[] = {"klangformer: the edited song was kept as ", path, "\n"};
  const char* failed[] = {"klangformer: the edited song could not be kept in ", kept_directory_.c_str(), "\n"};
  for (const char* part : error == 0 ? lines : failed) {
    if (::write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  }
}

void Desk::AtProgramEnd() {
  KeepBeforeDrop();
  StopPlayer();
  host::AudioLock lock;
  player_->FinishCapture();
}

std::string Desk::Title() const {
  std::string title = "Klangformer";
  if (song_) title += " \u2014 " + BaseName(song_->host_path) + (edited_ ? " (edited)" : "");
  if (!message_.empty()) title += " \u2014 " + message_;
  return title;
}

// Written by EnableSongUnderEditor and DisableSongUnderEditor only. Never
// freed while a host may pull its mixer: Disable first takes it away.
Desk* desk = nullptr;

void AtProgramEnd() {
  if (desk) desk->AtProgramEnd();
}

}  // namespace

void EnableSongUnderEditor(const std::string& kept_directory) {
  DisableSongUnderEditor();
  desk = new Desk(kept_directory);
  dos::SetFileWatch(desk);
  host::SetSongControls(desk);
  host::CurrentHost().SetAudioSource(&desk->mixer());
  dos::AddExitHook(AtProgramEnd);
}

void DisableSongUnderEditor() {
  if (!desk) return;
  dos::SetFileWatch(nullptr);
  host::SetSongControls(nullptr);
  host::CurrentHost().SetAudioSource(fmdrv::InstalledDriver());
  delete desk;
  desk = nullptr;
}

bool SongUnderEditorEnabled() { return desk != nullptr; }

std::string SongName() { return desk ? desk->song_name() : ""; }
void KeepBeforeDrop() {
  if (desk) desk->KeepBeforeDrop();
}
void KeepBeforeSignal() {
  if (desk) desk->KeepBeforeSignal();
}

}  // namespace player
