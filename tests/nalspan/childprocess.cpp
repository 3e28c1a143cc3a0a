/*
 * Starts a program with fork and execv and gathers its exit code, standard output and error text
 * for a test. Both launchers share one helper, which builds the argument strings, forks, learns
 * through a pipe whether the exec worked, runs an optional step in the parent, then waits and
 * reads the capture files back. The short-pipe launcher uses that step to read the child's output
 * while the child still runs. The PATH search is separate, because execv takes a path and does no
 * searching.
 */
#include "childprocess.h"

#include "scratchfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace nalspan_test {

namespace {

// Runs the child with its standard output on `outFd` when it is given (>= 0), else captured in
// a file; `whileRunning` is called in the parent before the wait.
ChildRun Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::filesystem::path& workFolder, const std::filesystem::path& captureFolder,
             int outFd, const std::function<void()>& whileRunning) {
    ChildRun run;
    // Everything the child touches is prepared before fork.
    const std::string programPath = program.string();
    const std::string workPath = workFolder.string();
    // The capture names are fixed, so runs that overlap in time need different capture folders.
    const std::filesystem::path outPath = captureFolder / "child.out";
    const std::filesystem::path errPath = captureFolder / "child.err";
    const std::string outName = outPath.string();
    const std::string errName = errPath.string();
    std::vector<std::string> args;
    args.push_back(programPath);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop and stay
    // unchanged until the exec.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return run;
    }
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out =
            outFd >= 0 ? outFd : open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so relative capture paths start from the parent's
        // folder, but a relative program path starts from workFolder.
        if (in >= 0 && out >= 0 && err >= 0 && dup2(in, 0) >= 0 && dup2(out, 1) >= 0 &&
            dup2(err, 2) >= 0 && chdir(workPath.c_str()) == 0) {
            execv(programPath.c_str(), argv.data());
        }
        // Any failed step above ends here, not just execv; errno is saved before write can change
        // it.
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        // _exit skips the exit handlers and stdio buffers that fork copied from the test process.
        _exit(127);
    }
    // While the parent held this end, the read below would not see end of file after a successful
    // exec.
    close(report[1]);
    int childError = 0;
    ssize_t got;
    do {
        got = read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // This must precede waitpid: a child blocked on a full pipe would not exit until someone
    // reads.
    if (whileRunning) {
        whileRunning();
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.started = got == 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outFd < 0) {
        run.out = ReadText(outPath);
    }
    run.err = ReadText(errPath);
    std::error_code ignored;
    std::filesystem::remove(outPath, ignored);
    std::filesystem::remove(errPath, ignored);
    return run;
}

} // namespace

ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workFolder,
                  const std::filesystem::path& captureFolder) {
    return Run(program, arguments, workFolder, captureFolder, -1, {});
}

ChildRun RunChildIntoShortPipe(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& workFolder,
                               const std::filesystem::path& captureFolder, std::size_t keepBytes) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {};
    }
    std::string kept;
    // The child's copy of the write end is made by dup2 in the child, before exec.
    ChildRun run = Run(program, arguments, workFolder, captureFolder, pipeFds[1], [&] {
        // With the parent's write end closed, a child that ends before keepBytes gives end of file
        // here instead of a hang.
        close(pipeFds[1]);
        char buffer[4096];
        while (kept.size() < keepBytes) {
            const ssize_t n =
                read(pipeFds[0], buffer, std::min(sizeof buffer, keepBytes - kept.size()));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            kept.append(buffer, static_cast<std::size_t>(n));
        }
        // The child's copy of the read end closed at exec, so after this its further writes find
        // no reader.
        close(pipeFds[0]);
    });
    run.out = kept;
    return run;
}

std::filesystem::path FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    const std::string folders = path;
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(begin, end - begin);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            // Folders can pass the X_OK check too, hence the second test.
            if (access(candidate.c_str(), X_OK) == 0 &&
                std::filesystem::is_regular_file(candidate)) {
                return candidate;
            }
        }
        // For "/bin", end is 4 and begin becomes 5, past the size, which ends the loop.
        begin = end + 1;
    }
    return {};
}

} // namespace nalspan_test
