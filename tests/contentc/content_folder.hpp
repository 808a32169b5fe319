#pragma once
// A scratch content folder and assets folder for the compiler's tests, under the system's
// temporary folder and removed with everything in it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace contentc_test {

// Five colours are enough to tell every helper's result apart.
inline constexpr std::string_view test_palette =
    "k 000000 outline\n"
    "w ffffff white\n"
    "b 0070ec blue\n"
    "p ff61b2 pink\n"
    "r ff000080 see-through red\n";

class ContentFolder {
public:
    ContentFolder() {
        static int count = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("contentc_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
        std::filesystem::create_directories(content());
        write("palette.txt", test_palette);
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path content() const { return root_ / "content"; }
    std::filesystem::path assets() const { return root_ / "assets"; }

    // Writes a file under content/, creating its folders.
    void write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = content() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::string read_asset(const std::string& relative) const { return read(assets() / relative); }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};

}  // namespace contentc_test
