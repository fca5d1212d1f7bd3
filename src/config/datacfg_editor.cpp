/*
 * Runs the settings screen of one data set: constant tables describe its pages, controls and code
 * lists, and an editor works by field name on a copy of the stored row. The constructor takes the
 * copy, the control handlers read and change it, and save() writes it and then moves secrets to
 * the vault inside one transaction. The chosen slip type is kept apart from the copy, in
 * m_slipType, until save() puts it back. The grid that browse() opens works on the stored row
 * instead, so the copy and the slip type are loaded again once it closes.
 */
#include "config/datacfg_editor.h"

#include <optional>
#include <utility>

#include "config/datacfg_secrets.h"
#include "config/print_defaults.h"
#include "core/field_input.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::config {

using platform::Decimal;
using platform::Value;
using C = DatacfgControl;

namespace {

// These captions also serve as keys: a control belongs to the page whose caption it carries. The
// page table and the item table share the constants, so rewording one here keeps both in step.
constexpr std::string_view kCoInfo = "Co. Info";
constexpr std::string_view kCustomers = "Customers";
constexpr std::string_view kOrders = "Orders";
constexpr std::string_view kSlips = "P.S. / P.T.";
constexpr std::string_view kBatch = "CC Batch / Export";
constexpr std::string_view kClubs = "Clubs";
constexpr std::string_view kPayments = "Pymts / P.O.";
constexpr std::string_view kMisc = "Misc";

// Only the argument is lowercased, so the field names in kDatacfgItems must be written in lower
// case to be found. The first match wins, and the pointer stays valid because the table is const.
// Null means that the field has no control on any page, which callers must allow for.
const DatacfgItem* itemOf(std::string_view field) {
    const std::string name = platform::lower(field);
    for (const DatacfgItem& item : kDatacfgItems) {
        // Headings, labels and the copy buttons have an empty field; without the first test, an
        // empty name would match the first heading.
        if (!item.field.empty() && item.field == name) {
            return &item;
        }
    }
    return nullptr;
}

/// The decimals of a mask's largest value ("9999.99" has 2).
int maskDecimals(std::string_view max) {
    // For "9999.99" the size is 7 and the point is at 4, so 7 - 4 - 1 = 2. A mask without a point,
    // such as "9999", takes no decimals.
    const size_t point = max.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(max.size() - point - 1);
}

/// The number typed into a masked field, or nullopt when the mask would not take it. The
/// mask's digits come from its largest value ("9999.99": four whole digits, two decimals).
std::optional<Decimal> maskedNumber(const DatacfgItem& item, const std::string& typed) {
    // Pass only Number items: for the folder controls the same member holds a button caption.
    const std::string_view max = item.extra;
    const size_t point = max.find('.');
    // Without a point the whole mask counts as whole digits: "99" gives two, and zero decimals.
    const int whole = static_cast<int>(point == std::string_view::npos ? max.size() : point);
    return core::maskedNumber(typed, whole, maskDecimals(max));
}

}  // namespace

const std::array<DatacfgPage, 8> kDatacfgPages = {{
    {kCoInfo, "Details of company utilizing selected data set."},
    {kCustomers, ""},
    {kOrders, ""},
    {kSlips, "Packing slip / picking ticket options"},
    {kBatch, ""},
    {kClubs, ""},
    {kPayments, ""},
    {kMisc, ""},
}};

