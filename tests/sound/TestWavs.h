#pragma once
// WAV files for the sound tests, free of any toolkit so that the tests of
// the player and of the file reading run on every desktop: byte strings,
// written into a folder of the test's own. Paths are UTF-8, as the player
// takes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace testfiles {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v & 0xff);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    put16(bytes, at, static_cast<std::uint16_t>(v & 0xffff));
    put16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// 16-bit mono samples at 44.1 kHz: a tone whose pitch tells one file from another.
inline std::string tone(double seconds, double hz) {
    const auto count = static_cast<std::size_t>(seconds * 44100);
    std::string pcm(count * 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 44100));
        put16(pcm, 2 * i, static_cast<std::uint16_t>(v));
    }
    return pcm;
}

// A plain PCM WAV; dataBytes, when given, is what the header claims.
inline std::string wavOf(const std::string& pcm, long long dataBytes = -1) {
    if (dataBytes < 0) dataBytes = static_cast<long long>(pcm.size());
    std::string h(44, '\0');
    h.replace(0, 4, "RIFF");
    put32(h, 4, static_cast<std::uint32_t>(36 + dataBytes));
    h.replace(8, 8, "WAVEfmt ");
    put32(h, 16, 16);
    put16(h, 20, 1);
    put16(h, 22, 1);
    put32(h, 24, 44100);
    put32(h, 28, 88200);
    put16(h, 32, 2);
    put16(h, 34, 16);
    h.replace(36, 4, "data");
    put32(h, 40, static_cast<std::uint32_t>(dataBytes));
    return h + pcm;
}

// A path from its UTF-8 spelling, and back.
inline std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

inline bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(pathOf(path), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return f.good();
}

// The whole of a file; empty when there is none.
inline std::string readFile(const std::string& path) {
    std::ifstream f(pathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A folder of the test's own, removed with all it holds.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = base / ("quintavo-test-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    ~TempDir() { remove(); }
    // Removes it now, with all it holds.
    void remove() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
        path_.clear();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return utf8Of(path_); }
    std::string file(std::string_view name) const { return utf8Of(path_ / pathOf(std::string(name))); }

private:
    std::filesystem::path path_;
};

}  // namespace testfiles
