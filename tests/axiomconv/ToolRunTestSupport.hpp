#ifndef TESTS_AXIOMCONV_TOOLRUNTESTSUPPORT_HPP
#define TESTS_AXIOMCONV_TOOLRUNTESTSUPPORT_HPP

// Running a built tool in a folder of its own and looking at what it left:
// shared by the tests of the standalone command-line tools.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tool_test {

namespace fs = std::filesystem;

// A fresh folder under the temporary directory, removed with its content.
// Its name holds no '.': stepgen ends a result file's base name at the first
// ".p" of the whole input path, so a folder named "tooltest.pXXXXX" would
// give inputs inside it another result name than those in other folders.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tooltest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

inline int mode_bits(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Every path below `root`, relative to it, folders included.
inline std::set<std::string> paths_under(const std::string& root) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    paths.insert(fs::relative(entry.path(), root).string());
  }
  return paths;
}

// Every path below `root` with its content ("<folder>" for a folder).
inline std::map<std::string, std::string> contents_under(const std::string& root) {
  std::map<std::string, std::string> contents;
  for (const std::string& p : paths_under(root)) {
    contents[p] = fs::is_directory(root + "/" + p) ? "<folder>" : read_text(root + "/" + p);
  }
  return contents;
}

// An output folder "out" inside a fresh parent folder, so that anything a
// run writes beside its output folder shows.
class OutputFolder {
 public:
  OutputFolder() : out_(parent_ / "out") { fs::create_directory(out_); }

  const std::string& path() const { return out_; }
  std::string operator/(const std::string& relative) const { return out_ + "/" + relative; }

  // Every path under the parent, relative to the output folder ("../x" for
  // a path beside it).
  std::set<std::string> paths() const {
    std::set<std::string> paths;
    for (const std::string& p : paths_under(parent_.path())) {
      if (p != "out") {
        paths.insert(p.rfind("out/", 0) == 0 ? p.substr(4) : "../" + p);
      }
    }
    return paths;
  }

 private:
  TempDir parent_;
  std::string out_;
};

// Writes `content` as `path` in `out` and returns the name to give a tool
// for it: `path` itself, or with `linked` "other.p", a hard link to it (the
// same file under another name).
inline std::string write_input(const OutputFolder& out, const std::string& path, const std::string& content,
                               bool linked) {
  write_text(out / path, content);
  if (!linked) {
    return path;
  }
  fs::create_hard_link(out / path, out / "other.p");
  return "other.p";
}

// What is put in place of one of a run's files or folders so that making
// it fails: a folder, or a dangling link (a folder cannot be created there).
enum class Obstacle { Folder, DanglingLink };

inline void place_obstacle(Obstacle obstacle, const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  switch (obstacle) {
    case Obstacle::Folder:
      fs::create_directory(path);
      break;
    case Obstacle::DanglingLink:
      fs::create_symlink("nowhere", path);
      break;
  }
}

// A link left in place of one of a run's files, from earlier work.
enum class Link { Symbolic, Hard };

// Puts a link to `target` (a symbolic link holds it as it is given) as
// `path`, replacing what stood there.
inline void place_link(Link link, const std::string& target, const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  if (link == Link::Symbolic) {
    fs::create_symlink(target, path);
  } else {
    fs::create_hard_link(target, path);
  }
}

