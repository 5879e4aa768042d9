// Runs the real program or a tool as its own process.

#include "tests/run_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string MakeTemporaryDirectory() {
  std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") + "/klangformer-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// Starts binary as RunBinary says; its output goes to the two paths.
pid_t Spawn(const std::string& binary, const std::vector<std::string>& arguments, const std::string& directory,
            const std::map<std::string, std::string>& environment, const std::string& out_path,
            const std::string& err_path) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<std::string> env_strings;
    for (const char* kept : {"PATH", "HOME"})
      if (const char* value = std::getenv(kept)) env_strings.push_back(std::string(kept) + "=" + value);
    for (const auto& [name, value] : environment) env_strings.push_back(name + "=" + value);
    std::vector<char*> env;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_strings{binary};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    execve(binary.c_str(), argv.data(), env.data());
    _exit(127);
  }
  return pid;
}

ProgramRun Collect(pid_t pid, const std::string& out_path, const std::string& err_path) {
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = ReadAll(out_path);
  run.errors = ReadAll(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return run;
}

std::map<std::string, std::string> HeadlessEnvironment(const std::string& directory,
                                                       std::map<std::string, std::string> environment,
                                                       const std::string& script) {
  environment.emplace("KLANGFORMER_HOST", "headless");
  // Edited songs the run would lose are kept inside its folder, never in
  // the user's own data folder.
  environment.emplace("XDG_DATA_HOME", directory + "/.data");
  if (!script.empty()) {
    std::string script_path = directory + "/.script";
    std::ofstream(script_path) << script;
    environment["KLANGFORMER_SCRIPT"] = script_path;
  }
  return environment;
}

}  // namespace

ProgramRun RunBinary(const std::string& binary, const std::vector<std::string>& arguments, const std::string& directory,
                     const std::map<std::string, std::string>& environment) {
  std::string out_path = directory + "/.stdout", err_path = directory + "/.stderr";
  return Collect(Spawn(binary, arguments, directory, environment, out_path, err_path), out_path, err_path);
}

ProgramRun RunKlangformerUntilSignal(const std::vector<std::string>& arguments, const std::string& directory,
                                     std::map<std::string, std::string> environment, const std::string& script,
                                     int signal_number, const std::string& ready_path) {
  std::string out_path = directory + "/.stdout", err_path = directory + "/.stderr";
  pid_t pid = Spawn(KLANGFORMER_BINARY, arguments, directory,
                    HeadlessEnvironment(directory, std::move(environment), script), out_path, err_path);
  // However busy the machine, the signal comes only once the run is there.
  for (int waited_ms = 0; access(ready_path.c_str(), F_OK) != 0 && waited_ms < 60000; waited_ms += 10) usleep(10000);
  kill(pid, signal_number);
  return Collect(pid, out_path, err_path);
}

ProgramRun RunKlangformer(const std::vector<std::string>& arguments, const std::string& directory,
                          std::map<std::string, std::string> environment, const std::string& script) {
  return RunBinary(KLANGFORMER_BINARY, arguments, directory,
                   HeadlessEnvironment(directory, std::move(environment), script));
}
