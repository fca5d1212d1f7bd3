#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_copy.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The texts of the welcome screen.
inline constexpr std::string_view kWizardIntroHeading = "Quorvane Setup Wizard";
inline constexpr std::string_view kWizardIntroWelcome =
    "Welcome to Quorvane, your direct-to-consumer order and customer management suite!";
inline constexpr std::string_view kWizardIntroText =
    "In order to use Quorvane successfully you first should configure some settings.  The "
    "following wizard will help you with this initial setup. ";

/// The messages and questions of the wizard.
inline constexpr std::string_view kSaveChangesQuestion = "Save changes?";
inline constexpr std::string_view kMaxBelowMinText =
    " You cannot have you maximum less then your minimum. ";
inline constexpr std::string_view kAutoMinimumQuestion =
    "Automatically set the zone minimum (1 cent more than the last maximum)?";
inline constexpr std::string_view kDeleteBandQuestion = "Delete shipping zone entry?";
inline constexpr std::string_view kZoneNotFoundText = " Error: Zone record not found! ";
inline constexpr std::string_view kClearSalesTaxQuestion = "Clear all the sales tax entries?";
inline constexpr std::string_view kDeleteSalesTaxQuestion =
    "Delete highlighted State and Tax percentage?";
inline constexpr std::string_view kBarcodeFontText =
    "FYI:  You will need to load the barcode font onto each workstation that prints barcoded "
    "documents.";
/// Shown when a new band could get no number at Finish: nothing was written.
inline constexpr std::string_view kBandNumberText =
    "A new shipping rate could not be given a number, so nothing was saved. Please try "
    "Finish again.";
/// Shown when a path chosen in a dialog does not fit the setting that keeps it.
inline constexpr std::string_view kPathTooLongText =
    "This path is too long for the setting, which holds at most ";

/// The packing-slip forms of page 3.
inline constexpr std::string_view kPlainPaperForm = "PACKSLP1";
inline constexpr std::string_view kPreprintedForm = "packingslip_ibfform.frx";

/// The welcome screen "setup_wizard_intro": three texts and Continue.
class SetupWizardIntro : public platform::ScreenModel {
public:
    explicit SetupWizardIntro(core::Session& session);
    static constexpr std::string_view kFormName = "setup_wizard_intro";
    std::string_view formName() const override { return kFormName; }

    /// False while `cfg.notitles` is set: the window then has no title.
    bool showsTitle() const { return m_showsTitle; }
    void continueButton() { close(); }

private:
    bool m_showsTitle = true;
};

/// One page of the wizard: its caption and the help topic F1 opens on it.
struct WizardPage {
    std::string caption;
    int helpTopic = 0;
};

/// One line of a list of the wizard (sales-tax states, logins): the row and its text.
struct WizardLine {
    int64_t recno = 0;
    std::string text;

    friend bool operator==(const WizardLine&, const WizardLine&) = default;
};

/// The columns of the shipping-rate grid of page 5, in order.
enum class BandColumn { Min, Max, Description, Standard, SecondDay, Overnight };
/// The columns of the item grid of page 6, in order.
enum class SkuColumn { Sku, Description, ListPrice, Cost, Taxable, Inventory };

/// One row of the item grid of page 6.
struct SkuLine {
    int64_t recno = 0;
    std::string sku;
    std::string defaultdsc;
    platform::Decimal unlist;
    platform::Decimal uncost;
    bool taxable = false;
    int64_t onhand = 0;
};

/// The packing-slip choice of page 3.
enum class PackingSlipChoice { PlainPaper, Preprinted, Custom };

/// The setup wizard "setup_wizard": seven pages over edit copies of `cfg` (tmpcfg) and
/// `datacfg` (tmpdatacfg) and the shipping rates of one catalog (Cat_Ship_Rates), which
/// only a confirmed Finish writes, in one transaction; sales-tax states, items, logins and
/// the card-batch settings of page 2 are written as the user acts.
class SetupWizard : public platform::ScreenModel {
public:
    explicit SetupWizard(core::Session& session);
    static constexpr std::string_view kFormName = "setup_wizard";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: the copies taken, the default catalog made on an empty
    /// `catalogs`, the wizard's catalog chosen and its rates read, the lists built, page 1
    /// shown. False (nothing shown) when `cfg` or `datacfg` cannot be read.
    [[nodiscard]] bool open();

