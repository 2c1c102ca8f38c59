/*
 * Starts a program with its output and error streams sent to two files in a temporary folder,
 * waits for it to end, then reads both files back into the result. Since the streams go to files,
 * not pipes, a child that writes a lot cannot block on a full pipe while the parent waits. The
 * result keeps its defaults until the child is known to have ended, so a run that failed early
 * comes back with finished false and status -1. The call blocks without a time limit.
 */
#include "support/run_program.hpp"

#include "model/files.hpp"
#include "support/fakes.hpp"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo::test {

#if defined(_WIN32)
namespace {

std::wstring wide(const std::string& utf8) {
    return files::toPath(utf8).native();
}

// One argument as the C runtime splits a command line again: in quotes, a
// quote escaped, the backslashes before a quote or the end doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // For a\"b the one backslash before the quote becomes 2 * 1 + 1 = 3, then the quote;
        // before an ordinary character the count is written unchanged.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // An argument ending in one backslash gets two, or the closing quote would read as escaped.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

HANDLE inheritableFile(const std::string& path) {
    // TRUE marks the handle inheritable; the child gets it only because CreateProcessW is also
    // told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    const TempDir capture;
    const std::string outPath = capture.file("out");
    const std::string errPath = capture.file("err");
    ProgramRun run;
    std::wstring line;
    appendQuoted(line, wide(program));
    for (const std::string& argument : arguments) {
        line += L' ';
        appendQuoted(line, wide(argument));
    }
    const HANDLE out = inheritableFile(outPath);
    const HANDLE err = inheritableFile(errPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring programWide = wide(program);
    const std::wstring folderWide = wide(folder);
    // Under Wine a start now and then fails while its server is busy with
    // the other tests' processes: a few tries before the run counts as lost.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) {
            ::Sleep(200);
        }
        // CreateProcessW may write into the command line, hence the mutable line.data().
        started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                  ::CreateProcessW(programWide.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, folderWide.c_str(), &startup, &process);
    }
    if (out != INVALID_HANDLE_VALUE) {
        ::CloseHandle(out);
    }
    if (err != INVALID_HANDLE_VALUE) {
        ::CloseHandle(err);
    }
    if (!started) {
        return run;
    }
    DWORD status = 0;
    run.finished = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                   ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // A crash also counts as finished here; a code such as 0xC0000005 turns negative as an int.
    run.status = static_cast<int>(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}
#else
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    const TempDir capture;
    const std::string outPath = capture.file("out");
    const std::string errPath = capture.file("err");
    // Built before the fork, so the child need not allocate; the pointers borrow from the caller's
    // strings.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The files are opened before chdir, while their paths still resolve as in the parent.
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0) {
            // _exit skips the exit handlers and stream buffers copied from the parent.
            _exit(126);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A child killed by a signal fails WIFEXITED and returns the defaults, its output unread.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return run;
    }
    run.finished = true;
    run.status = WEXITSTATUS(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}
#endif

} // namespace tarvo::test
