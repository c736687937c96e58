/*
 * Runs a child process with pipes on its three standard streams and returns its exit status and
 * output. The environment is merged first, then the child is spawned, then a single poll loop
 * writes the input and reads both outputs until all pipes are closed, and only then is the child
 * reaped. A descriptor set to -1 means that pipe is finished, and the loop's condition rests on
 * this. Failures to set up, spawn or poll are thrown as runtime_error.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace pipeline::testing {

namespace {

// Reads errno, so nothing that might change it may run between the failed call and this one.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

std::vector<std::string> merged_environment(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Splits at the first '=', so A=b=c gives the key A and the value b=c. An entry without '=' is
    // dropped.
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [key, value] : overrides) all[key] = value;
  std::vector<std::string> list;
  for (const auto& [key, value] : all) list.push_back(key + "=" + value);
  return list;
}

}  // namespace

Outcome run_process(const std::vector<std::string>& argv, const std::string& input,
                    const std::map<std::string, std::string>& environment, Output output) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the pipe ends out of the child except for the copies dup2 makes on 0, 1
  // and 2. Otherwise the child would hold the write end of its own input and never see it end.
  check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0, "pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> env = merged_environment(environment);
  // These pointers borrow from env, which therefore has to stay alive until the spawn is done.
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // An ignored signal stays ignored across exec; this process ignores
  // SIGPIPE below, the child must not inherit that.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child's ends must be closed here too: while this process held a write end of out or err,
  // reading them would never reach the end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    // posix_spawnp returns its error number instead of setting errno, from which check takes its
    // text.
    errno = spawned;
    check(false, "spawn");
  }
  // Closed before the request goes out, so the child, which answers only
  // after reading the whole request, finds no reader.
  if (output == Output::Closed) {
    close(out[0]);
    out[0] = -1;
  }

  // Feed and drain at once, so that neither side can block the other.
  signal(SIGPIPE, SIG_IGN);
  Outcome outcome;
  std::size_t written = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  } else {
    // A blocking write of a large input could wait for a child that is itself waiting for its
    // output to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  while (in[1] >= 0 || out[0] >= 0 || err[0] >= 0) {
    // poll skips negative descriptors and leaves their revents at 0, so finished pipes can stay in
    // the array.
    pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      check(false, "poll");
    }
    // Any event counts, not just POLLOUT: when the child has closed its input, the write fails
    // with EPIPE and that ends the feeding.
    if (in[1] >= 0 && fds[0].revents) {
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();  // child stopped reading
      if (written == input.size()) {
        close(in[1]);
        in[1] = -1;
      }
    }
    int* readers[2] = {&out[0], &err[0]};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    for (int i = 0; i < 2; ++i) {
      // Slot 0 of fds is the input, so reader i belongs to slot i + 1.
      if (*readers[i] < 0 || !fds[i + 1].revents) continue;
      char buffer[65536];
      const ssize_t n = read(*readers[i], buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(*readers[i]);
        *readers[i] = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL, signal 9, reports 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

}  // namespace pipeline::testing