    // --- frame ----------------------------------------------------------------------------
    static const std::vector<WizardPage>& pages();
    /// The help topic of the page frame itself.
    static constexpr int kFrameHelpTopic = 2;
    /// The page shown, 1 to 7.
    int page() const { return m_page; }
    /// Shows a page (Next, Prior or a tab click); a page outside 1 to 7 is ignored.
    void showPage(int page);
    void next() { showPage(m_page + 1); }
    void prior() { showPage(m_page - 1); }
    bool nextEnabled() const { return m_page < 7; }
    bool priorEnabled() const { return m_page > 1; }
    /// The help topic F1 opens on the page shown (page 5's percentage group: 34).
    int helpTopic(bool percentageGroup = false) const;
    /// F1: the manual on the page's help topic.
    void help(bool percentageGroup = false);
    /// "Run this setup next time you start Quorvane?": `run_setup` of the copy of `cfg`.
    bool runSetup() const;
    void setRunSetup(bool on);
    /// Finish: "Save changes?"; No closes and writes nothing. Yes writes the changed fields
    /// of both copies, the rates and `shipcalcmx` in one transaction and closes; when a new
    /// rate gets no number or a settings row stays locked, nothing is written, the reason is
    /// shown and the wizard stays open. True when the wizard closed.
    bool finish();
    /// The window's close box: closes, writing nothing.
    void closeBox() { close(); }

    /// The copies, as the pages edit them.
    const SettingsCopy& tmpcfg() const { return m_tmpcfg; }
    const SettingsCopy& tmpdatacfg() const { return m_tmpdatacfg; }

    // --- page 1 ---------------------------------------------------------------------------
    /// A text field of the copy of `datacfg` (co_name ... co_fax), trailing blanks removed.
    std::string companyField(std::string_view field) const { return m_tmpdatacfg.text(field); }
    /// Sets one; the text is cut to what the box and the field hold.
    void setCompanyField(std::string_view field, std::string_view text);
    /// The most characters a company box takes: the page's limit or the field's width.
    int companyWidth(std::string_view field) const;

    // --- page 2 ---------------------------------------------------------------------------
    bool useCardSoftware() const;
    void setUseCardSoftware(bool on);
    /// The names of the processor drop-down, in name order.
    const std::vector<std::string>& processors() const { return m_processors; }
    std::string processor() const { return m_tmpdatacfg.text("ccprocess"); }
    void chooseProcessor(std::string_view name);
    /// Whether the controls that hang on the software box are enabled.
    bool cardControlsEnabled() const { return useCardSoftware(); }
    /// The processor group shown ("Icverify Settings" / "PC Charge Settings").
    bool icverifyGroupVisible() const;
    bool pcChargeGroupVisible() const;
    /// "Send Entire Address 1 line  for Verification?": `cc_addrful` of the copy.
    bool sendWholeAddress() const;
    void setSendWholeAddress(bool on);
    /// "Add order no., blank field and tax amount to request file?": `add_3_flds` of
    /// `settings_ccbatch`, written at once.
    bool addThreeFields() const;
    void setAddThreeFields(bool on);
    /// "Merchant ID" and "Processor": `pcch_tid` and `pcch_procs` of `settings_ccbatch`,
    /// the fields the card programs read, written at once.
    std::string merchantId() const;
    void setMerchantId(std::string_view id);
    std::string pcChargeProcessor() const;
    void setPcChargeProcessor(std::string_view code);
    /// "Authorize released back-orders using customer account dollars?": `apply_poa`.
    bool applyPoa() const;
    void setApplyPoa(bool on);
    /// The hold days after a decline: `holdccdecl` of `settings_ccbatch`, written at once.
    static constexpr int64_t kMaxHoldDays = 999999;
    int64_t holdDays() const;
    /// Whole days from 0 to 999,999; other numbers are brought into that range.
    void setHoldDays(int64_t days);
    /// The request folder: `icverdir` of the copy.
    std::string requestFolder() const { return m_tmpdatacfg.text("icverdir"); }
    void setRequestFolder(std::string_view folder);
    /// "Select Request Directory": the folder dialog; its answer replaces the setting, a
    /// cancelled dialog leaves it empty.
    void selectRequestFolder();

    // --- page 3 ---------------------------------------------------------------------------
    /// "Picking Tickets" (true) or "Packing Slips" as shown; a click writes `pckslptype`.
    bool pickingTicketsShown() const { return m_pickShown; }
    void choosePickingTickets(bool pick);
    bool useBarcodes() const;
    /// Ticking the box shows the barcode-font notice.
    void setUseBarcodes(bool on);
    /// "Max size of print batch:" (0 to 99999): `psbatchsiz` of the copy of `cfg`.
    int64_t printBatchSize() const;
    void setPrintBatchSize(int64_t size);
    PackingSlipChoice packingSlipChoice() const { return m_slipChoice; }
    void choosePackingSlip(PackingSlipChoice choice);
    /// "Select form:", enabled only while "Custom form" is chosen.
    bool selectFormEnabled() const { return m_slipChoice == PackingSlipChoice::Custom; }
    void selectForm();
    /// "Packing slip:" as shown: `packslipfm` of the copy of `datacfg`.
    std::string packingSlip() const { return m_tmpdatacfg.text("packslipfm"); }

