/*
 * Runs the game as a child process for the tests and lists folders so that they can be compared.
 * RunGame forks, sets up the child's streams, folder, limits and account, and collects its pipes
 * until both close or time runs out, then reaps it and turns the wait status into a GameRun.
 * Listing produces a sorted text of a folder tree that two calls can compare with ==.
 */
#include "tests/app/GameRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace app::test {
namespace {

// The exit status a child uses when it could not start the game: nothing the game returns.
constexpr int kNotStarted = 126;

}  // namespace

GameRun RunGame(const GameLaunch& launch, const GameWatch& watch) {
    // The argument and environment arrays are built before the fork, since allocating memory in
    // the child is not async-signal-safe. The pointers refer into these strings, so neither vector
    // may change once they are taken.
    std::vector<std::string> argv{DINO_SHOOTER_BINARY};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& a : argv) {
        argvPointers.push_back(a.data());
    }
    argvPointers.push_back(nullptr);
    std::vector<std::string> env = launch.environment;
    std::vector<char*> envPointers;
    for (std::string& e : env) {
        envPointers.push_back(e.data());
    }
    envPointers.push_back(nullptr);

    int errors[2];
    int output[2];
    if (pipe(errors) != 0) {
        return GameRun{-1, 0, false, false, "no pipe", ""};
    }
    if (pipe(output) != 0) {
        close(errors[0]);
        close(errors[1]);
        return GameRun{-1, 0, false, false, "no pipe", ""};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        close(errors[0]);
        close(output[0]);
        const int nothing = open("/dev/null", O_WRONLY);
        if (nothing < 0 || dup2(errors[1], STDERR_FILENO) < 0 ||
            dup2(watch.keepOutput ? output[1] : nothing, STDOUT_FILENO) < 0 ||
            chdir(launch.workingDirectory.c_str()) != 0) {
            _exit(kNotStarted);
        }
        // Soft and hard limit are the same, so an unprivileged game cannot raise it again. Pipes
        // are not subject to it.
        if (launch.fileSizeLimit) {
            const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(kNotStarted);
            }
        }
        // The groups go first and the user last: after setuid the process would no longer have the
        // right to change its groups.
        if (launch.user && (setgroups(0, nullptr) != 0 || setgid(*launch.user) != 0 ||
                            setuid(*launch.user) != 0)) {
            _exit(kNotStarted);
        }
        execve(argv[0].c_str(), argvPointers.data(), envPointers.data());
        // Reached only when execve failed. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(kNotStarted);
    }
    // The parent must drop its write ends, or read would never report the end of the pipes and the
    // loop would last until the timeout.
    close(errors[1]);
    close(output[1]);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + watch.timeout;
    pollfd pipes[2] = {{errors[0], POLLIN, 0}, {output[0], POLLIN, 0}};
    std::string* into[2] = {&run.errors, &run.output};
    int openPipes = 2;
    // Both pipes are drained together; waiting on one alone could leave the game blocked on the
    // other once that is full.
    while (openPipes > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            run.timedOut = true;
            break;
        }
        if (poll(pipes, 2, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 &&
            errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(pipes[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll ignores a negative descriptor, so the entry keeps its place and index i
                // still matches its string in `into`.
                pipes[i].fd = -1;
                --openPipes;
            }
        }
    }
    close(errors[0]);
    close(output[0]);
    int status = 0;
    // Also needed after the kill above, to leave no zombie. Such a run ends with timedOut set,
    // signal SIGKILL and status still -1.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
        run.started = run.status != kNotStarted;
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

std::string Listing(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code error;
    // Directory order is unspecified, hence the sort below. symlink_status does not follow links,
    // so a link is listed as itself. A root that cannot be opened gives an empty listing, not an
    // exception.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        std::string line = it->path().lexically_relative(root).string();
        if (fs::is_regular_file(status)) {
            line += " file " + std::to_string(it->file_size(error));
        } else if (fs::is_directory(status)) {
            line += " folder";
        } else if (fs::is_symlink(status)) {
            line += " link";
        } else {
            line += " other";
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines) {
        listing += line + "\n";
    }
    return listing;
}

}  // namespace app::test