struct ToolRun {
  int status;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// How SIGXFSZ stands when a run's process starts: at its default action
// (a write past the file-size limit ends a process that does not ignore
// it), ignored, or blocked at its default action (the signal stays
// pending).
enum class FileSizeSignal { Default, Ignored, Blocked };

// What a run's process is started with beyond the usual: descriptors
// among 0, 1 and 2 closed before it starts, standard error a pipe whose
// reader has gone (SIGPIPE at its default action, which ends a process
// that does not ignore it), and a limit on the size of the files it writes
// with SIGXFSZ standing as `file_size_signal`.
struct ChildSetup {
  std::vector<int> closed;
  bool error_to_closed_pipe = false;
  long file_size_limit = -1;
  FileSizeSignal file_size_signal = FileSizeSignal::Default;
};

// A process started on `argv` (looked up in PATH) with `workdir` as
// working directory and an empty standard input; its outputs are captured
// outside `workdir`. `wait` collects it; a process not waited for is
// killed and collected when the object goes.
class StartedCommand {
 public:
  StartedCommand(const std::vector<std::string>& argv, const std::string& workdir, const ChildSetup& setup = {}) {
    const std::string out_path = capture_ / "out";
    const std::string err_path = capture_ / "err";
    pid_ = fork();
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || chdir(workdir.c_str()) != 0 || dup2(in, 0) < 0 ||
          dup2(out, 1) < 0 || dup2(err, 2) < 0) {
        _exit(126);
      }
      close(in);
      close(out);
      close(err);
      for (int fd : setup.closed) {
        close(fd);
      }
      if (setup.error_to_closed_pipe) {
        int ends[2];
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 2) < 0 || close(ends[1]) != 0 ||
            signal(SIGPIPE, SIG_DFL) == SIG_ERR || sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr) != 0) {
          _exit(126);
        }
      }
      if (setup.file_size_limit >= 0) {
        const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                           static_cast<rlim_t>(setup.file_size_limit)};
        signal(SIGXFSZ, setup.file_size_signal == FileSizeSignal::Ignored ? SIG_IGN : SIG_DFL);
        sigset_t xfsz;
        sigemptyset(&xfsz);
        sigaddset(&xfsz, SIGXFSZ);
        if (sigprocmask(setup.file_size_signal == FileSizeSignal::Blocked ? SIG_BLOCK : SIG_UNBLOCK, &xfsz,
                        nullptr) != 0 ||
            setrlimit(RLIMIT_FSIZE, &limit) != 0) {
          _exit(126);
        }
      }
      std::vector<char*> args;
      for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
      }
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~StartedCommand() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  StartedCommand(const StartedCommand&) = delete;
  StartedCommand& operator=(const StartedCommand&) = delete;

  pid_t pid() const { return pid_; }
  // Whether the process has not ended yet (it is not collected here).
  bool running() const {
    siginfo_t info{};
    return pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }

  ToolRun wait() {
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return ToolRun{status, read_text(capture_ / "out"), read_text(capture_ / "err")};
  }

 private:
  TempDir capture_;
  pid_t pid_ = -1;
};

// Runs `argv` as StartedCommand does and waits for it.
inline ToolRun run_command(const std::vector<std::string>& argv, const std::string& workdir,
                           const ChildSetup& setup = {}) {
  return StartedCommand(argv, workdir, setup).wait();
}

// A run on a fifo outside its folder, `command` giving its command line for
// the input's path: the run goes on as the test writes its input, so the
// test can hold it in the middle of its work.
class FifoRun {
 public:
  FifoRun(const std::function<std::vector<std::string>(const std::string&)>& command, const std::string& workdir)
      : fifo_(inputs_ / "a.p") {
    if (mkfifo(fifo_.c_str(), 0600) != 0) {
      throw std::runtime_error("mkfifo failed");
    }
    run_.emplace(command(fifo_), workdir);
    // Opening the writing end waits for the run to open its input.
    fd_ = open(fifo_.c_str(), O_WRONLY);
  }
  ~FifoRun() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FifoRun(const FifoRun&) = delete;
  FifoRun& operator=(const FifoRun&) = delete;

  bool write(const std::string& text) {
    return fd_ >= 0 && ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Ends the input and waits for the run.
  ToolRun end() {
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
    return run_->wait();
  }
  ToolRun kill() {
    ::kill(run_->pid(), SIGKILL);
    return end();
  }
  // Waits until the run has made `path`; false when it ends first, or when
  // the file does not come within minutes.
  bool wait_for(const std::string& path) const {
    for (int i = 0; i < 30000 && run_->running(); i++) {
      if (access(path.c_str(), F_OK) == 0) {
        return true;
      }
      usleep(10000);
    }
    return access(path.c_str(), F_OK) == 0;
  }

 private:
  TempDir inputs_;
  std::string fifo_;
  std::optional<StartedCommand> run_;
  int fd_ = -1;
};

// The command line of a built program of this build: a cross build runs it
// through its emulator.
inline std::vector<std::string> program_command(const std::string& program, const std::string& emulator,
                                                const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (!emulator.empty()) {
    argv.push_back(emulator);
  }
  argv.push_back(program);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

}  // namespace tool_test

#endif
