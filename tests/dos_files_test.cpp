// The DOS file services over host files: names, access modes, error codes,
// handles and the byte-wise reads and writes.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/boot.h"
#include "platform/machine/dos.h"
#include "tests/dos_scratch_directory.h"
#include "tests/fifo_release.h"

namespace {

class DosFiles : public DosScratchDirectory {
 protected:
  void SetUp() override {
    DosScratchDirectory::SetUp();
    WriteHostFile("song.cmf", "abcdef");
    WriteHostFile("locked.cmf", "xyz");
    MakeReadOnly("locked.cmf");
    std::filesystem::create_directory("sub");
    WriteHostFile("sub/Inner.Cmf", "inner");
    WriteHostFile("ABCDEFGH.C", "eight");
    WriteHostFile("verylongname.cmf", "long");
  }

  // Everything a handle gives until the end of the file.
  static std::string ReadAll(uint16_t handle) {
    std::string content;
    uint8_t value;
    uint16_t bytes_read;
    while (dos::ReadFileByte(handle, value, bytes_read) == dos::kNoError && bytes_read == 1) content += char(value);
    return content;
  }
};

struct OpenCase {
  const char* name;
  dos::AccessMode mode;
  uint16_t expected;
};

TEST_F(DosFiles, OpenGivesTheDosErrorCodes) {
  const OpenCase cases[] = {
      {"song.cmf", dos::kReadWrite, dos::kNoError},
      {"missing.cmf", dos::kReadWrite, dos::kFileNotFound},
      {"nodir\\song.cmf", dos::kReadOnly, dos::kPathNotFound},
      {"song.cmf/inner.cmf", dos::kReadOnly, dos::kPathNotFound},  // a file as a directory
      {"locked.cmf", dos::kReadWrite, dos::kAccessDenied},
      {"locked.cmf", dos::kWriteOnly, dos::kAccessDenied},
      {"locked.cmf", dos::kReadOnly, dos::kNoError},
      {"sub", dos::kReadOnly, dos::kAccessDenied},
      {"a*.cmf", dos::kReadOnly, dos::kFileNotFound},
      {"", dos::kReadOnly, dos::kFileNotFound},
      // Only 8.3 names are visible: the long one is cut to verylong.cmf.
      {"verylongname.cmf", dos::kReadOnly, dos::kFileNotFound},
  };
  for (const OpenCase& c : cases) {
    uint16_t handle = 0;
    uint16_t error = dos::OpenFile(c.name, c.mode, handle);
    EXPECT_EQ(error, c.expected) << "\"" << c.name << "\" mode " << int(c.mode);
    if (error == dos::kNoError) {
      EXPECT_EQ(dos::CloseFile(handle), dos::kNoError);
    }
  }
}

TEST_F(DosFiles, NamesAreMatchedLikeDos) {
  struct NameCase {
    const char* dos_name;
    const char* content;
  } cases[] = {
      {"SONG.CMF", "abcdef"},       // case does not matter
      {"sub\\inner.cmf", "inner"},  // either separator
      {"SUB/INNER.CMF", "inner"},  {"./sub/../song.cmf", "abcdef"},
      {"abcdefghij.c", "eight"},  // cut to 8.3 before matching
      {"song.cmfx", "abcdef"},
  };
  for (const NameCase& c : cases) {
    uint16_t handle = 0;
    ASSERT_EQ(dos::OpenFile(c.dos_name, dos::kReadOnly, handle), dos::kNoError) << c.dos_name;
    EXPECT_EQ(ReadAll(handle), c.content) << c.dos_name;
    dos::CloseFile(handle);
  }
}

TEST_F(DosFiles, CreateGivesTheDosErrorCodes) {
  const std::pair<const char*, uint16_t> cases[] = {
      {"locked.cmf", dos::kAccessDenied}, {"sub", dos::kAccessDenied},  {"nodir/new.sbi", dos::kPathNotFound},
      {"bad?.sbi", dos::kPathNotFound},   {"sub/", dos::kPathNotFound}, {"new.sbi", dos::kNoError},
  };
  for (const auto& [name, expected] : cases) {
    uint16_t handle = 0;
    uint16_t error = dos::CreateFile(name, handle);
    EXPECT_EQ(error, expected) << name;
    if (error == dos::kNoError) dos::CloseFile(handle);
  }
  EXPECT_EQ(ReadHostFile("locked.cmf"), "xyz");
}

TEST_F(DosFiles, CreateReplacesAnExistingFileAndKeepsTheGivenCase) {
  uint16_t handle = 0, bytes_written = 0;
  ASSERT_EQ(dos::CreateFile("SONG.CMF", handle), dos::kNoError);
  ASSERT_EQ(dos::WriteFileByte(handle, 'Q', bytes_written), dos::kNoError);
  EXPECT_EQ(bytes_written, 1);
  ASSERT_EQ(dos::CloseFile(handle), dos::kNoError);
  EXPECT_EQ(ReadHostFile("song.cmf"), "Q");
  EXPECT_FALSE(std::filesystem::exists("SONG.CMF") && !std::filesystem::equivalent("SONG.CMF", "song.cmf"));

  ASSERT_EQ(dos::CreateFile("abc.sbi", handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists("abc.sbi"));
  ASSERT_EQ(dos::CreateFile("sub\\longername.sbix", handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists("sub/longerna.sbi"));
}

TEST_F(DosFiles, ReadsEndWithNoBytesAndWritesLandWhereReadingStopped) {
  uint16_t handle = 0, count = 0;
  uint8_t value = 0;
  ASSERT_EQ(dos::OpenFile("song.cmf", dos::kReadWrite, handle), dos::kNoError);
  ASSERT_EQ(dos::ReadFileByte(handle, value, count), dos::kNoError);
  ASSERT_EQ(dos::ReadFileByte(handle, value, count), dos::kNoError);
  EXPECT_EQ(value, 'b');
  ASSERT_EQ(dos::WriteFileByte(handle, 'X', count), dos::kNoError);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadAll(handle), "def");
  for (int i = 0; i < 2; ++i) {
    value = 0x55;
    EXPECT_EQ(dos::ReadFileByte(handle, value, count), dos::kNoError);
    EXPECT_EQ(count, 0);
  }
  ASSERT_EQ(dos::CloseFile(handle), dos::kNoError);
  EXPECT_EQ(ReadHostFile("song.cmf"), "abXdef");
}

TEST_F(DosFiles, HandlesFollowTheirAccessModeAndLife) {
  uint16_t reader = 0, writer = 0, count = 0;
  uint8_t value = 0;
  ASSERT_EQ(dos::OpenFile("song.cmf", dos::kReadOnly, reader), dos::kNoError);
  ASSERT_EQ(dos::OpenFile("song.cmf", dos::kWriteOnly, writer), dos::kNoError);
  EXPECT_GE(reader, 5);
  EXPECT_EQ(dos::WriteFileByte(reader, 'z', count), dos::kAccessDenied);
  EXPECT_EQ(dos::ReadFileByte(writer, value, count), dos::kAccessDenied);
  EXPECT_EQ(dos::CloseFile(reader), dos::kNoError);
  EXPECT_EQ(dos::CloseFile(reader), dos::kInvalidHandle);
  EXPECT_EQ(dos::ReadFileByte(reader, value, count), dos::kInvalidHandle);
  for (uint16_t never_opened : {uint16_t(19), uint16_t(20), uint16_t(0xFFFF)}) {
    EXPECT_EQ(dos::ReadFileByte(never_opened, value, count), dos::kInvalidHandle) << never_opened;
    EXPECT_EQ(dos::WriteFileByte(never_opened, 0, count), dos::kInvalidHandle) << never_opened;
    EXPECT_EQ(dos::CloseFile(never_opened), dos::kInvalidHandle) << never_opened;
  }
  dos::CloseFile(writer);
}

TEST_F(DosFiles, FifteenFilesAtOnceAndNoMore) {
  std::vector<uint16_t> handles;
  for (int i = 0; i < 15; ++i) {
    uint16_t handle = 0;
    ASSERT_EQ(dos::OpenFile("song.cmf", dos::kReadOnly, handle), dos::kNoError) << "file " << i + 1;
    handles.push_back(handle);
  }
  uint16_t handle = 0;
  EXPECT_EQ(dos::OpenFile("song.cmf", dos::kReadOnly, handle), dos::kTooManyOpenFiles);
  EXPECT_EQ(dos::CreateFile("new.sbi", handle), dos::kTooManyOpenFiles);
  dos::CloseFile(handles[3]);
  ASSERT_EQ(dos::OpenFile("song.cmf", dos::kReadOnly, handle), dos::kNoError);
  EXPECT_EQ(handle, handles[3]);  // the lowest free handle is reused
  dos::CloseAllFiles();
  for (uint16_t h : handles) EXPECT_EQ(dos::CloseFile(h), dos::kInvalidHandle);
}

TEST_F(DosFiles, AFullDiskStoresNothingAndSaysSo) {
  // A file size limit stands in for the full disk: writes past it fail as
  // a full disk's do (EFBIG, with the signal ignored).
  WriteHostFile("full.sbi", "");
  struct rlimit previous;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  void (*previous_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = previous;
  limit.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  uint16_t handle = 0, bytes_written = 1;
  const uint16_t opened = dos::OpenFile("full.sbi", dos::kWriteOnly, handle);
  const uint16_t written = dos::WriteFileByte(handle, 'a', bytes_written);
  dos::CloseFile(handle);
  uint16_t created_bytes = 1;
  const uint16_t created = dos::CreateFile("new.sbi", handle);
  const uint16_t created_written = dos::WriteFileByte(handle, 'a', created_bytes);
  dos::CloseFile(handle);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(opened, dos::kNoError);
  EXPECT_EQ(written, dos::kNoError);
  EXPECT_EQ(bytes_written, 0);
  EXPECT_EQ(created, dos::kNoError);
  EXPECT_EQ(created_written, dos::kNoError);
  EXPECT_EQ(created_bytes, 0);
  EXPECT_EQ(ReadHostFile("full.sbi"), "");
}

TEST_F(DosFiles, OnlyRegularFilesOpen) {
  // A named pipe must not hold the open (nobody writes to it); devices
  // reached through a name are no files either.
  FifoRelease pipe("pipe.cmf");
  std::filesystem::create_symlink("/dev/zero", "zero.cmf");
  std::filesystem::create_symlink("pipe.cmf", "link.cmf");
  for (const char* name : {"pipe.cmf", "PIPE.CMF", "zero.cmf", "link.cmf", "/dev/null", "/dev/full"}) {
    for (dos::AccessMode mode : {dos::kReadOnly, dos::kWriteOnly, dos::kReadWrite}) {
      uint16_t handle = 0;
      EXPECT_EQ(dos::OpenFile(name, mode, handle), dos::kAccessDenied) << name << " mode " << int(mode);
    }
    uint16_t handle = 0;
    EXPECT_EQ(dos::CreateFile(name, handle), dos::kAccessDenied) << name;
  }
  EXPECT_FALSE(pipe.released()) << "an open waited on the pipe";
  EXPECT_TRUE(std::filesystem::is_fifo("pipe.cmf"));
}

TEST_F(DosFiles, AttributesAsDosReportsThem) {
  struct Case {
    const char* name;
    uint16_t error;
    uint8_t attribute;
  } cases[] = {
      {"SONG.CMF", dos::kNoError, dos::kAttributeArchive},
      {"locked.cmf", dos::kNoError, dos::kAttributeArchive | dos::kAttributeReadOnly},
      {"SUB", dos::kNoError, dos::kAttributeDirectory},
      {"missing.cmf", dos::kFileNotFound, 0},
      {"nodir\\song.cmf", dos::kPathNotFound, 0},
      {"a*.cmf", dos::kPathNotFound, 0},  // a name DOS rejects
  };
  for (const auto& c : cases) {
    uint8_t attribute = 0xFF;
    EXPECT_EQ(dos::GetFileAttributes(c.name, attribute), c.error) << c.name;
    EXPECT_EQ(attribute, c.attribute) << c.name;
  }
}

TEST_F(DosFiles, ReplaceTakesTheStoredNameOfTheFileItReplaces) {
  WriteHostFile("NEW.TMP", "new");
  WriteHostFile("OLD.SBI", "old");
  EXPECT_EQ(dos::ReplaceFile("new.tmp", "old.sbi"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("OLD.SBI"), "new");
  EXPECT_FALSE(std::filesystem::exists("NEW.TMP"));
  EXPECT_FALSE(std::filesystem::exists("old.sbi")) << "no second file in another case";
  // Without a file of that name, the name as given.
  WriteHostFile("B.TMP", "b");
  EXPECT_EQ(dos::ReplaceFile("B.TMP", "fresh.sbi"), dos::kNoError);
  EXPECT_EQ(ReadHostFile("fresh.sbi"), "b");
  // Nothing moves onto a read-only file or a directory, nor from nowhere.
  WriteHostFile("C.TMP", "c");
  EXPECT_EQ(dos::ReplaceFile("C.TMP", "locked.cmf"), dos::kAccessDenied);
  EXPECT_EQ(ReadHostFile("locked.cmf"), "xyz");
  EXPECT_EQ(dos::ReplaceFile("C.TMP", "sub"), dos::kAccessDenied);
  EXPECT_EQ(dos::ReplaceFile("none.tmp", "OLD.SBI"), dos::kFileNotFound);
  EXPECT_EQ(ReadHostFile("C.TMP"), "c");
}

TEST_F(DosFiles, DeleteRemovesWritableFilesOnly) {
  EXPECT_EQ(dos::DeleteFile("SONG.CMF"), dos::kNoError);
  EXPECT_FALSE(std::filesystem::exists("song.cmf"));
  EXPECT_EQ(dos::DeleteFile("song.cmf"), dos::kFileNotFound);
  EXPECT_EQ(dos::DeleteFile("locked.cmf"), dos::kAccessDenied);
  EXPECT_EQ(dos::DeleteFile("sub"), dos::kAccessDenied);
  EXPECT_TRUE(std::filesystem::exists("locked.cmf"));
}

TEST_F(DosFiles, DiskFaultsMadeForTests) {
  uint16_t handle = 0, written = 0;
  dos::LimitDiskSpace(2);
  ASSERT_EQ(dos::CreateFile("full.bin", handle), dos::kNoError);
  for (char c : std::string("abc")) dos::WriteFileByte(handle, uint8_t(c), written);
  EXPECT_EQ(written, 0) << "the third byte finds the disk full";
  // A device is no disk (handle 4, the printer).
  uint16_t device_written = 0;
  dos::WriteFileByte(4, 'd', device_written);
  EXPECT_EQ(device_written, 1);
  dos::FailNextClose(dos::kWriteProtected);
  EXPECT_EQ(dos::CloseFile(handle), dos::kWriteProtected);
  EXPECT_EQ(dos::CloseFile(handle), dos::kInvalidHandle) << "the handle is released all the same";
  EXPECT_EQ(ReadHostFile("full.bin"), "ab");
  dos::LimitDiskSpace(-1);
  ASSERT_EQ(dos::OpenFile("full.bin", dos::kReadWrite, handle), dos::kNoError);
  EXPECT_EQ(dos::CloseFile(handle), dos::kNoError) << "only the next close failed";
}

}  // namespace

namespace {

TEST_F(DosFiles, CreateNewMakesOnlyWhatIsNotThere) {
  std::filesystem::create_symlink("sub/made-through-the-link", "DANGLING.TMP");
  std::filesystem::create_symlink("song.cmf", "TOSONG.TMP");
  const std::pair<const char*, uint16_t> cases[] = {
      {"SONG.CMF", dos::kFileExists},
      {"Song.Cmf", dos::kFileExists},
      {"locked.cmf", dos::kFileExists},
      {"sub", dos::kFileExists},
      {"dangling.tmp", dos::kFileExists},
      {"tosong.tmp", dos::kFileExists},
      {"nodir\\new.sbi", dos::kPathNotFound},
      {"bad?.sbi", dos::kPathNotFound},
      {"NEW.TMP", dos::kNoError},
      {"new.tmp", dos::kFileExists},  // made by the case before
  };
  for (const auto& [name, expected] : cases) {
    uint16_t handle = 0;
    uint16_t error = dos::CreateNewFile(name, handle);
    EXPECT_EQ(error, expected) << name;
    if (error == dos::kNoError) dos::CloseFile(handle);
  }
  EXPECT_EQ(ReadHostFile("song.cmf"), "abcdef");
  EXPECT_FALSE(std::filesystem::exists("sub/made-through-the-link"));
  EXPECT_TRUE(std::filesystem::is_regular_file("NEW.TMP"));
}

// A scratch file removed from outside and made again under its name is
// the one a replace then moves: the record of the first does not stand
// in for it.
TEST_F(DosFiles, AScratchFileMadeAgainIsTheOneReplaced) {
  uint16_t handle = 0;
  ASSERT_EQ(dos::CreateNewFile("AGAIN.$$$", handle), dos::kNoError);
  dos::CloseFile(handle);
  std::filesystem::remove("AGAIN.$$$");
  EXPECT_EQ(dos::ReplaceFile("AGAIN.$$$", "TARGET.SBI"), dos::kFileNotFound) << "the file made is gone";
  ASSERT_EQ(dos::CreateNewFile("AGAIN.$$$", handle), dos::kNoError);
  dos::CloseFile(handle);
  EXPECT_EQ(dos::ReplaceFile("AGAIN.$$$", "TARGET.SBI"), dos::kNoError);
  EXPECT_TRUE(std::filesystem::exists("TARGET.SBI"));
  EXPECT_FALSE(std::filesystem::exists("AGAIN.$$$"));
}

TEST_F(DosFiles, NothingIsWrittenThroughALink) {
  WriteHostFile("sub/target.sbi", "precious");
  std::filesystem::create_symlink("sub/target.sbi", "LINK.SBI");
  std::filesystem::create_symlink("sub/nothing.sbi", "NOWHERE.SBI");
  for (const char* name : {"LINK.SBI", "nowhere.sbi"}) {
    uint16_t handle = 0;
    EXPECT_EQ(dos::CreateFile(name, handle), dos::kAccessDenied) << name;
  }
  EXPECT_EQ(ReadHostFile("sub/target.sbi"), "precious");
  EXPECT_FALSE(std::filesystem::exists("sub/nothing.sbi"));
  // Reading through a link stays as it was.
  uint16_t handle = 0;
  ASSERT_EQ(dos::OpenFile("link.sbi", dos::kReadOnly, handle), dos::kNoError);
  EXPECT_EQ(ReadAll(handle), "precious");
  dos::CloseFile(handle);
  // A replace puts the file in the link's place.
  for (const char* target : {"LINK.SBI", "NOWHERE.SBI"}) {
    WriteHostFile("NEW.TMP", "new");
    EXPECT_EQ(dos::ReplaceFile("NEW.TMP", target), dos::kNoError) << target;
    EXPECT_FALSE(std::filesystem::is_symlink(target)) << target;
    EXPECT_EQ(ReadHostFile(target), "new") << target;
  }
  EXPECT_EQ(ReadHostFile("sub/target.sbi"), "precious");
  EXPECT_FALSE(std::filesystem::exists("sub/nothing.sbi"));
  // A link is not moved into a file's place either.
  WriteHostFile("OLD.SBI", "old");
  std::filesystem::create_symlink("sub/target.sbi", "LINK.TMP");
  EXPECT_EQ(dos::ReplaceFile("LINK.TMP", "OLD.SBI"), dos::kAccessDenied);
  EXPECT_EQ(ReadHostFile("OLD.SBI"), "old");
}

TEST_F(DosFiles, AReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)}) {
    SCOPED_TRACE(mode);
    WriteHostFile("OLD.SBI", "old");
    ::chmod("OLD.SBI", mode);
    WriteHostFile("NEW.TMP", "new");
    ::chmod("NEW.TMP", 0644);
    ASSERT_EQ(dos::ReplaceFile("new.tmp", "old.sbi"), dos::kNoError);
    struct stat status;
    ASSERT_EQ(::stat("OLD.SBI", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(ReadHostFile("OLD.SBI"), "new");
  }
}

// Run as root (as a package's maintainer scripts or a shared studio
// machine may), a replace gives the file back to its owner.
TEST_F(DosFiles, AReplacedFileKeepsItsOwnerWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  WriteHostFile("OLD.SBI", "old");
  ASSERT_EQ(::chown("OLD.SBI", 1000, 1000), 0);
  ::chmod("OLD.SBI", 02640);
  WriteHostFile("NEW.TMP", "new");
  ASSERT_EQ(dos::ReplaceFile("NEW.TMP", "OLD.SBI"), dos::kNoError);
  struct stat status;
  ASSERT_EQ(::stat("OLD.SBI", &status), 0);
  EXPECT_EQ(status.st_uid, 1000u);
  EXPECT_EQ(status.st_gid, 1000u);
  EXPECT_EQ(status.st_mode & 07777, 02640u) << "the set-group bit survives the change of owner";
  EXPECT_EQ(ReadHostFile("OLD.SBI"), "new");
  // A user who may not give files away: the files become that user's,
  // said once for the run.
  ::chmod(".", 0777);
  for (const char* name : {"A.SBI", "B.SBI"}) {
    WriteHostFile(name, "theirs");
    ASSERT_EQ(::chown(name, 1002, 1002), 0);
    ::chmod(name, 0666);
  }
  pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen("errors.txt", "w", stderr) || ::setgid(1001) != 0 || ::setuid(1001) != 0) ::_exit(120);
    for (const char* name : {"A.SBI", "B.SBI"}) {
      WriteHostFile("MINE.TMP", "mine");
      if (dos::ReplaceFile("MINE.TMP", name) != dos::kNoError) ::_exit(121);
    }
    std::fflush(stderr);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int child_status = 0;
  ::waitpid(child, &child_status, 0);
  ASSERT_TRUE(WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0) << child_status;
  for (const char* name : {"A.SBI", "B.SBI"}) {
    ASSERT_EQ(::stat(name, &status), 0);
    EXPECT_EQ(status.st_uid, 1001u) << name;
    EXPECT_EQ(ReadHostFile(name), "mine") << name;
  }
  EXPECT_EQ(
      ReadHostFile("errors.txt"),
      "klangformer machine: A.SBI replaced, but its owner 1002:1002 could not be kept (Operation not permitted)\n");
}

// Whether another process could take hold of the file at path now: a
// second open file of it, as another editor's, asks for the lock.
bool FreeToTake(const char* path) {
  int descriptor = ::open(path, O_RDONLY);
  if (descriptor < 0) return false;
  bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  ::close(descriptor);
  return free;
}

// A file made new is held from its create until it is in place, so that
// an editor clearing scratch files left by killed runs never takes
// another editor's; a delete refuses a file another program holds.
TEST_F(DosFiles, AFileMadeNewIsHeldUntilItIsInPlace) {
  uint16_t handle = 0;
  ASSERT_EQ(dos::CreateNewFile("MINE.$$$", handle), dos::kNoError);
  EXPECT_FALSE(FreeToTake("MINE.$$$"));
  dos::CloseFile(handle);
  EXPECT_FALSE(FreeToTake("MINE.$$$")) << "held after the close too, until the rename";
  ASSERT_EQ(dos::ReplaceFile("MINE.$$$", "TARGET.SBI"), dos::kNoError);
  EXPECT_TRUE(FreeToTake("TARGET.SBI"));
  // Another editor's file, held: the delete refuses it while it is held.
  WriteHostFile("THEIRS.$$$", "theirs");
  int theirs = ::open("THEIRS.$$$", O_RDONLY);
  ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
  EXPECT_EQ(dos::DeleteFile("THEIRS.$$$"), dos::kAccessDenied);
  EXPECT_EQ(ReadHostFile("THEIRS.$$$"), "theirs");
  ::close(theirs);
  EXPECT_EQ(dos::DeleteFile("THEIRS.$$$"), dos::kNoError);
  EXPECT_FALSE(std::filesystem::exists("THEIRS.$$$"));
}

TEST_F(DosFiles, ScratchFilesGoWhenTheRunIsCutShort) {
  uint16_t handle = 0;
  for (const char* name : {"ONE.TMP", "TWO.TMP", "THREE.TMP", "FOUR.TMP"}) {
    ASSERT_EQ(dos::CreateNewFile(name, handle), dos::kNoError) << name;
    dos::CloseFile(handle);
  }
  ASSERT_EQ(dos::ReplaceFile("one.tmp", "KEPT.SBI"), dos::kNoError);  // renamed into place: kept
  ASSERT_EQ(dos::DeleteFile("two.tmp"), dos::kNoError);
  WriteHostFile("TWO.TMP", "another's, made since");
  // Another writer's file in the place of one made: not the run's.
  std::filesystem::remove("THREE.TMP");
  WriteHostFile("THREE.TMP", "another's");
  // Nor is it moved or deleted for the one made.
  EXPECT_EQ(dos::ReplaceFile("three.tmp", "OTHER.SBI"), dos::kFileNotFound);
  EXPECT_EQ(dos::DeleteFile("three.tmp"), dos::kFileNotFound);
  dos::RemoveScratchFiles();
  EXPECT_TRUE(std::filesystem::exists("KEPT.SBI"));
  EXPECT_EQ(ReadHostFile("TWO.TMP"), "another's, made since");
  EXPECT_EQ(ReadHostFile("THREE.TMP"), "another's");
  EXPECT_FALSE(std::filesystem::exists("FOUR.TMP"));
}

TEST_F(DosFiles, ASignalRemovesTheScratchFilesBeforeTheRunEnds) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const struct {
    int signal_number;
    bool headless;
  } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGINT, true}, {SIGHUP, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    EXPECT_EXIT(
        {
          machine::TakeHostSignals(c.headless);
          uint16_t handle = 0;
          if (dos::CreateNewFile("KLNGF000.$$$", handle) == dos::kNoError) std::raise(c.signal_number);
          std::exit(1);
        },
        ::testing::KilledBySignal(c.signal_number), "");
    EXPECT_FALSE(std::filesystem::exists("KLNGF000.$$$"));
  }
}

}  // namespace