// The values stand in the member order of DatacfgItem: page, control, field, caption, tooltip,
// extra, prompt. A mask or button caption therefore needs a tooltip before it, if only an empty
// one. The mask of a Number item both limits what setText() takes and sets the decimals text()
// shows, so a change to it affects both directions.
const std::vector<DatacfgItem> kDatacfgItems = {
    {kCoInfo, C::Heading, "",
     "Billing Address:", "(Billing) Address of company for opening screen, purchase orders, etc."},
    {kCoInfo, C::Text, "co_name", "Company Name"},
    {kCoInfo, C::Text, "co_addr", "Address"},
    {kCoInfo, C::Text, "co_addr2", "Address 2"},
    {kCoInfo, C::Text, "co_city", "City"},
    {kCoInfo, C::Text, "co_state", "State"},
    {kCoInfo, C::Text, "co_zipcode", "ZIP"},
    {kCoInfo, C::Text, "co_phone", "Phone Number"},
    {kCoInfo, C::Text, "co_fax", "Fax Number"},
    {kCoInfo, C::Text, "co_email", "E-mail Address"},
    {kCoInfo, C::Text, "custservph", "Cust Service Ph #"},
    {kCoInfo, C::Heading, "", "Shipping Address:", "Shipping address for purchase orders, etc."},
    {kCoInfo, C::Text, "ship_name", "Company Name"},
    {kCoInfo, C::Text, "ship_addr", "Address"},
    {kCoInfo, C::Text, "ship_addr2", "Address 2"},
    {kCoInfo, C::Text, "ship_city", "City"},
    {kCoInfo, C::Text, "ship_state", "State"},
    {kCoInfo, C::Text, "ship_zip", "ZIP"},
    {kCoInfo, C::Text, "ship_phone", "Phone Number"},
    {kCoInfo, C::Text, "ship_fax", "Fax Number"},
    {kCoInfo, C::CopyButtons, "", ""},

    {kCustomers, C::CaseChoice, "caddrcase", "Customer Address Formatting: ",
     "Formats character data from NCOA Update and when adding customer that was not found "
     "when doing a search."},
    {kCustomers, C::Check, "hide_ccnum", "Hide customer's credit card numbers (customer screen)?"},
    {kCustomers, C::Check, "shortcsrch",
     "Customer Search -- pressing <ENTER> while on the ZIP field skips to the SEARCH button?"},
    {kCustomers, C::Check, "use_cpt_no", "Use customer purchase type no.?"},
    {kCustomers, C::Number, "dft_cpt_no", "Default customer purchase type no.", "", "9999"},

    {kOrders, C::Number, "shipcalcmx", "Maximum Value for Shipping Calculations", "", "9999.99"},
    {kOrders, C::Number, "resid_chg", "Extra shipping charge for residential orders", "", "999.99"},
    {kOrders, C::Number, "shpspecial",
     "Special Shipping cost added onto normal shipping.  Used only for AK, HI, and PR", "",
     "999.99"},
    {kOrders, C::Check, "pend_chks",
     "Automatically mark all check orders as PENDING HOLD status? (So they can be reviewed "
     "before shipment)"},
    {kOrders, C::Check, "use_ad_dis", "Use order source key discount?"},
    {kOrders, C::Check, "use_cskdis", "Use customer source key discount?"},
    {kOrders, C::Check, "editorder",
     "Allow users to edit the order after it is marked authorized?"},
    {kOrders, C::Check, "dft_noshca",
     "Set default on new orders to have the NO SHIP CALC check box checked?"},
    {kOrders, C::Folder, "dropshpdir", "", "", "Drop Ship Directory",
     "Select the directory you would like to store drop ship documents in"},
    {kOrders, C::Number, "ref_limit", "Refund Limit (in days)",
     "No refund unless requested within this number of days (zero indicates no limit)", "999.99"},
    {kOrders, C::Check, "set_sv_wt", "Auto set ship method based upon weight?"},

    {kSlips, C::Check, "uselogo", "Use picture/logo on packing slip?:"},
    {kSlips, C::Memo, "defaultmsg", "Default message on packing slip:"},
    {kSlips, C::SlipType, "pckslptype", "Type for Batch Printing:"},
    {kSlips, C::Text, "packslipfm", "Custom Packing Slip form:"},
    {kSlips, C::Check, "ps_sortodr", "Print Batch -- sort by order number?"},
    {kSlips, C::Number, "psbatchsiz", "Maximum size of packing slip print batches:", "", "9999"},

    {kBatch, C::Heading, "", "Credit Card Options:"},
    {kBatch, C::Check, "verify_adr", "Verify the address during credit card processing?"},
    {kBatch, C::Number, "badcctries",
     "Number of tries for declined credit cards before marking the order as PENDING HOLD:", "",
     "9999"},
    {kBatch, C::Check, "bhnoncc",
     "Include non-credit card orders in the payment processing batch (for visibility)?"},
    {kBatch, C::Number, "ccbhmax", "Max number of records to include in each credit card batch?",
     "", "9999"},
    {kBatch, C::Check, "cust_ccsav", "Save the credit card number to the customer table?"},
    {kBatch, C::Check, "cc_addrful", "Use Entire Address 1 Line?",
     "If this is NOT checked,  only numbers will be included in the address line."},
    {kBatch, C::Check, "apply_poa", "Apply POA funds during processing?"},
    {kBatch, C::Heading, "", "DVP Export Batch Options:"},
    {kBatch, C::Check, "rmvccfmexp", "Remove credit card info from \"export to DVP\" file?"},
    {kBatch, C::Check, "exp_procss", "Export only processed orders in the \"export to DVP\" file?"},
    {kBatch, C::Check, "exp_settld", "Export only settled orders in the \"export to DVP\" file?"},
    {kBatch, C::Check, "exp_fulfil", "Use criteria for exporting to fulfillment service"},

    {kClubs, C::Heading, "", "Replenishment Club Options:"},
    {kClubs, C::Check, "cb_bumpexp",
     "If the credit card expiration date is expired, add 1 year to it."},
    {kClubs, C::Number, "rclub_freq",
     "Default frequency:  2 would be \"2 weeks\" if the unit of frequency was \"W\", etc.", "",
     "99"},
    {kClubs, C::Label, "", "Default unit of frequency: "},
    {kClubs, C::Heading, "", "Continuity Club Options:"},
    {kClubs, C::Text, "aarc_sku", "Auto Add Item:"},
    {kClubs, C::Number, "aarc_price", "Auto Add Price of Item:", "", "99999.99"},
    {kClubs, C::Text, "aarc_shvia", "Auto Add Shipping Method:"},
    {kClubs, C::Number, "aarc_shcst", "Auto Add Shipping Cost:", "", "99.99"},

    {kPayments, C::Heading, "", "Purchase Order Options:"},
    {kPayments, C::Folder, "po_doc_dir", "Directory where Purchase Order .DOC files are stored: ",
     "Directory location of purchase orde email attachment (WORD .DOC file)", "Select",
     "Select the directory for storing the PO email attachment file"},
    {kPayments, C::Text, "po_form", "Custom Purchase Order form:",
     "If a custom form is not specified, the PO module uses the default system PO."},
    {kPayments, C::Text, "faxcmd", "Fax send command for purchase orders:",
     "Program and arguments run to fax a purchase order ({number} {file} {subject} {company} "
     "{to} {cover} {port} {progress}); empty: purchase orders are not faxed"},
    {kPayments, C::Number, "faxtimeout", "Fax send command time limit (seconds, 0 = 120):", "",
     "99999"},
    {kPayments, C::Heading, "", "Payment Screen Options:"},
    {kPayments, C::Check, "nosavedfcc", "Doni't update the customer with CC # from payment record"},
    {kPayments, C::Check, "set_no_pay",
     "Auto set payments (b/o release) authorized/settled when customer accommodation"},

    {kMisc, C::Heading, "", "Miscellaneous Options:"},
    {kMisc, C::FolderDisplay, "icverdir", "",
     "Select ICVerify directory:  Location of request and answer files and backup directory",
     "ICVerify Dir", "Select the directory you would like to store IC Verify files in"},
    {kMisc, C::Text, "icvclerk",
     "Identifier string for IC Verify 'Set' file.  The clerk value tells IC Verify from which "
     "company the request file is being sent.  Default value is 'rify'"},
    {kMisc, C::Text, "mailsender", "Sender email address.  (e.g. orders@mycompany.com)"},
    {kMisc, C::Text, "mailserver", "SMTP server.  Used to send outgoing E-mail"},
    {kMisc, C::Check, "inv_log",
     "Enable the inventory logging feature?  This records any impact upon reserved or on hand "
     "counts."},
    {kMisc, C::Check, "inv_fractn", "Allow the inventory to go down to fractions?"},
    {kMisc, C::Check, "rmv_addr2",
     "Cust Dedupe -- Ignore the address 2 line criteria when doing auto merge?"},
    {kMisc, C::FolderDisplay, "ctm_sr_dir", "", "Select location of CUSTOM directory", "Custom Dir",
     "Select the CUSTOM directory:"},
};

