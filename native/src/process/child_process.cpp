#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <thread>
#include <utility>

#include "../shell/text.hpp"

extern char** environ;

namespace zelvo::commands {

namespace {

// A write that took no byte has no system error of its own.
constexpr const char* kShortWrite = "Die Eingabe wurde nicht vollständig geschrieben.";

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

// Both ends close on exec, so a child started by another thread at the same
// moment never holds our ends open (a stray copy of the input's write end
// would keep our child from ever seeing the end of its input). Both lie
// above the standard streams, so putting the child's ends in place never
// overwrites one with another.
int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  Fd ends[2] = {Fd(fds[0]), Fd(fds[1])};
  for (Fd& end : ends) {
    if (end.get() < 3) {
      const int moved = ::fcntl(end.get(), F_DUPFD_CLOEXEC, 3);
      if (moved < 0) return errno;
      end = Fd(moved);
    }
  }
  pipe.read = std::move(ends[0]);
  pipe.write = std::move(ends[1]);
  return 0;
}

// Writing to a child that has closed its input raises SIGPIPE, which would
// end the whole host. Blocked on this thread the write fails with EPIPE
// instead; a signal our write left pending is taken before the mask is put
// back.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;
  ~SigpipeBlocked() {
    if (!was_pending_) {
      const timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool was_pending_ = false;
};

// A started child, reaped exactly once: by wait(), or else in the
// background when the run gives up on it early.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    try {
      std::thread([pid = pid_] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (...) {
      // No thread to spare: the child stays a zombie until the host ends.
    }
  }

  // 0, or the error of waiting.
  int wait(int& status) {
    pid_t ended;
    do {
      ended = ::waitpid(pid_, &status, 0);
    } while (ended < 0 && errno == EINTR);
    const int error = ended < 0 ? errno : 0;
    pid_ = 0;  // reaped, or nothing left that could be
    return error;
  }

 private:
  pid_t pid_;
};

// 0 and the child's id, or the error of starting it. The child is ended by
// the kernel (SIGKILL) when the thread that started it ends, and so when the
// host ends in whatever way: closed, signalled or killed. That thread waits
// for the child to its end, so nothing else ever triggers it.
int spawn(const std::filesystem::path& program, const std::vector<std::string>& args, int in, int out, int err,
          pid_t& pid) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(program.string());
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // The child tells why its exec failed through this pipe; a successful
  // exec closes it unwritten.
  Pipe report;
  if (const int error = make_pipe(report)) return error;
  const pid_t parent = ::getpid();
  sigset_t none;
  sigemptyset(&none);

  pid = ::fork();
  if (pid < 0) return errno;
  if (pid == 0) {
    // Only calls that are safe between fork and exec from here on.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The host ended before the request was made: end at once.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The window system's and the web view's descriptors are none of its
    // business; the report pipe closes on exec by itself.
    const int keep = report.write.get();
    ::close_range(STDERR_FILENO + 1, static_cast<unsigned>(keep) - 1, 0);
    ::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
    // No signal blocked and SIGPIPE at its default, whatever this thread
    // has blocked or the host ignores.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &dfl, nullptr);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program.c_str(), argv.data(), environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(keep, &error, sizeof error);
    ::_exit(127);
  }
  report.write.reset();
  int error = 0;
  ssize_t n;
  do {
    n = ::read(report.read.get(), &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = 0;
  return error;
}

}  // namespace

Result<ChildOutput, ChildFailure> run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            std::string_view input) {
  using Step = ChildFailure::Step;
  Pipe in, out, err;
  for (Pipe* pipe : {&in, &out, &err}) {
    if (const int error = make_pipe(*pipe)) return fail(ChildFailure{Step::start, shell::system_error_text(error)});
  }
  pid_t pid = 0;
  if (const int error = spawn(program, args, in.read.get(), out.write.get(), err.write.get(), pid))
    return fail(ChildFailure{Step::start, shell::system_error_text(error)});
  Child child(pid);
  SigpipeBlocked sigpipe;
  // Only the child's copies stay, so each stream ends when the child closes it.
  in.read.reset();
  out.write.reset();
  err.write.reset();
  // A full input pipe must never stall the draining of the other two.
  ::fcntl(in.write.get(), F_SETFL, ::fcntl(in.write.get(), F_GETFL) | O_NONBLOCK);

  ChildOutput result;
  std::size_t written = 0;
  if (input.empty()) in.write.reset();
  struct Stream {
    Fd* fd;
    std::string* into;
  };
  const std::array<Stream, 2> outputs{{{&out.read, &result.out}, {&err.read, &result.err}}};
  std::array<char, 64 * 1024> buffer;

  while (in.write.open() || out.read.open() || err.read.open()) {
    std::array<pollfd, 3> polled{};
    std::array<Stream, 3> owner{};  // the input collects into nothing
    nfds_t count = 0;
    if (in.write.open()) {
      polled[count] = {in.write.get(), POLLOUT, 0};
      owner[count++] = {&in.write, nullptr};
    }
    for (const auto& d : outputs) {
      if (!d.fd->open()) continue;
      polled[count] = {d.fd->get(), POLLIN, 0};
      owner[count++] = d;
    }
    if (::poll(polled.data(), count, -1) < 0) {
      if (errno == EINTR) continue;
      return fail(ChildFailure{Step::read, "poll: " + shell::system_error_text(errno)});
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      if (!owner[i].into) {
        const ssize_t n = ::write(in.write.get(), input.data() + written, input.size() - written);
        if (n < 0) {
          if (errno == EINTR || errno == EAGAIN) continue;
          return fail(ChildFailure{Step::write, shell::system_error_text(errno)});
        }
        if (n == 0) return fail(ChildFailure{Step::write, kShortWrite});
        written += static_cast<std::size_t>(n);
        // The end of the input: the child may now act on it.
        if (written == input.size()) in.write.reset();
        continue;
      }
      const ssize_t n = ::read(owner[i].fd->get(), buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return fail(ChildFailure{Step::read, "read: " + shell::system_error_text(errno)});
      }
      if (n == 0) {
        owner[i].fd->reset();
      } else {
        owner[i].into->append(buffer.data(), static_cast<std::size_t>(n));
      }
    }
  }

  int status = 0;
  if (const int error = child.wait(status)) return fail(ChildFailure{Step::wait, shell::system_error_text(error)});
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace zelvo::commands
