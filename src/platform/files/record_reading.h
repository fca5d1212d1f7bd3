#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::platform {

/// Reads every record of an exchange file with one of the line readers (DelimitedReader,
/// FixedWidthReader): all of them, or none and the reader's error.
template <class Reader, class Record, class Format>
bool readAllRecords(const std::filesystem::path& file, const Format& format,
                    std::vector<Record>& records, std::string& error) {
    records.clear();
    Reader reader(file, format);
    if (!reader.open()) {
        error = reader.error();
        return false;
    }
    std::vector<Record> read;
    Record record;
    for (;;) {
        typename Reader::Result r = reader.next(record);
        if (r == Reader::Result::Error) {
            error = reader.error();
            return false;
        }
        if (r == Reader::Result::End) {
            break;
        }
        read.push_back(std::move(record));
    }
    records = std::move(read);
    return true;
}

/// As readAllRecords, throwing std::runtime_error with the reader's error.
template <class Reader, class Record, class Format>
std::vector<Record> readAllRecordsOrThrow(const std::filesystem::path& file, const Format& format) {
    std::vector<Record> records;
    std::string error;
    if (!readAllRecords<Reader>(file, format, records, error)) {
        throw std::runtime_error(error);
    }
    return records;
}

}  // namespace quorvane::platform
