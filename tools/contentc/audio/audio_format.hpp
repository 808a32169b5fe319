#pragma once
// The one sample rate every compiled sound uses, the parse/compile result type and the
// helper that builds its messages.

#include <expected>
#include <sstream>
#include <string>

namespace contentc::audio {

inline constexpr int sample_rate = 44100;

// Audio compile steps fail with a message meant for the person who wrote the source.
template <class T>
using Outcome = std::expected<T, std::string>;

// The parts written one after another, numbers in their shortest form: concat("line ", 3).
template <class... Parts>
std::string concat(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return std::move(text).str();
}

}  // namespace contentc::audio
