#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "exports/lists/mailing_list.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::exports {

/// The "Export Customers" screen `export`: the date range and the choices of the list, the
/// export file, "Export", "Print Labels" and the tagging of the exported customers.
class MailingListScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export";
    static constexpr std::string_view kCaption = "Export Customers";

    static constexpr std::string_view kNoFileText =
        "You must enter a directory and file name for the export file.";
    static constexpr std::string_view kNoCustomerTypeText =
        "You must select some type of customer before you export.";
    static constexpr std::string_view kRunningQueryText = "Running query on data ...";
    static constexpr std::string_view kNamesFound = " names found.";
    static constexpr std::string_view kCompletedText = "Export has been completed.";
    static constexpr std::string_view kTagQuestion =
        "TAG CUSTOMER was checked. Do you want to tag each customer with the catalog no.?";
    static constexpr std::string_view kTaggingTitle = "Tagging customers ...";
    static constexpr std::string_view kTagCompletedText = "Tag Completed.";
    static constexpr std::string_view kNoFolderText =
        "The folder of the export file does not exist: ";
    static constexpr std::string_view kNotWrittenText = "The export file could not be written: ";
    static constexpr std::string_view kLabelFileName = "label_file.dbf";
    /// The control that takes the focus after the customer-type refusal.
    static constexpr std::string_view kOrdersBoxName = "custordcheckbox";

    /// The captions of the file-type options, 1 to 3, and their save-dialog prompts.
    static constexpr std::string_view kFileTypeCaptions[] = {"ASCII File", "DBF File",
                                                             "Table File (newer format)"};
    static constexpr std::string_view kSavePrompts[] = {
        "ASCII Delimited file:", "DBF (2.6) file:", "Table file (newer format):"};

    explicit MailingListScreen(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    // --- the date range ---------------------------------------------------------------------
    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    void pickBegdate();
    void pickEnddate();

    // --- the choices ------------------------------------------------------------------------
    bool withOrders() const { return m_withOrders; }
    void setWithOrders(bool on) { m_withOrders = on; }
    ListCustomerType customerType() const { return m_customerType; }
    void setCustomerType(ListCustomerType type) { m_customerType = type; }
    CatalogReceived received() const { return m_received; }
    void setReceived(CatalogReceived received) { m_received = received; }
    bool activeOnly() const { return m_activeOnly; }
    void setActiveOnly(bool on) { m_activeOnly = on; }
    bool includeNoRent() const { return m_includeNoRent; }
    void setIncludeNoRent(bool on) { m_includeNoRent = on; }
    const std::string& sku() const { return m_sku; }
    void setSku(std::string_view text) { m_sku = std::string(text); }
    const std::string& sourceKey() const { return m_sourceKey; }
    void setSourceKey(std::string_view text) { m_sourceKey = std::string(text); }
    bool tagCustomersOn() const { return m_tagCustomers; }
    void setTagCustomers(bool on) { m_tagCustomers = on; }
    bool giftList() const { return m_giftList; }
    /// Ticking forces "DBF File", the orders box, catalog filter "Both" and type "Neither"
    /// and disables the file type, customer type and orders box; clearing enables them again,
    /// their values left as set.
    void setGiftList(bool on);
    ListFileType fileType() const { return m_fileType; }
    void setFileType(ListFileType type) { m_fileType = type; }

    /// The options the gift list disables.
    bool fileTypeEnabled() const { return !m_giftList; }
    bool customerTypeEnabled() const { return !m_giftList; }
    bool withOrdersEnabled() const { return !m_giftList; }

    // --- the catalog to be sent ---------------------------------------------------------------
    struct CatalogChoice {
        std::string title;
        int64_t catnum = 0;
    };
    /// The data set's catalog list: newest release first, "None" (0) last.
    const std::vector<CatalogChoice>& catalogs() const { return m_catalogs; }
    /// The row shown; -1 when none.
    int catalogRow() const { return m_catptr; }
    /// A row of the list; a row past it leaves `m.expcat` at the default catalog.
    void chooseCatalog(int row);
    /// `m.expcat`.
    int64_t expcat() const { return m_expcat; }

    // --- the file -----------------------------------------------------------------------------
    const std::string& expfilename() const { return m_expfilename; }
    /// "Save Export As:": the save dialog of the file type; a cancel empties the name.
    void saveExportAs();

    // --- commands -----------------------------------------------------------------------------
    /// "Export": refuses without a file name, else runs the program with "EXPORT".
    void exportList();
    /// "Print Labels": the program with "LABELS", then `prtlabs` over its rows.
    void printLabels();
    void exit() { close(); }

    /// The program `export`: "EXPORT" (also empty) writes the file, "LABELS" the label file.
    /// Returns 0.
    int exportProgram(std::string_view mode);
    /// `TagCustomer`: after its question, tags every exported customer with `m.expcat`.
    int TagCustomer();

    /// The choices as the list's selection receives them.
    MailingListChoice choice() const;
    /// Rows written for label printing by the last "LABELS" run.
    int64_t labelCount() const { return m_vnNumLabels; }
    /// The control the screen asks to have the focus, once; empty when none.
    std::string takeFocus();

private:
    bool writeFile(const std::string& path);
    void runLabels();

    core::Session& m_session;
    shipping::ReportDates m_dates;
    bool m_withOrders = false;
    ListCustomerType m_customerType = ListCustomerType::Prospects;
    CatalogReceived m_received = CatalogReceived::NotReceived;
    bool m_activeOnly = true;
    bool m_includeNoRent = false;
    std::string m_sku;
    std::string m_sourceKey;
    std::vector<CatalogChoice> m_catalogs;
    int m_catptr = 0;
    int64_t m_expcat = 0;
    bool m_tagCustomers = false;
    bool m_giftList = false;
    ListFileType m_fileType = ListFileType::Dbf;
    std::string m_expfilename;
    int64_t m_vnNumLabels = 0;
    std::string m_focus;
    MailingList m_list;
};

/// The launcher `export` (the Import / Export panel's mail button): opens the screen and
/// returns when it closes.
void exportCustomers(core::Session& session);

}  // namespace quorvane::exports