    // --- page 4 ---------------------------------------------------------------------------
    /// "Are you required to charge any sales tax?": Yes shown.
    bool salesTaxAnswer() const { return m_salesTaxYes; }
    /// The list, its headings and Add and Del are shown.
    bool salesTaxListVisible() const { return m_salesTaxYes; }
    void answerSalesTax(bool yes);
    const std::vector<WizardLine>& salesTaxLines() const { return m_salesTaxLines; }
    int salesTaxCurrent() const { return m_salesTaxCurrent; }
    void setSalesTaxCurrent(int index);
    /// Choosing a line: `salestax_ae` in "EDIT" on it.
    void editSalesTax(int index);
    void addSalesTax();
    void deleteSalesTax();

    // --- page 5 ---------------------------------------------------------------------------
    /// The catalog whose rates the wizard edits.
    int64_t catalog() const { return m_catalog; }
    /// The bands the grid shows (those without `percentage`, not deleted, in work order):
    /// how many, and one of them.
    size_t bandCount() const { return visibleBands().size(); }
    const platform::Record& band(size_t row) const;
    /// A cell of the grid as shown.
    std::string bandCell(size_t row, BandColumn column) const;
    /// Writes a cell from its text. False (the value kept as it was) for a maximum below the
    /// minimum, with the message, the focus staying in the cell; or for text that is not a
    /// number.
    [[nodiscard]] bool setBandCell(size_t row, BandColumn column, std::string_view text);
    /// Add: a band of the wizard's catalog, after the auto-minimum question.
    void addBand();
    /// Delete: the band of the row, after its question.
    void deleteBand(size_t row);
    /// The grid cell the focus should go to; nullopt when none is asked for.
    std::optional<std::pair<size_t, BandColumn>> bandFocus() const { return m_bandFocus; }
    /// The three percentages of the group "Percentage charged for all orders over the
    /// highest maximum:".
    platform::Decimal percentStandard() const { return m_percent[0]; }
    platform::Decimal percentSecondDay() const { return m_percent[1]; }
    platform::Decimal percentOvernight() const { return m_percent[2]; }
    void setPercentages(platform::Decimal standard, platform::Decimal secondDay,
                        platform::Decimal overnight);

    // --- page 6 ---------------------------------------------------------------------------
    const std::vector<SkuLine>& skuLines() const { return m_skuLines; }
    /// Writes the description, list price, cost or taxable flag of a line into its
    /// `skumast` row at once; the SKU and the inventory are read-only. False with a message
    /// when the text does not suit the field or the row is gone or locked.
    [[nodiscard]] bool setSkuCell(size_t row, SkuColumn column, std::string_view text);
    /// Double-click: `sku_easy_entry` in "EDIT" on the line's SKU; "Add SKUs": in "ADD".
    void editSku(size_t row);
    void addSkus();

    // --- page 7 ---------------------------------------------------------------------------
    const std::vector<WizardLine>& loginLines() const { return m_loginLines; }
    int loginCurrent() const { return m_loginCurrent; }
    void setLoginCurrent(int index);
    /// Choosing a line: the login editor on it; "Add": on a new login.
    void editLogin(int index);
    void addLogin();
    /// "Delete": the logins list's delete of the highlighted login (its refusals included).
    void deleteLogin();

private:
    std::vector<size_t> visibleBands() const;
    void preparePage2();
    void readSalesTax(int64_t keepRecno);
    void readSkus();
    void readLogins(int64_t standOn);
    platform::Table* salestax();
    platform::Table* ccbatch() const;
    void writeCcbatch(std::string_view field, const platform::Value& value);
    /// Keeps a path chosen for a setting when it fits the field; false with a message.
    bool fitsField(std::string_view field, const std::string& path);
    /// Writes the rates and the copies; false when a new band got no number.
    bool writeAll(std::vector<std::string>& notices);

    core::Session& m_session;
    SettingsCopy m_tmpcfg;
    SettingsCopy m_tmpdatacfg;
    int m_page = 1;
    std::vector<std::string> m_processors;
    bool m_pickShown = true;
    PackingSlipChoice m_slipChoice = PackingSlipChoice::PlainPaper;
    bool m_salesTaxYes = false;
    std::vector<WizardLine> m_salesTaxLines;
    int m_salesTaxCurrent = -1;
    int64_t m_catalog = 0;
    // Cat_Ship_Rates: the rows as read (zonenum 0 for new ones) and as edited.
    std::vector<platform::Record> m_bandBase;
    std::vector<platform::Record> m_bands;
    std::optional<std::pair<size_t, BandColumn>> m_bandFocus;
    platform::Decimal m_percent[3];
    std::vector<SkuLine> m_skuLines;
    std::vector<WizardLine> m_loginLines;
    int m_loginCurrent = -1;
};

/// Runs the welcome screen; then the wizard.
void setup_wizard_intro(core::Session& session);
void setup_wizard(core::Session& session);

/// Registers "setup_wizard_intro" and "setup_wizard".
void registerSetupWizard(core::Modules& modules);

}  // namespace quorvane::config