// The pairs are spelled out because the names do not follow from a change of prefix: co_zipcode
// goes with ship_zip.
const std::array<std::pair<std::string_view, std::string_view>, 8> kAddressCopyFields = {{
    {"co_name", "ship_name"},
    {"co_addr", "ship_addr"},
    {"co_addr2", "ship_addr2"},
    {"co_city", "ship_city"},
    {"co_state", "ship_state"},
    {"co_zipcode", "ship_zip"},
    {"co_phone", "ship_phone"},
    {"co_fax", "ship_fax"},
}};

// The position in this list is the row number used by caseChoice() and chooseCase(). Keep the
// codes in upper case, since caseChoice() raises the stored value to upper case before comparing.
const std::array<std::pair<std::string_view, std::string_view>, 3> kAddressCaseChoices = {{
    {"No Change", "AS_IS"},
    {"Proper Case", "PROPER"},
    {"Upper Case", "UPPER"},
}};

// An option's number is its position plus one, because 0 stands for neither. Reordering the
// entries changes what slipType() means to its callers.
const std::array<std::pair<std::string_view, std::string_view>, 2> kSlipTypeOptions = {{
    {"Picking Ticket (PICK)", "PICK"},
    {"Packing Slip (PACK)", "PACK"},
}};

// The editor keeps a reference to the session, which must outlive it. The copy is taken here, so
// the values are there before the screen is shown.
DatacfgEditor::DatacfgEditor(core::Session& session)
    : m_session(session), m_tmpdatacfg(session, "datacfg") {
    openingSteps();
}

