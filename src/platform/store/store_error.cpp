/*
 * Carries a store failure's code and source location beside the std::runtime_error message, and
 * shortens that location to function and bare file name.
 */
#include "platform/store/store_error.h"

#include <filesystem>

namespace quorvane::platform {

StoreError::StoreError(StoreErrorCode code, std::string message, std::source_location where)
    : std::runtime_error(std::move(message)), m_code(code), m_where(where) {}

std::string StoreError::procedure() const {
    return std::string(m_where.function_name()) + " (" +
           std::filesystem::path(m_where.file_name()).filename().string() + ")";
}

}  // namespace quorvane::platform
