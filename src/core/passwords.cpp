#include "core/passwords.h"

#include <optional>

#include "platform/store/value.h"

namespace quorvane::core {
namespace {

constexpr std::size_t kLoginIdWidth = 3;

/// The number of characters of a UTF-8 text, or nullopt when it is not valid UTF-8.
std::optional<std::size_t> utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
        i += length;
    }
    return count;
}

constexpr std::string_view kNoPrivilegeText =
    "You do not have sufficient privilege to enter this function.";

/// The code a group of one to three characters stands for, or nullopt when the group is
/// not a whole decimal number from 0 to 255 after its leading blanks.
std::optional<unsigned char> groupCode(std::string_view group) {
    size_t first = group.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    int code = 0;
    for (char c : group.substr(first)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        code = code * 10 + (c - '0');
    }
    if (code > 255) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(code);
}

/// A password as rows from before blanks counted compare it: upper-cased, trailing blanks
/// removed (the reversible form was written from the padded field, trimmed).
std::string trimmedForComparison(std::string_view typed) {
    return platform::upper(platform::rtrim(typed));
}

/// What a hash of the typed form is made of: a control character no typed password starts
/// with, then the text as compared. The marker keeps the two forms apart: a trimmed text
/// never equals a marked one.
std::string asTypedHashText(std::string_view typed) {
    return "\x01" + passwordForComparison(typed);
}

}  // namespace

std::string Scramble(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const unsigned code = static_cast<unsigned char>(c);
        out.push_back(code >= 100 ? static_cast<char>('0' + code / 100) : ' ');
        out.push_back(code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ');
        out.push_back(static_cast<char>('0' + code % 10));
    }
    return out;
}

std::string UnScramble(std::string_view encoded) {
    // A valid encoding ends in a digit, so trailing blanks can only be the padding of a
    // fixed-width field; left in, they would form blank groups or cut the last one short.
    const std::string trimmed = platform::rtrim(encoded);
    std::string out;
    out.reserve(trimmed.size() / 3 + 1);
    for (size_t pos = 0; pos < trimmed.size(); pos += 3) {
        if (auto code = groupCode(std::string_view(trimmed).substr(pos, 3))) {
            out.push_back(static_cast<char>(*code));
        }
    }
    return out;
}

bool CheckPrivLevel(Session& session, int required) {
    if (required <= session.login.privlevel) {
        return true;
    }
    session.ui().message(std::string(kNoPrivilegeText));
    return false;
}

void NoPswdOnKey(Session& session) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        session.keys.unbind(std::string(1, c));
    }
    for (char c = '0'; c <= '9'; ++c) {
        session.keys.unbind(std::string(1, c));
    }
    for (std::string_view key : {"SPACE", "BACKSPACE", "DEL"}) {
        session.keys.unbind(key);
    }
}

std::string passwordForComparison(std::string_view typed) {
    return platform::upper(typed);
}

std::string storedPasswordHash(std::string_view typed, const platform::PasswordHashCost& cost) {
    return platform::hashPassword(asTypedHashText(typed), cost);
}

std::string trimmedPasswordHash(std::string_view typed, const platform::PasswordHashCost& cost) {
    return platform::hashPassword(trimmedForComparison(typed), cost);
}

PasswordHashForm matchedPasswordHash(std::string_view typed, std::string_view storedHash) {
    if (platform::verifyPassword(asTypedHashText(typed), storedHash)) {
        return PasswordHashForm::AsTyped;
    }
    // A hash from before blanks counted; a hash of the typed form never matches here, since
    // no trimmed text starts with the marker.
    if (platform::verifyPassword(trimmedForComparison(typed), storedHash)) {
        return PasswordHashForm::Trimmed;
    }
    return PasswordHashForm::None;
}

bool passwordMatches(std::string_view typed, std::string_view storedHash) {
    return matchedPasswordHash(typed, storedHash) != PasswordHashForm::None;
}

std::string rehashedPassword(std::string_view typed, std::string_view storedHash) {
    if (!platform::needsRehash(platform::rtrim(storedHash))) {
        return {};
    }
    switch (matchedPasswordHash(typed, storedHash)) {
        case PasswordHashForm::AsTyped:
            return storedPasswordHash(typed);
        case PasswordHashForm::Trimmed:
            return trimmedPasswordHash(typed);
        case PasswordHashForm::None:
            break;
    }
    return {};
}

bool loginPasswordAccepted(std::string_view typed, std::string_view storedPassword,
                           std::string_view storedHash) {
    const std::string marker = platform::rtrim(storedPassword);
    // The markers are compared in their stored form; comparing the decoded typed text with
    // them would let anyone who types "*none*" into a login without a password.
    if (marker == Scramble(kNoPasswordMarker)) {
        return passwordForComparison(typed).empty();
    }
    if (marker == Scramble(kNewPasswordMarker)) {
        return false;
    }
    return passwordMatches(typed, storedHash);
}

bool couldBeLoginId(std::string_view id) {
    const std::optional<std::size_t> length = utf8Length(id);
    return length.has_value() && *length <= kLoginIdWidth;
}

PasswordCheck checkLoginPassword(const platform::Record& row, std::string_view plain) {
    const std::string stored =
        row.has("password") ? platform::rtrim(row.get("password").display()) : std::string();
    const std::string hash = row.has("password_hash")
                                 ? platform::rtrim(row.get("password_hash").display())
                                 : std::string();
    const bool marker =
        stored == Scramble(kNoPasswordMarker) || stored == Scramble(kNewPasswordMarker);
    if (marker || !hash.empty() || stored.empty()) {
        return loginPasswordAccepted(plain, stored, hash) ? PasswordCheck::Accepted
                                                          : PasswordCheck::Refused;
    }
    // A row from before the hashes: the field still holds the reversible password. A value
    // that decodes to nothing is damage, not an empty password.
    const std::string old = trimmedForComparison(UnScramble(stored));
    if (!old.empty() && old == trimmedForComparison(plain)) {
        return PasswordCheck::AcceptedOldForm;
    }
    return PasswordCheck::Refused;
}

}  // namespace quorvane::core
