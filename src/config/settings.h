#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/crypto/secret.h"

namespace quorvane::config {

/// What the installation keeps outside its tables: the client code and the login of the
/// item tables' ODBC data source. Read from "quorvane.ini" in the program folder
/// ([installation] client_code, odbc_user); the data source's password is named by
/// odbc_password_variable, an environment variable (default QUORVANE_ODBC_PASSWORD), so it
/// is never stored in the clear in the file.
struct InstallationSettings {
    int clientCode = 0;
    std::string odbcUser;
    platform::Secret odbcPassword;
};

/// The installation settings of a program folder; a missing file or key gives the default.
[[nodiscard]] InstallationSettings readInstallationSettings(const std::filesystem::path& home);

/// Copies every field of the current `cfg` row except `tempdir` into the session's memory
/// variables of the same names; memo fields only when `withMemos`. False (nothing copied)
/// when `cfg` is not open or stands on no row.
bool copyCfgToMemory(core::Session& session, bool withMemos);

/// Makes the `switches` row of the client code current (tag `clinum`); when there is none
/// the client code becomes 0 and the row of 0 is made current (the table may then stand at
/// its end). False when `switches` is not open.
bool selectClientSwitches(core::Session& session);

/// A field of the current row of an open table: blank (an empty text) when the table is
/// not open, stands on no row or lacks the field.
[[nodiscard]] platform::Value rowValue(core::Session& session, std::string_view alias,
                                       std::string_view field);
/// A logical field of the current row as rowValue reads it; false when blank.
[[nodiscard]] bool rowLogical(core::Session& session, std::string_view alias,
                              std::string_view field);
/// A text field of the current row, trailing blanks removed.
[[nodiscard]] std::string rowText(core::Session& session, std::string_view alias,
                                  std::string_view field);

/// The compact edition: `switches.exp_sd_pro` is "E".
[[nodiscard]] bool isCompactEdition(core::Session& session);
/// Several data sets allowed: `switches.multidata`.
[[nodiscard]] bool allowsSeveralDataSets(core::Session& session);

}  // namespace quorvane::config