// Loads the copy and derives the slip option from it; browse() runs it again after the stored row
// may have changed. Both paths reset m_slipType, so an option from an earlier load cannot linger.
void DatacfgEditor::openingSteps() {
    if (!m_tmpdatacfg.take()) {
        m_slipType = 0;
        return;
    }
    // The comparison is exact: "PACK" matches index 1 and gives option 2, while a value that is in
    // neither entry leaves 0.
    const std::string type = m_tmpdatacfg.text("pckslptype");
    m_slipType = 0;
    for (size_t i = 0; i < kSlipTypeOptions.size(); ++i) {
        if (type == kSlipTypeOptions[i].second) {
            m_slipType = static_cast<int>(i) + 1;
        }
    }
}

// The row test comes first, so the copy's values are consulted only once a row has been taken.
bool DatacfgEditor::hasField(std::string_view field) const {
    return hasRow() && m_tmpdatacfg.values().has(field);
}

int DatacfgEditor::width(std::string_view field) const {
    if (!hasField(field)) {
        return 0;
    }
    const platform::TableSchema& schema = m_tmpdatacfg.values().schema();
    // The index is cast to an unsigned type and used unchecked, so the hasField() test above must
    // stay ahead of it.
    const platform::FieldDef& def = schema.fields()[static_cast<size_t>(schema.fieldIndex(field))];
    // A memo's 0 means no limit rather than no room; setText() likewise skips the length test for
    // memos. Use hasField() to tell a memo from a field the row lacks.
    return def.type == 'M' ? 0 : def.width;
}

std::string DatacfgEditor::text(std::string_view field) const {
    if (!hasField(field)) {
        return {};
    }
    const Value& value = m_tmpdatacfg.get(field);
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    const DatacfgItem* item = itemOf(field);
    // The control is checked before the mask is read, because a folder item's button caption is
    // not a mask. A numeric field without a Number control is shown with no decimals, while one
    // masked "999.99" gets two.
    const int decimals =
        item != nullptr && item->control == C::Number ? maskDecimals(item->extra) : 0;
    if (value.isDecimal()) {
        return value.decimal().toString(decimals);
    }
    if (value.isInteger()) {
        return Decimal(value.integer()).toString(decimals);
    }
    return value.display();
}

bool DatacfgEditor::checked(std::string_view field) const {
    if (!hasField(field)) {
        return false;
    }
    const Value& value = m_tmpdatacfg.get(field);
    // The kind is tested first, so a field of another kind reads as unchecked instead of being
    // asked for a logical value.
    return value.isLogical() && value.logical();
}

