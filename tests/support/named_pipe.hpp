#pragma once
// A real named pipe (mkfifo) in the file system, for tests of readers that must never wait on
// one. Should a reader or a writer block all the same (the fault such a test looks for), a
// helper thread opens both ends of the pipe after a grace period and closes them again: the
// wait ends with an empty read or a failed write, and the test fails instead of hanging.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace test_support {

class NamedPipe {
public:
    // Makes the pipe, with its folders; the test fails if it cannot.
    explicit NamedPipe(std::filesystem::path path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void release_blocked_readers();

    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread releaser_;
};

}  // namespace test_support
