// Reading a DBF table through DbfReader against the raw speed of reading its bytes.
//
// Writes a table of 1,000,000 records (five fields) into a temporary folder, then reads it
// all through DbfReader, every field decoded as a Value, and plainly: read() of the whole
// file and a pass over each record's bytes. Prints both times and their ratio; the goal is
// a ratio within 3. Speed is shown, never asserted.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/dbf_file.h"

namespace {

using quorvane::platform::Date;
using quorvane::platform::DbfFormat;
using quorvane::platform::DbfReader;
using quorvane::platform::DbfWriter;
using quorvane::platform::Decimal;
using quorvane::platform::FieldDef;
using quorvane::platform::Value;

constexpr uint32_t kRecords = 1'000'000;

FieldDef field(const char* name, char type, int width, int decimals = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    return f;
}

double seconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void writeTable(const std::filesystem::path& file) {
    DbfWriter writer(
        file,
        {field("ordernum", 'N', 10), field("custname", 'C', 30), field("odr_total", 'N', 12, 2),
         field("odr_date", 'D', 8), field("paid", 'L', 1)},
        DbfFormat::FoxPro, Date(2024, 3, 5));
    std::vector<Value> row(5);
    Date first(2020, 1, 1);
    for (uint32_t i = 0; i < kRecords; ++i) {
        row[0] = Value(int64_t{1000000} + i);
        row[1] = Value("Customer Number " + std::to_string(i % 100000));
        row[2] = Value(Decimal::fromRaw(static_cast<int64_t>(i % 50000) * 10'000 + 990'000));
        row[3] = Value(first.addDays(i % 1500));
        row[4] = Value(i % 3 == 0);
        writer.append(row);
    }
    writer.commit();
}

// The whole file with one read(), then every byte of every record touched once.
uint64_t plainRead(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + file.string());
    }
    std::string bytes(std::filesystem::file_size(file), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + file.string());
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                                   (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    size_t headerLength = u16(8);
    size_t recordLength = u16(10);
    uint64_t sum = 0;
    for (uint32_t r = 0; r < kRecords; ++r) {
        const char* rec = bytes.data() + headerLength + r * recordLength;
        for (size_t k = 0; k < recordLength; ++k) {
            sum += static_cast<unsigned char>(rec[k]);
        }
        benchmark::DoNotOptimize(sum);
    }
    return sum;
}

uint64_t readerRead(const std::filesystem::path& file) {
    DbfReader reader(file);
    uint64_t seen = 0;
    while (reader.next()) {
        for (const Value& v : reader.values()) {
            benchmark::DoNotOptimize(&v);
        }
        seen += static_cast<uint64_t>(reader.value(size_t{0}).integer());
    }
    return seen;
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dbf-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("dbf_bench: temporary folder");
        return 1;
    }
    std::filesystem::path dir = pattern;
    std::filesystem::path file = dir / "bench.dbf";
    int status = 0;
    try {
        double write = seconds([&] { writeTable(file); });
        double plain = 1e9;
        double decoded = 1e9;
        // Two rounds each, the best kept, so both read from a warm page cache.
        for (int round = 0; round < 2; ++round) {
            plain = std::min(plain, seconds([&] { benchmark::DoNotOptimize(plainRead(file)); }));
            decoded =
                std::min(decoded, seconds([&] { benchmark::DoNotOptimize(readerRead(file)); }));
        }
        auto size = static_cast<double>(std::filesystem::file_size(file));
        std::printf("dbf_bench: %u records, %.1f MB\n", kRecords, size / 1e6);
        std::printf("  write through DbfWriter        %8.3f s\n", write);
        std::printf("  plain read (read() + bytes)    %8.3f s\n", plain);
        std::printf("  DbfReader (every field)        %8.3f s\n", decoded);
        std::printf("  ratio DbfReader / plain        %8.2f   (goal: within 3)\n", decoded / plain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dbf_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
