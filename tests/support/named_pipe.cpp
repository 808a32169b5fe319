#include "support/named_pipe.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace test_support {

namespace {

// Long enough that a reader that does not wait is done well before it.
constexpr auto grace = std::chrono::seconds(2);
constexpr auto retry = std::chrono::milliseconds(100);

}  // namespace

NamedPipe::NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_.parent_path());
    if (::mkfifo(path_.c_str(), 0644) != 0) {
        ADD_FAILURE() << "mkfifo " << path_ << ": " << std::strerror(errno);
    }
    releaser_ = std::thread([this] { release_blocked_readers(); });
}

NamedPipe::~NamedPipe() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    releaser_.join();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void NamedPipe::release_blocked_readers() {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, grace, [this] { return stopping_; })) return;
    do {
        // Both ends, opened without waiting: a reader blocked in its open wakes and then reads
        // the end of the file; a writer blocked in its open wakes and then fails to write.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
        if (reader >= 0) ::close(reader);
    } while (!stop_.wait_for(lock, retry, [this] { return stopping_; }));
}

}  // namespace test_support
