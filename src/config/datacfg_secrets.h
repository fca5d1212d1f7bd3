#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/crypto/secret.h"

namespace quorvane::platform {
class Table;
}

namespace quorvane::config {

/// The secrets of a data set's settings: of its `datacfg` row the two transfer passwords, the
/// PGP pass phrase and the NCharge check string; of its `settings_ccbatch` row the
/// Authorize.Net password and transaction key. Each is kept encrypted in the column named
/// like it with "_enc"; the field itself holds kSecretMarker once a secret is stored.
inline constexpr std::array<std::string_view, 6> kDatacfgSecretFields = {
    "ftppssword", "ftppsswrd1", "pgppssword", "ncstring", "an_psswd", "an_trnskey"};

/// The settings table a secret of kDatacfgSecretFields belongs to: "settings_ccbatch" for the
/// Authorize.Net ones, "datacfg" for the others.
[[nodiscard]] std::string_view secretSettingsTable(std::string_view field);

/// What a secret field holds once its secret is in the vault.
inline constexpr std::string_view kSecretMarker = "*VAULT*";

/// True for a field of kDatacfgSecretFields (any letter case).
[[nodiscard]] bool isDatacfgSecret(std::string_view field);

/// The clear text of a secret of the current `datacfg` row (`settings_ccbatch` for the
/// Authorize.Net ones, opened when it is not), read afresh: decrypted from its
/// "_enc" column (the PGP pass phrase then through UnScramble), or, for a row written before
/// the vault, the clear value still in the field (the pass phrase UnScrambled). An empty
/// field is an empty secret. nullopt with the reason in `error` when `datacfg` is not open,
/// the vault cannot be opened, or the stored value cannot be decrypted (another key, a
/// changed value, a marker whose ciphertext is gone). Never shows a message.
[[nodiscard]] std::optional<platform::Secret> datacfgSecret(core::Session& session,
                                                            std::string_view field,
                                                            std::string& error);

/// Stores a secret typed in the clear into the row the table stands on (the caller holds
/// its lock or lets the write take it): the ciphertext into its "_enc" column and
/// kSecretMarker into the field (both emptied for an empty text), in one write. The PGP
/// pass phrase is Scrambled before it is encrypted, as its readers UnScramble it. Any other
/// secret of the row still held in the clear moves into the vault in the same write. False,
/// with the reason shown, when the vault cannot be opened; nothing is written then.
[[nodiscard]] bool storeDatacfgSecret(core::Session& session, platform::Table& datacfg,
                                      std::string_view field, std::string_view clear);

/// Moves every secret of the row the table stands on that is still in the clear into the
/// vault, in one write. True when nothing needed moving or it was moved; false, with the
/// reason shown, when the vault cannot be opened.
[[nodiscard]] bool moveDatacfgSecretsToVault(core::Session& session, platform::Table& datacfg);

}  // namespace quorvane::config
