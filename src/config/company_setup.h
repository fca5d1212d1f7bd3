#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/cfg_editor.h"
#include "config/version_code.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

inline constexpr const char* kCompanySetupHeading = "Settings";
inline constexpr const char* kCompanySetupCancelQuestion = "Cancel Changes?";
inline constexpr const char* kResetLoginsQuestion =
    "This will clear all the login flags.  It will force everyone to reload Dravik Pro.  "
    "Continue?";
inline constexpr const char* kCapitalizeQuestion =
    "Capitalize all customer address information appropriately for proper names?";
inline constexpr const char* kCapitalizeStatus = "Formatting address for customer #";
inline constexpr const char* kCapitalizeDone = "Customer address formatting completed.";
/// The login time that sends every session its "ID in use elsewhere" warning.
inline constexpr const char* kForcedOutLoginTime = "2222";
/// The packing slip a data set without its own layout prints.
inline constexpr const char* kStandardPackingSlip = "PackSlp2";
/// The fields Capitalize Addresses writes in proper case.
inline constexpr std::array<std::string_view, 9> kCapitalizedFields = {
    "lastname", "firstname", "company", "title", "addr", "addr2", "city", "province", "salutation"};
/// How many times Capitalize Addresses asks for a customer's lock.
inline constexpr int kCapitalizeLockTries = 5;
/// How many customers one transaction of Capitalize Addresses writes.
inline constexpr int kCapitalizeChunk = 500;

/// The notice when the workstation row names a temporary folder that is not there; the
/// folder written in its place follows it.
[[nodiscard]] std::string tempFolderMissingNotice(std::string_view replacement);

/// What a run of Capitalize Addresses did.
struct CapitalizeResult {
    int64_t written = 0;  // rows whose lock was taken and fields written
    int64_t skipped = 0;  // rows that stayed locked by another session
};

/// Capitalize Addresses without its question: every undeleted `cust` row in stored order,
/// each locked with up to kCapitalizeLockTries tries (a row that stays locked is skipped
/// without a message) and its nine name and address fields written in proper case; the
/// writes are committed kCapitalizeChunk rows at a time, with a progress line per
/// customer. Ends with "Customer address formatting completed.". Nothing when `cust`
/// cannot be opened.
CapitalizeResult capitalizeAddresses(core::Session& session);

/// The record window over this session's own `local_cfg` row; the support login in debug
/// mode gets a form of its own ("local_cfg_browse_qx"), every other user the ordinary one.
class LocalCfgBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kOrdinaryForm = "local_cfg_browse";
    static constexpr std::string_view kSupportForm = "local_cfg_browse_qx";
    static constexpr std::array<std::string_view, 2> kFormNames{kOrdinaryForm, kSupportForm};
    LocalCfgBrowse(core::Session& session, bool support, platform::Table& row);
};

/// One entry of the "Default Catalog" list.
struct CatalogChoice {
    int64_t catnum = 0;
    std::string cattitle;
};

/// The Company Setup screen "miscsetg": the client code, the ICVerify station, the default
/// catalog and the force-out box over the session's memory copies of `cfg`, which it takes
/// again each time it becomes active (so a choice made before a sub-screen is dropped), and
/// the buttons that open the settings editors and run the maintenance actions.
class CompanySetup : public platform::ScreenModel {
public:
    explicit CompanySetup(core::Session& session);
    static constexpr std::string_view kFormName = "miscsetg";
    std::string_view formName() const override { return kFormName; }

    /// Opening: `versioncode` rounded, the catalog list on the data set's default catalog,
    /// then the first activation.
    void open();
    /// Becoming active (on opening and whenever a screen it opened closes): the non-memo
    /// memory copies of `cfg` taken again, `ICVNUM` read again.
    void activate();

    int versionCode() const { return m_session.startup.versioncode; }
    /// "ICVERIFY #:": the workstation's ICVerify station number (`mstation`).
    const std::string& icverify() const { return m_icverify; }
    const std::vector<CatalogChoice>& catalogs() const { return m_catalogs; }
    /// The catalog the list shows; -1 when none of the list.
    int catalogShown() const;
    /// Choosing a title: the memory copy of `dftcatnum` takes its number.
    void chooseCatalog(int index);
    bool forceOut() const;
    /// "Force everyone out:": the memory copy of `forceout`; nothing is written before Save.
    void setForceOut(bool on);
    bool versionCodeVisible() const;

    /// The save button: `forceout` and `dftcatnum` of `cfg` where this screen changed them
    /// since it last became active, `dftcatnum` of `datacfg` (1 when the catalog is gone)
    /// and, when the box was ticked here, "2222" in every login's `logintime`, in one
    /// transaction; then `dftpackingslip`, and the screen closes. A row locked by another
    /// session is reported, nothing is written and the screen stays.
    void save();
    /// The cancel button: "Cancel Changes?"; Yes closes (nothing is written).
    void cancel();
    /// "Reset Logins": its question, then every login marked logged out.
    void resetLogins();
    /// "Capitalize Addresses": its question, then capitalizeAddresses().
    void capitalize();
    /// "Browse Local CFG": the record window over this session's `local_cfg` row, then its
    /// fields as memory variables; a temporary folder that is not there is replaced by the
    /// workstation's "temp" folder (with a notice); the row's folder becomes the session's
    /// temporary and current folder.
    void browseLocalCfg();
    /// "Version Code": for the support login where the button is shown, the version-code
    /// screen; for anyone else nothing.
    void versionCodeButton();
    /// The buttons that open another screen by its module name: "cfg" (the whole row is
    /// copied into memory after it), "datacfg", "osmess", "dsmess", "setup_wizard".
    void editCfg();
    void editDataCfg();
    void openingScreenMessage();
    void dailySpecials();
    void setupWizard();
    /// "Data Sets": the data-set list with the start-up flag off (the view hides this
    /// screen meanwhile).
    void dataSets();
    /// The general menu bar's Help items: the module of that name.
    void help(std::string_view module);

private:
    void runModule(std::string_view name);
    void loadCatalogs();
    /// The non-memo memory copies of `cfg` from the row as stored now, and `ICVNUM`.
    void takeCopies();

    core::Session& m_session;
    std::string m_icverify;
    std::vector<CatalogChoice> m_catalogs;
    int64_t m_shownCatnum = 0;
    /// The force-out flag and the default catalog as the copies were last taken.
    bool m_takenForceout = false;
    int64_t m_takenCatnum = 0;
};

/// Shows the Company Setup screen (module "miscsetg").
void miscsetg(core::Session& session);

/// Registers the modules "miscsetg", "cfg" and "version_code".
void registerCompanySetup(core::Modules& modules);

}  // namespace quorvane::config