// Number controls are checked against their mask and return early; what remains must be a text
// field and passes the folder and length tests. The copy is set only after the tests of its branch
// have passed, so a refusal changes nothing.
bool DatacfgEditor::setText(std::string_view field, const std::string& typed) {
    if (!hasField(field)) {
        return false;
    }
    const DatacfgItem* item = itemOf(field);
    const platform::FieldDef& def = m_tmpdatacfg.values().schema().fields()[static_cast<size_t>(
        m_tmpdatacfg.values().schema().fieldIndex(field))];
    if (item != nullptr && item->control == C::Number) {
        const std::optional<Decimal> number = maskedNumber(*item, typed);
        if (!number) {
            return false;
        }
        // The value must match the field's own kind. Taking the whole part loses nothing for an
        // integer field whose mask has no point, since the mask has already refused decimals.
        m_tmpdatacfg.set(field, def.kind() == platform::ValueKind::Integer
                                    ? Value(number->wholePart())
                                    : Value(*number));
        return true;
    }
    // Logical fields are refused here and go through setChecked(), as do numeric fields that have
    // no Number control.
    if (def.kind() != platform::ValueKind::Text) {
        return false;
    }
    if (item != nullptr && (item->control == C::Folder || item->control == C::FolderDisplay) &&
        core::hasControlCharacter(typed)) {
        m_session.ui().message(platform::MessageKind::Message, core::kFolderControlCharacters);
        return false;
    }
    // The length is counted in characters and without trailing blanks: ten letters and three
    // blanks fit a field of width 10. The text is then stored as typed, and text() trims the
    // blanks when it is read back.
    if (def.type != 'M' &&
        platform::charCount(platform::rtrim(typed)) > static_cast<size_t>(def.width)) {
        return false;
    }
    m_tmpdatacfg.set(field, Value(typed));
    return true;
}

// A missing field or one that is not logical is ignored without a message.
void DatacfgEditor::setChecked(std::string_view field, bool on) {
    if (hasField(field) && m_tmpdatacfg.get(field).isLogical()) {
        m_tmpdatacfg.set(field, Value(on));
    }
}

void DatacfgEditor::leave(std::string_view field) {
    // The value is converted to a number first, so the zero test does not depend on how the field
    // stores it. The notice only informs; the copy is not touched.
    if (platform::lower(field) == "shipcalcmx" && hasField(field) &&
        m_tmpdatacfg.get(field).as(platform::ValueKind::Number).decimal().isZero()) {
        m_session.ui().message(platform::MessageKind::Message, kNoShippingCalculationNotice);
    }
}

