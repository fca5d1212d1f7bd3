/*
 * Small helpers for the month-club code: they turn stored values and numbers into the text that
 * fields and messages need, open tables that must exist, and fill or name the card columns.
 */
#include "clubs/month_club_support.h"

#include <stdexcept>

#include "core/work_selections.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::clubs {

std::string trimmed(const platform::Value& value) {
    return platform::alltrim(platform::textOf(value));
}

platform::Date dateOf(const platform::Value& value) {
    return value.isDate() ? value.date() : platform::Date();
}

std::string numbered10(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

// Digits are grouped first, then the sign is added, then the width is checked: -1234567 becomes
// "-1,234,567", which fits a width of 10.
std::string picture(int64_t number, size_t width) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    std::string grouped;
    for (size_t n = 0; n < digits.size(); ++n) {
        // A comma goes in where a multiple of three digits remains, but never before the first
        // digit.
        if (n > 0 && (digits.size() - n) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[n];
    }
    if (number < 0) {
        grouped = "-" + grouped;
    }
    if (grouped.size() > width) {
        // A number that does not fit shows as asterisks instead of losing digits.
        return std::string(width, '*');
    }
    return platform::padLeft(grouped, width);
}

platform::Table& requiredTable(core::Session& session, std::string_view name,
                               std::string_view tag) {
    platform::Table* table = core::dataSetTable(session, name, tag);
    if (table == nullptr) {
        throw std::runtime_error("The table " + std::string(name) + " could not be opened.");
    }
    // An empty tag sets natural order explicitly instead of relying on the order the table came
    // with.
    if (tag.empty()) {
        (void)table->setOrder("");
    }
    return *table;
}

void setCardWithMark(core::Session& session, platform::Record& row, std::string_view field,
                     const std::string& clearNumber, bool forced) {
    if (!payments::setCardColumns(session, row, field, clearNumber)) {
        return;
    }
    // Read back after setCardColumns has filled the row; an empty field gets no mark.
    const std::string masked = trimmed(row.get(field));
    if (forced && !masked.empty()) {
        row.set(field, platform::Value("F" + masked));
    }
}

std::vector<std::string> cardColumns(std::string_view field) {
    const std::string name(field);
    return {name, name + "_enc", name + "_hmac", name + "_first6", name + "_last4"};
}

}  // namespace quorvane::clubs
