/*
 * Turns the secret settings of a row into ciphertext and back, coping with rows that have not been
 * converted yet. A field and its "_enc" column work as a pair, and their combined state tells a
 * reader which form it has met. Reading tries the column first and falls back to the field. Both
 * writers collect their changes through clearSecretMoves and hand them to one replace, so
 * ciphertext and marker change together. Encrypting and decrypting must use the same context
 * string, which is why both take it from vaultContext.
 */
#include "config/datacfg_secrets.h"

#include <utility>
#include <vector>

#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/table.h"

namespace quorvane::config {

using platform::Value;

namespace {

using FieldValues = std::vector<std::pair<std::string, Value>>;

std::string encryptedColumn(std::string_view field) {
    return platform::lower(field) + "_enc";
}

/// What the ciphertext is bound to, so a value copied into another secret's column fails.
std::string vaultContext(std::string_view field) {
    // For "FTPPSSWORD" this gives "datacfg.ftppssword", for "an_psswd" it gives
    // "settings_ccbatch.an_psswd". Ciphertext already stored was made with these exact strings, so
    // changing their form would make existing secrets unreadable.
    return std::string(secretSettingsTable(field)) + "." + platform::lower(field);
}

// Tells apart the one field whose text is Scrambled beneath the encryption; it therefore needs its
// own trimming on reading and its own step on storing.
bool isPassPhrase(std::string_view field) {
    return platform::lower(field) == "pgppssword";
}

// A column the row does not have, or one holding something other than text, reads as empty.
// Callers can thus treat "no column", "no value" and "blank value" alike.
std::string storedText(const platform::Table& table, const std::string& field) {
    if (!table.record().has(field)) {
        return {};
    }
    const Value& value = table.get(field);
    if (!value.isText()) {
        return {};
    }
    // The Scrambled pass phrase starts with a blank whenever its first byte's code is below
    // 100 (any capital letter or digit): only its padding may go.
    return isPassPhrase(field) ? platform::rtrim(value.text()) : platform::alltrim(value.text());
}

platform::CardVault* vaultOrMessage(core::Session& session) {
    std::string error;
    platform::CardVault* vault = session.context().cardVault(error);
    if (vault == nullptr) {
        session.ui().message(platform::MessageKind::Message,
                             "The secret settings cannot be stored: " + error);
    }
    return vault;
}

/// The writes that move the row's clear secrets into the vault, but for `except`.
FieldValues clearSecretMoves(const platform::Table& table, platform::CardVault& vault,
                             std::string_view except) {
    FieldValues moves;
    for (std::string_view field : kDatacfgSecretFields) {
        const std::string name(field);
        const std::string column = encryptedColumn(field);
        // The excepted field is about to be overwritten by the caller, so moving its old text
        // would put two writes for the same column in one list. The has() tests let the same loop
        // run over either settings table, which holds just some of the listed fields.
        if (name == platform::lower(except) || !table.record().has(name) ||
            !table.record().has(column)) {
            continue;
        }
        const std::string clear = storedText(table, name);
        // Nothing to move when the field is empty or holds the marker. Existing ciphertext also
        // stops the move, since encrypting the field's text would overwrite the value that
        // datacfgSecret prefers.
        if (clear.empty() || clear == kSecretMarker || !storedText(table, column).empty()) {
            continue;
        }
        // The field's text as it stands: the pass phrase is already in its Scrambled form.
        moves.emplace_back(column, Value(vault.encrypt(clear, vaultContext(field))));
        moves.emplace_back(name, Value(std::string(kSecretMarker)));
    }
    return moves;
}

}  // namespace

std::string_view secretSettingsTable(std::string_view field) {
    const std::string name = platform::lower(field);
    // A name outside the secret list also yields "datacfg"; callers that need to know whether a
    // field is a secret ask isDatacfgSecret.
    return name == "an_psswd" || name == "an_trnskey" ? "settings_ccbatch" : "datacfg";
}

bool isDatacfgSecret(std::string_view field) {
    const std::string name = platform::lower(field);
    for (std::string_view secret : kDatacfgSecretFields) {
        if (name == secret) {
            return true;
        }
    }
    return false;
}

std::optional<platform::Secret> datacfgSecret(core::Session& session, std::string_view field,
                                              std::string& error) {
    error.clear();
    const std::string name = platform::lower(field);
    const std::string_view settingsTable = secretSettingsTable(name);
    platform::Table* datacfg =
        settingsTable == "datacfg"
            ? session.area("datacfg")
            : core::openedTable(session, settingsTable, session.dataSet.datadir);
    if (datacfg == nullptr) {
        error = "The data set's settings are not open.";
        return std::nullopt;
    }
    // A table standing past its last row is moved to the first one before the refresh, so there is
    // a row to read. If it is still at the end afterwards, the table is empty and that is reported
    // as an error.
    if (datacfg->eof()) {
        datacfg->goTop();
    }
    datacfg->refresh();
    if (datacfg->eof()) {
        error = "The data set's settings have no row.";
        return std::nullopt;
    }
    const std::string sealed = storedText(*datacfg, encryptedColumn(name));
    const std::string inField = storedText(*datacfg, name);
    std::string clear;
    // Ciphertext wins whatever the field holds. The marker without ciphertext is an error rather
    // than an empty secret, because otherwise "*VAULT*" itself would be handed out as the
    // password.
    if (!sealed.empty()) {
        platform::CardVault* vault = session.context().cardVault(error);
        if (vault == nullptr) {
            return std::nullopt;
        }
        std::optional<platform::Secret> opened = vault->decrypt(sealed, error, vaultContext(name));
        if (!opened) {
            // The right-hand side is built before the assignment, so the reason decrypt left in
            // `error` survives as the end of the longer message.
            error = "The setting " + name + " cannot be read: " + error;
            return std::nullopt;
        }
        clear = opened->reveal();
    } else if (inField == kSecretMarker) {
        error = "The setting " + name + " has lost its stored value; enter it again.";
        return std::nullopt;
    } else {
        clear = inField;
    }
    // Both sources of the pass phrase, decrypted column and old clear field, hold its Scrambled
    // form, so one UnScramble here serves both.
    return platform::Secret(isPassPhrase(name) ? core::UnScramble(clear) : clear);
}

bool storeDatacfgSecret(core::Session& session, platform::Table& datacfg, std::string_view field,
                        std::string_view clear) {
    const std::string name = platform::lower(field);
    platform::CardVault* vault = vaultOrMessage(session);
    if (vault == nullptr) {
        return false;
    }
    // The row's other clear secrets come first in the list, and this field's own pair is added
    // below. Everything then goes out in the one replace at the end.
    FieldValues writes = clearSecretMoves(datacfg, *vault, name);
    if (clear.empty()) {
        writes.emplace_back(encryptedColumn(name), Value(std::string()));
        writes.emplace_back(name, Value(std::string()));
    } else {
        const std::string sealedText =
            isPassPhrase(name) ? core::Scramble(clear) : std::string(clear);
        writes.emplace_back(encryptedColumn(name),
                            Value(vault->encrypt(sealedText, vaultContext(name))));
        writes.emplace_back(name, Value(std::string(kSecretMarker)));
    }
    datacfg.replace(writes);
    return true;
}

bool moveDatacfgSecretsToVault(core::Session& session, platform::Table& datacfg) {
    // Looks for clear text before asking for the vault, so a row with nothing to move succeeds
    // without a message even where the vault cannot be opened.
    bool anyClear = false;
    for (std::string_view field : kDatacfgSecretFields) {
        const std::string value = storedText(datacfg, std::string(field));
        anyClear = anyClear || (!value.empty() && value != kSecretMarker &&
                                storedText(datacfg, encryptedColumn(field)).empty());
    }
    if (!anyClear) {
        return true;
    }
    platform::CardVault* vault = vaultOrMessage(session);
    if (vault == nullptr) {
        return false;
    }
    const FieldValues moves = clearSecretMoves(datacfg, *vault, {});
    // The list can be empty although clear text was found: a missing "_enc" column reads as empty
    // in the loop above, while clearSecretMoves skips a field without that column.
    if (!moves.empty()) {
        datacfg.replace(moves);
    }
    return true;
}

}  // namespace quorvane::config
