#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::importers {

/// The module name the Import / Export panel starts.
inline constexpr std::string_view kWizardModule = "Import_Wizard_Data";

/// A phone's digits as "(999) 999-9999", " x" and the digits from the eleventh on when there
/// are more; fewer than ten digits are placed as far as they go; "" when it has no digit.
[[nodiscard]] std::string MaskPhoneNumber(std::string_view phone);

/// The conversion of Wizard's data, or with `historical` (after its question) only the
/// balancing step. Everything is reported through the session's Ui. Each customer is one
/// write and each order with its lines and its customer's update is one transaction; a
/// missing customer, order or line number stops the run after its message, the order that
/// met it rolled back, so that a resumed run writes it.
void import_wizard_data(core::Session& session, bool products, bool resume, bool matchAll,
                        bool historical);

/// The balancing step: one historical order on "WIZ_ITEM" for every customer whose `gross`
/// exceeds the total of its orders not cancelled. The number of orders made.
[[nodiscard]] int64_t Historical_Wizard_Orders(core::Session& session);

/// The screen `import_wizard_data`: three choices that reach the run, one always disabled,
/// and the Import, "Create Historical Orders" and Exit buttons. The screen stays open after
/// a run.
class ImportWizardData : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_wizard_data";
    static constexpr std::string_view kCaption = "Import Wizard Data ";
    static constexpr std::string_view kProductsCaption = "Include Import of Products";
    static constexpr std::string_view kProductsTip =
        "If checked, products will be imported into the SKUS and SKUMAST tables";
    static constexpr std::string_view kDuplicatesCaption = "Remove Duplicate Customers";
    static constexpr std::string_view kDuplicatesTip =
        "If checked, removes duplicate customer names based upon last name, first name, "
        "address, address 2, zip code and phone";
    static constexpr std::string_view kResumeCaption =
        "Resume Partial Import (use current IMPORT_ORDERS)";
    static constexpr std::string_view kResumeTip =
        "If checked, resumes import that was interrupted while adding records to DVP tables";
    static constexpr std::string_view kMatchAllCaption =
        "Match orders to entire customer list (not just this import batch)?";
    static constexpr std::string_view kMatchAllTip =
        "If this is checked, it will use the entire customer list, not just those just "
        "imported";
    static constexpr std::string_view kText1 =
        "This process will import the mailing list of customers from Wizard.  It will then "
        "scan through each record and try to locate a match in the OCUST.ASC file based upon "
        "the Address 1, Address 2, and Zip Code fields.  ";
    static constexpr std::string_view kText2 =
        "If a match is found, the PHONE, PHONE2, CC No. and  CC Exp Date will be updated and "
        "the order will be added for this customer.  This process should be run when nobody "
        "else is in DVP, because the customer records are not being locked manually.";
    static constexpr std::string_view kText3 =
        "After the import has been completed, the DVP data will be checked for discrepancies "
        "between the GROSS amount and the total of all orders for each customer.  If the total "
        "of all orders is less than the GROSS, a new";
    static constexpr std::string_view kText4 =
        "historical order will be created that covers the difference.  This checking process "
        "can be run independent of the import by clicking on the CREATE HISTORICAL ORDERS "
        "button.";
    static constexpr std::string_view kImportCaption = "Import";
    static constexpr std::string_view kHistoricalCaption = "Create Historical Orders";
    static constexpr std::string_view kHistoricalTip =
        "Creates historical orders to deal with discrepancies between customer gross and total "
        "of all orders for customer";
    static constexpr std::string_view kExitCaption = "Exit";
    std::string_view formName() const override { return kFormName; }

    explicit ImportWizardData(core::Session& session) : m_session(session) {}

    bool products() const { return m_products; }
    void setProducts(bool on) { m_products = on; }
    /// "Remove Duplicate Customers" is never ticked and never enabled.
    bool duplicates() const { return false; }
    bool duplicatesEnabled() const { return false; }
    bool resume() const { return m_resume; }
    void setResume(bool on) { m_resume = on; }
    bool matchAll() const { return m_matchAll; }
    void setMatchAll(bool on) { m_matchAll = on; }

    void importButton();
    void historicalButton();
    void exit() { close(); }

private:
    core::Session& m_session;
    bool m_products = false;
    bool m_resume = false;
    bool m_matchAll = false;
};

/// Registers `Import_Wizard_Data`, which shows the screen.
void registerWizardModules(core::Modules& modules);

}  // namespace quorvane::importers