int DatacfgEditor::caseChoice() const {
    // Blanks and letter case are evened out before the lookup, so a stored " proper " becomes
    // "PROPER" and gives row 1. An empty value matches no code and gives -1.
    const std::string code = platform::upper(platform::alltrim(text("caddrcase")));
    for (size_t i = 0; i < kAddressCaseChoices.size(); ++i) {
        if (code == kAddressCaseChoices[i].second) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DatacfgEditor::chooseCase(int row) {
    // The -1 that caseChoice() returns for an unknown code is ignored here, so passing it back
    // leaves the stored value alone.
    if (row >= 0 && row < static_cast<int>(kAddressCaseChoices.size()) && hasField("caddrcase")) {
        m_tmpdatacfg.set("caddrcase",
                         Value(std::string(kAddressCaseChoices[static_cast<size_t>(row)].second)));
    }
}

void DatacfgEditor::setSlipType(int option) {
    // The upper bound is inclusive because options count from 1. save() uses the option minus one
    // as an index, so this range must hold. The copy itself is unchanged until then.
    if (option >= 0 && option <= static_cast<int>(kSlipTypeOptions.size())) {
        m_slipType = option;
    }
}

// Both sides are fields of the copy, so text typed but not yet saved is copied too, and an empty
// source field empties its target. Nothing reaches the stored row before save().
void DatacfgEditor::copyFields(bool toShipping) {
    if (!hasRow()) {
        return;
    }
    for (const auto& [billing, shipping] : kAddressCopyFields) {
        // With toShipping true, co_city is read and ship_city is set; with false the same pair
        // runs the other way.
        const std::string_view from = toShipping ? billing : shipping;
        const std::string_view to = toShipping ? shipping : billing;
        m_tmpdatacfg.set(to, m_tmpdatacfg.get(from));
    }
}

void DatacfgEditor::copyToShipping() {
    copyFields(true);
}

void DatacfgEditor::copyToBilling() {
    copyFields(false);
}

void DatacfgEditor::chooseFolder(std::string_view field) {
    const DatacfgItem* item = itemOf(field);
    if (item == nullptr || !hasField(field) ||
        (item->control != C::Folder && item->control != C::FolderDisplay)) {
        return;
    }
    std::optional<std::string> chosen =
        m_session.ui().chooseFolder(std::string(item->prompt), text(field));
    // No value means that the picker was cancelled. The result of setText() can be dropped because
    // a refused folder leaves the field as it was.
    if (chosen) {
        (void)setText(field, *chosen);
    }
}

void DatacfgEditor::save() {
    guarded([this] {
        if (!m_session.ui().yesno(kDatacfgSaveQuestion, true)) {
            return;
        }
        // Without a row there is nothing to write, so a Yes just closes the screen.
        if (!hasRow()) {
            close();
            return;
        }
        // The option enters the copy only here and must do so before write(), or the choice would
        // not be stored. Option 2 reads index 1, "PACK"; option 0 stores an empty text and is
        // handled apart because it would index -1.
        m_tmpdatacfg.set(
            "pckslptype",
            Value(std::string(m_slipType == 0
                                  ? std::string_view()
                                  : kSlipTypeOptions[static_cast<size_t>(m_slipType - 1)].second)));
        // The open table supplies the connection for the transaction; without it the method
        // returns and the screen stays open.
        platform::Table* row = m_session.area("datacfg");
        if (row == nullptr) {
            return;
        }
        // The transaction starts before the write and ends after the vault step, so the settings
        // and the moved secrets are committed together. If write() fails, the return leaves this
        // scope without a commit and without closing the screen.
        platform::Transaction transaction(row->database().connection());
        if (!m_tmpdatacfg.write()) {
            return;
        }
        // The row is read again after the write so that the vault step works on the values just
        // stored; the end-of-file test skips that step when no row is left.
        row->refresh();
        if (!row->eof()) {
            // A row written before the vault loses its clear secrets with this write.
            (void)moveDatacfgSecretsToVault(m_session, *row);
        }
        transaction.commit();
        close();
    });
}

// Nothing has to be undone, because pending edits exist only in the copy and m_slipType. Changes
// made through browse() are already in the stored row and stay there.
void DatacfgEditor::cancel() {
    guarded([this] {
        if (m_session.ui().yesno(kDatacfgCancelQuestion, true)) {
            close();
        }
    });
}

void DatacfgEditor::browse() {
    guarded([this] {
        if (m_session.area("datacfg") == nullptr) {
            return;
        }
        DatacfgBrowse grid(m_session);
        m_session.screens().show(grid);
        // Both steps follow the grid because it may have changed the row: first the session's
        // print defaults are derived again, then the copy and the slip option are reloaded.
        // Skipping the reload would leave the pages showing the values from before the grid was
        // opened.
        Set_Pick_or_Pack_Variables(m_session);
        openingSteps();
    });
}

// The rules are filled in completely before they are handed over, since setRules() takes them by
// move. The masked columns come from kDatacfgSecretFields, so a secret added to that list is
// masked here too.
DatacfgBrowse::DatacfgBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), "datacfg") {
    core::TableGridRules rules;
    rules.hideSafeForms = true;
    rules.numbersWithinWidth = true;
    for (std::string_view field : kDatacfgSecretFields) {
        rules.masked.emplace_back(field);
    }
    // The callback holds the session by reference and stays with the grid's rules, so the session
    // must outlive the grid. Its result is that of storeDatacfgSecret(), passed on unchanged.
    rules.write = [&session](platform::Table& table, const std::string& field,
                             const std::string& typed) {
        return storeDatacfgSecret(session, table, field, typed);
    };
    setRules(std::move(rules));
}

// The table is opened before the editor is built, because the constructor takes the copy at once.
// A table that is already open is used as it stands and is not closed here.
void datacfg(core::Session& session) {
    if (session.area("datacfg") == nullptr) {
        core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    }
    DatacfgEditor editor(session);
    session.screens().show(editor);
}

// The handler takes an argument list to fit the module signature but ignores it; the editor works
// on the session's current data set.
void registerDatacfg(core::Modules& modules) {
    modules.add("datacfg",
                [](core::Session& session, const std::vector<Value>&) { datacfg(session); });
}

}  // namespace quorvane::config
