/*
 * Supplies start-up settings and lenient lookups in the session's open tables. The ini file gives
 * the client code and data source login, while the password comes from an environment variable
 * that the file can name. Table helpers work on each table's current row, so selectClientSwitches
 * has to position `switches` before the edition and data set questions mean anything. They build
 * on rowValue, whose blank result turns into false or empty text.
 */
#include "config/settings.h"

#include <cstdlib>

#include <QSettings>
#include <QString>

#include "platform/store/table.h"

namespace quorvane::config {

InstallationSettings readInstallationSettings(const std::filesystem::path& home) {
    InstallationSettings settings;
    const std::filesystem::path file = home / "quorvane.ini";
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(file, error)) {
        return settings;
    }
    QSettings ini(QString::fromStdString(file.string()), QSettings::IniFormat);
    bool ok = false;
    const int code = ini.value("installation/client_code", 0).toInt(&ok);
    // Text that is not a whole number, such as "abc", gives client code 0.
    settings.clientCode = ok ? code : 0;
    settings.odbcUser = ini.value("installation/odbc_user").toString().toStdString();
    const std::string variable =
        ini.value("installation/odbc_password_variable", QStringLiteral("QUORVANE_ODBC_PASSWORD"))
            .toString()
            .toStdString();
    if (const char* password = std::getenv(variable.c_str()); password != nullptr) {
        settings.odbcPassword = platform::Secret(password);
    }
    return settings;
}

bool copyCfgToMemory(core::Session& session, bool withMemos) {
    platform::Table* cfg = session.area("cfg");
    if (cfg == nullptr || cfg->eof()) {
        return false;
    }
    const platform::Record& row = cfg->record();
    const auto& fields = cfg->schema().fields();
    for (int i = 0; i < row.size(); ++i) {
        const platform::FieldDef& field = fields[static_cast<size_t>(i)];
        // `tempdir` is skipped so that the session keeps its own value for it.
        if (platform::lower(field.name) == "tempdir" || (field.type == 'M' && !withMemos)) {
            continue;
        }
        session.setMemvar(field.name, row.at(i));
    }
    return true;
}

bool selectClientSwitches(core::Session& session) {
    platform::Table* switches = session.area("switches");
    if (switches == nullptr) {
        return false;
    }
    (void)switches->setOrder("clinum");
    if (!switches->seek(platform::Value(session.startup.versioncode), platform::SeekMode::Exact)) {
        // If the code is 7 and no row has it, the session's code itself becomes 0, so later
        // readers see the fallback too.
        session.startup.versioncode = 0;
        (void)switches->seek(platform::Value(0), platform::SeekMode::Exact);
    }
    return true;
}

platform::Value rowValue(core::Session& session, std::string_view alias, std::string_view field) {
    platform::Table* table = session.area(alias);
    if (table == nullptr || table->eof() || !table->record().has(field)) {
        return platform::Value(std::string());
    }
    return table->get(field);
}

bool rowLogical(core::Session& session, std::string_view alias, std::string_view field) {
    platform::Value value = rowValue(session, alias, field);
    // The type is tested first, so the empty text of a missing table or field yields false.
    return value.isLogical() && value.logical();
}

std::string rowText(core::Session& session, std::string_view alias, std::string_view field) {
    platform::Value value = rowValue(session, alias, field);
    // A value of another type gives empty text; it is not converted.
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

bool isCompactEdition(core::Session& session) {
    return platform::upper(platform::alltrim(rowText(session, "switches", "exp_sd_pro"))) == "E";
}

bool allowsSeveralDataSets(core::Session& session) {
    return rowLogical(session, "switches", "multidata");
}

}  // namespace quorvane::config
