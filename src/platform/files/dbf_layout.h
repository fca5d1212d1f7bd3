/*
 * Fixes the sizes and marker bytes of a DBF table and its memo file, and converts integers to and
 * from byte strings one byte at a time, so the result does not depend on the machine's byte order
 * or alignment. The decoding functions take a bare pointer and check no length: the caller must
 * have two, four or eight readable bytes behind it.
 */
#pragma once

// The byte layout shared by the DBF reader and writer: sizes, marks and little- and
// big-endian numbers. Internal to platform/files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::platform::dbf_layout {

constexpr size_t kFileHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr size_t kBacklinkSize = 263;  // Visual FoxPro's database back link, unused here
constexpr uint64_t kMemoHeaderSize = 512;
constexpr uint32_t kDbtBlockSize = 512;
constexpr uint32_t kFptBlockSize = 64;  // Visual FoxPro's default
constexpr uint32_t kFptTextMemo = 1;
constexpr int64_t kJulianDayOfDayZero = 1721425;  // Date day 1 (0001-01-01) is JDN 1721426
constexpr int64_t kLastDayNumber = 3652059;       // 9999-12-31
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr uint8_t kSystemField = 0x01;

inline uint16_t le16(const char* p) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended: FF 01
    // gives 0x01FF, which is 511.
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t le32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline uint64_t le64(const char* p) {
    return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

inline uint32_t be32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

inline uint16_t be16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

// Overwrites bytes in place, so the string must already reach at + bytes. With v = 392 and two
// bytes it stores 88 01; bits above the requested bytes are dropped.
inline void putLe(std::string& s, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline void appendLe(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline std::string bigEndian32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
    }
    return s;
}

inline std::string printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        // Replacement is one for one, so the text keeps its length and each odd byte stays visible
        // as a question mark.
        out += b >= 0x20 && b < 0x7F ? c : '?';
    }
    return out;
}

}  // namespace quorvane::platform::dbf_layout
