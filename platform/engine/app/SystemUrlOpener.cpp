/*
 * Opens an address by running a helper program, through the given launcher or else through
 * posix_spawnp. Open first collects the children that have ended, then starts the new one, so true
 * means that the program started, not that the page was shown. Spawned process ids stay in a list
 * until waitpid stops reporting them as running; what a launcher starts is not tracked.
 */
#include "platform/engine/app/SystemUrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <system_error>

#include "platform/engine/log/Log.h"

extern char** environ;

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program, Launcher launcher)
    : program_(std::move(program)), launcher_(std::move(launcher)) {}

SystemUrlOpener::~SystemUrlOpener() {
    // Children still running here are not waited for; they carry on after the opener is gone.
    ReapFinished();
}

bool SystemUrlOpener::Open(const std::string& address) {
    ReapFinished();
    const std::vector<std::string> arguments = {program_, address};
    return launcher_ ? launcher_(arguments) : Spawn(arguments);
}

bool SystemUrlOpener::Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers borrow the strings in arguments, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The opener reads nothing from the game's terminal, and lives in its own process group
    // so that stopping the game with Ctrl+C does not close the player's browser.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // A child inherits the signal mask, so an empty one keeps signals blocked in the calling
    // thread from staying blocked in the opener.
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    // The error number is the return value, not errno.
    const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Errorf("Could not start {}: {}", program_, std::system_category().message(error));
        return false;
    }
    children_.push_back(static_cast<int>(child));
    return true;
}

void SystemUrlOpener::ReapFinished() {
    std::erase_if(children_, [](int child) {
        int status = 0;
        // With WNOHANG, 0 means still running, so that id is kept.
        const pid_t result = waitpid(static_cast<pid_t>(child), &status, WNOHANG);
        return result != 0;  // finished (or not ours any more)
    });
}

}  // namespace engine
