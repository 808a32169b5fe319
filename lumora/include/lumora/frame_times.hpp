#pragma once

#include <array>
#include <cstddef>

namespace lumora {

// The durations of the last frames, in seconds: fixed storage, so the per-frame
// removal and append never allocate.
class FrameTimes {
public:
    static constexpr std::size_t capacity = 64;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    double operator[](std::size_t i) const { return slots_[(head_ + i) % capacity]; }

    void pop_front() {
        if (count_ == 0) return;
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    // When full, the oldest entry makes room.
    void push_back(double seconds) {
        if (count_ == capacity) pop_front();
        slots_[(head_ + count_) % capacity] = seconds;
        ++count_;
    }
    // Frames per second over the held durations: 1 / their mean.
    double fps() const {
        double sum = 0.0;
        for (std::size_t i = 0; i < count_; ++i) sum += (*this)[i];
        return 1.0 / (sum / static_cast<double>(count_));
    }

private:
    std::array<double, capacity> slots_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace lumora
