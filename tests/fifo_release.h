// A named pipe that lets go of a reader stuck on it: should an open of the
// pipe block (the fault it stands for), after a few seconds a writer opens
// the other end and so frees it, and the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoRelease {
 public:
  explicit FifoRelease(std::string path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0666);
    watcher_ = std::thread([this] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!done_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // A non-blocking open for writing succeeds only while a reader waits.
      while (!done_) {
        int descriptor = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0) {
          released_ = true;
          ::close(descriptor);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~FifoRelease() {
    done_ = true;
    watcher_.join();
  }
  FifoRelease(const FifoRelease&) = delete;
  FifoRelease& operator=(const FifoRelease&) = delete;

  // True when something was stuck reading the pipe and had to be freed.
  bool released() const { return released_; }

 private:
  std::string path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> released_{false};
  std::thread watcher_;
};
