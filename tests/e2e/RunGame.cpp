/*
 * Forks and execs the game with its stderr on a pipe, then polls until the child exits or the time
 * limit kills it. Polling alternates between draining the pipe and checking the child, so a
 * talkative game cannot stall on a full pipe. Temporary folders are listed in one mutex-guarded
 * static whose destructor deletes them at program exit.
 */
#include "RunGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

GameRun RunGame(const std::vector<std::string>& args, double timeoutSec) {
    GameRun r;
    int pipefd[2];
    if (pipe(pipefd) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> argv;
        std::string bin = PD_GAME_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only if execv fails. _exit skips static destructors, which would otherwise
        // delete the parent's temporary folders from the child.
        _exit(127);
    }
    close(pipefd[1]);
    // Without this, read would block while the game is silent and the time limit would not be
    // checked.
    fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    char buf[4096];
    for (;;) {
        ssize_t n;
        while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<size_t>(n));
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > timeoutSec) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.err += "\n(timed out)";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what the game wrote between the last read and its exit.
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    // A signal death maps to 128 plus its number, so a timed-out run's SIGKILL (9) gives 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

namespace {
// Each test program removes the folders it made when it ends, so runs do not pile up in /tmp;
// PD_KEEP_TEMP=1 keeps them to look at after a failure.
struct TempDirs {
    std::mutex m;
    std::vector<std::string> dirs;
    ~TempDirs() {
        const char* keep = std::getenv("PD_KEEP_TEMP");
        if (keep && *keep && std::string(keep) != "0") return;
        for (const auto& d : dirs) {
            std::error_code ec;
            // Restores the owner's rights first, since a folder without them cannot be emptied;
            // the error codes keep the destructor from throwing.
            std::filesystem::permissions(d, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(d, ec);
        }
    }
};
TempDirs& Made() {
    static TempDirs t;
    return t;
}
}  // namespace

std::string MakeTempDir() {
    char tmpl[] = "/tmp/pd_e2e_XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) return "/tmp";
    std::lock_guard<std::mutex> lock(Made().m);
    Made().dirs.emplace_back(d);
    return d;
}
