/*
 * Sends a mail by running the system's sendmail program with the message as its standard input,
 * and waits for it to end. findSendmail picks the program from the absolute PATH folders first,
 * then from the fixed ones. send counts as successful only when the program exits with status 0;
 * every other way out goes through fail, which records the reason for lastError and returns false.
 */
#include "highscore/send/MailTransport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kax {

namespace {

// Closes a descriptor at the end of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // Folders can pass the X_OK test as well, hence the check for a regular file.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes also ends the loop, which could otherwise spin without progress.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

SendmailSearch SendmailSearch::system() {
    const char* path = std::getenv("PATH");
    return {path != nullptr ? path : "", {"/usr/sbin", "/usr/lib"}};
}

std::string findSendmail(const SendmailSearch& search) {
    std::vector<std::string> folders;
    std::istringstream path(search.pathVariable);
    // Empty PATH entries would mean the working directory; a mail program is not looked for there.
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
    folders.insert(folders.end(), search.folders.begin(), search.folders.end());
    for (const std::string& folder : folders)
        if (isExecutableFile(folder + "/sendmail")) return folder + "/sendmail";
    return {};
}

bool SendmailTransport::fail(std::string reason) {
    lastError_ = std::move(reason);
    return false;
}

bool SendmailTransport::send(const std::string& message) {
    lastError_.clear();
    const std::string program = findSendmail(search_);
    if (program.empty()) return fail("no sendmail program on PATH or in the usual folders");

    // The message lies in an anonymous file that becomes the program's standard input: nothing
    // blocks on a pipe, and a program that stops reading early cannot hurt this process.
    FileDescriptor input(memfd_create("highscore-mail", MFD_CLOEXEC));
    if (input.get() < 0) return fail(std::string("memfd_create failed: ") + std::strerror(errno));
    // The child shares this descriptor's file offset. Without the seek back to 0 it would start
    // reading at the end and find an empty message.
    if (!writeAll(input.get(), message) || lseek(input.get(), 0, SEEK_SET) != 0)
        return fail(std::string("writing the message failed: ") + std::strerror(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry the close-on-exec flag, so the program keeps its
    // standard input while the original descriptor closes.
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    // With -t sendmail takes the recipients from the message's headers; with -i a line holding a
    // single dot does not end the message.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-t"), const_cast<char*>("-i"),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not used here.
    if (spawned != 0) return fail(program + " could not be started: " + std::strerror(spawned));

    int status = 0;
    // A signal can interrupt the wait, which then starts again; leaving early would keep the ended
    // child as a zombie.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return fail(std::string("waitpid failed: ") + std::strerror(errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFEXITED(status))
        return fail(program + " exited with status " + std::to_string(WEXITSTATUS(status)));
    // Without WUNTRACED waitpid does not report stopped children, so a child that did not exit was
    // ended by a signal.
    return fail(program + " ended by signal " + std::to_string(WTERMSIG(status)));
}

} // namespace kax
