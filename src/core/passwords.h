#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/crypto/password_hash.h"

namespace quorvane::core {

/// The stored markers of logins.password, in plain text.
inline constexpr std::string_view kNoPasswordMarker = "*NONE*";
inline constexpr std::string_view kNewPasswordMarker = "*NEW*";

/// The reversible stored form: every byte of the text as its code (0 to 255), right-aligned
/// in three characters ("abc" gives " 97 98 99"). UTF-8 text is encoded byte by byte.
[[nodiscard]] std::string Scramble(std::string_view text);

/// The text back from its stored form. Trailing blanks (column padding) are removed first;
/// then each group of three characters (the last may be shorter) is read as a decimal
/// code, leading blanks ignored. A group that is not a whole number from 0 to 255 is
/// skipped, so a damaged value never yields invented characters.
[[nodiscard]] std::string UnScramble(std::string_view encoded);

/// True when the user's privilege level (Session::privlevel) reaches `required`; otherwise
/// shows "You do not have sufficient privilege to enter this function." and returns false.
[[nodiscard]] bool CheckPrivLevel(Session& session, int required);

/// Releases the 39 password keys (A to Z, 0 to 9, Space, Backspace, Delete) of the
/// session's key bindings; no other key.
void NoPswdOnKey(Session& session);

/// A plain-text password as the login compares it: ASCII letters upper-cased (the
/// comparison is case-blind); blanks are password characters wherever they stand, and
/// everything else is kept as typed.
[[nodiscard]] std::string passwordForComparison(std::string_view typed);

/// The value of logins.password_hash for a plain-text password: the Argon2id hash of
/// passwordForComparison(typed) behind a leading control character that no typed password
/// holds, so that it is never taken for a hash from before blanks counted (made of the text
/// with its trailing blanks removed, and still checked so). At the login cost unless a
/// test asks for less. Throws std::runtime_error only when hashing fails.
[[nodiscard]] std::string storedPasswordHash(
    std::string_view typed,
    const platform::PasswordHashCost& cost = platform::PasswordHashCost::interactive());

/// A hash in the form of the rows from before blanks counted: of the text upper-cased with
/// its trailing blanks removed. Only for rows that already compare so (their reversible
/// form or such a hash), so they keep comparing as they did and their logins keep working.
[[nodiscard]] std::string trimmedPasswordHash(
    std::string_view typed,
    const platform::PasswordHashCost& cost = platform::PasswordHashCost::interactive());

/// The form of a stored hash that a plain-text password matched.
enum class PasswordHashForm {
    None,     // no match (or an empty or malformed hash)
    AsTyped,  // made by storedPasswordHash: the text as typed, letter case aside
    Trimmed,  // from before blanks counted: trailing blanks aside too
};

/// Which form of hash the plain-text password matches.
[[nodiscard]] PasswordHashForm matchedPasswordHash(std::string_view typed,
                                                   std::string_view storedHash);

/// True when the plain-text password matches a stored hash, letter case aside: as typed
/// for a hash made by storedPasswordHash, trailing blanks aside for one from before blanks
/// counted. An empty or malformed hash matches nothing.
[[nodiscard]] bool passwordMatches(std::string_view typed, std::string_view storedHash);

/// After `typed` matched `storedHash`: the hash to store in its place when the stored one
/// was made at another cost than the login's, in the form it matched; "" when the stored
/// hash can stay (or `typed` does not match it).
[[nodiscard]] std::string rehashedPassword(std::string_view typed, std::string_view storedHash);

/// The login's check of a plain-text password against its logins row: `storedPassword`
/// is logins.password (Scrambled marker or blanks), `storedHash` logins.password_hash.
/// A login marked "*NONE*" accepts only an empty password; one marked "*NEW*" accepts
/// none (the new password must be chosen first); any other login needs a matching hash.
[[nodiscard]] bool loginPasswordAccepted(std::string_view typed, std::string_view storedPassword,
                                         std::string_view storedHash);

/// The login ID "--QUIT--" the login screen hands back when the user leaves.
inline constexpr std::string_view kQuitLoginId = "--QUIT--";

/// True for a text that could be a stored login ID: valid UTF-8 of at most three
/// characters. Anything else is never sought, so it can neither match a stored ID by a
/// cut-off prefix nor reach the engine as bytes it would refuse.
[[nodiscard]] bool couldBeLoginId(std::string_view id);

/// How a typed password compared with a `logins` row.
enum class PasswordCheck {
    Refused,
    Accepted,
    /// Accepted by the old reversible form the row still holds (no hash yet).
    AcceptedOldForm,
};

/// Checks a plain-text password against a `logins` row: the markers and the hash through
/// loginPasswordAccepted; a row that still holds a reversible password instead of a hash
/// (the field not a marker, no hash) is compared in the old way, case-blind and trailing
/// blanks aside.
[[nodiscard]] PasswordCheck checkLoginPassword(const platform::Record& row, std::string_view plain);

}  // namespace quorvane::core
