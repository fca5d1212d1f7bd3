/*
 * Answers yes/no questions about orders, customers, settings and folders, and carries out a few
 * shared tasks such as case conversion and label printing. The functions mostly work on the
 * current row of a session area (the selected one, `datacfg`, `cust`, `orvlcust`), so the caller
 * must have the right row current beforehand. Opening tables or running a module can move the
 * selection, so several functions note the selected area and select it again when done. Single-row
 * lookups in shared tables go through seekAndKeep, which hands the row to a callback while it is
 * current. Messages to the user go through session.ui().
 */
#include "order_entry/order_services.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using core::GetFileName;
using core::ModeClause;
using core::Session;

namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Table;
using platform::Value;

constexpr const char* kProgram = "ORDER_SERVICES";

// Text made only of spaces counts as blank, which is how an unfilled fixed-width character field
// reads.
bool isBlank(std::string_view text) {
    return platform::alltrim(text).empty();
}

// Anything that is not a number becomes 0, which the callers treat as "none": criterion 0 is not
// chosen yet, and customer number 0 is refused.
int64_t numberOf(const Value& value) {
    return value.isNumeric() ? value.integer() : 0;
}

// A value that is not a date becomes a default Date, so IsValidOCM can treat a missing date as an
// open end.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

std::string fieldText(const Value& value) {
    return value.isText() ? value.text() : value.display();
}

// The answer of the box is dropped, so callers go on the same way however it is closed.
void systemMessage(Session& session, std::string text) {
    platform::SystemBox box;
    box.text = std::move(text);
    (void)session.ui().systemBox(box);
}

/// Another session (or the criteria form) may have stored a criterion since the row was
/// read, so the settings row is read again before it is tested.
int64_t completionCriterion(Session& session) {
    if (Table* datacfg = session.area("datacfg")) {
        // Past the last row there is no row to reread, so the cursor goes to the first one;
        // otherwise the current row is refreshed in place.
        if (datacfg->eof()) {
            datacfg->goTop();
        } else {
            datacfg->refresh();
        }
    }
    return numberOf(config::rowValue(session, "datacfg", "comp_crit"));
}

bool isExistingFolder(Session& session, std::string_view folder) {
    if (isBlank(folder)) {
        return false;
    }
    // With an error_code, is_directory returns false instead of throwing, so a folder that cannot
    // be reached counts as not existing.
    std::error_code error;
    return fs::is_directory(localFolder(session, folder), error);
}

bool isExistingFile(const fs::path& file) {
    std::error_code error;
    return fs::exists(file, error) && !fs::is_directory(file, error);
}

/// Form files come from an installation made on a case-blind system, so the name is
/// looked for in any letter case.
/// The folder `name` in `parent`: the one of that exact name, else one whose name differs
/// from it only in case; the exact path when there is neither.
fs::path childFolder(const fs::path& parent, const std::string& name) {
    // The exact name is tried first, so where "custom" and "Custom" both exist as separate
    // folders, the one spelled as asked wins over the scan.
    std::error_code error;
    if (fs::is_directory(parent / name, error)) {
        return parent / name;
    }
    // A parent that cannot be read sets `error`; the scan is skipped and the exact path is
    // returned, which the caller then finds to hold nothing.
    fs::directory_iterator it(parent, error);
    if (!error) {
        const std::string wanted = platform::lower(name);
        for (const fs::directory_entry& entry : it) {
            if (platform::lower(entry.path().filename().string()) == wanted &&
                entry.is_directory(error)) {
                return entry.path();
            }
        }
    }
    return parent / name;
}

// True when the folder holds a file of this name in any letter case, so "SLIP.FRX" is met by
// "slip.frx". The direct test saves reading the whole folder when the spelling matches.
bool folderHoldsFile(const fs::path& folder, const std::string& name) {
    if (isExistingFile(folder / name)) {
        return true;
    }
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return false;
    }
    const std::string wanted = platform::lower(name);
    for (const fs::directory_entry& entry : it) {
        // A subfolder that happens to bear the wanted name is not a match.
        if (platform::lower(entry.path().filename().string()) == wanted &&
            !entry.is_directory(error)) {
            return true;
        }
    }
    return false;
}

/// The folder picker until a folder is chosen or the user gives up ("" then).
std::string chooseDirectory(Session& session) {
    // A cancelled picker and a blank choice are handled alike: both lead to the question, and only
    // No ends the loop without a folder.
    for (;;) {
        std::optional<std::string> chosen =
            session.ui().chooseFolder("Directory:", session.dataSet.tempdir);
        if (chosen && !isBlank(*chosen)) {
            return platform::alltrim(*chosen);
        }
        if (!session.ui().yesno("You must select a directory before continuing.  Do you want to "
                                "select a directory?")) {
            return {};
        }
    }
}

/// Seeks a key in a tag and hands the row found to `use`; the table's order and position
/// are put back afterwards.
template <typename Use>
bool seekAndKeep(Table& table, std::string_view tag, const Value& key, Use use) {
    // Order and position must be noted before setOrder and seek, because both can change them.
    // When the tag cannot be set, nothing is sought and the result is false. After the return the
    // found row is no longer current, so `use` has to copy out whatever the caller needs.
    const std::string order = table.order();
    const Table::Position position = table.position();
    bool found = false;
    if (table.setOrder(tag)) {
        found = table.seek(key, platform::SeekMode::Exact);
        if (found) {
            use(table);
        }
    }
    (void)table.setOrder(order);
    table.restore(position);
    return found;
}

std::string userCaseChoice(Session& session) {
    // "ENTERED" stands when there is no login id, no `logins` table or no matching row;
    // convertCase then leaves the text as typed. A row that is found replaces it even if its field
    // is blank, which has the same effect.
    std::string choice = "ENTERED";
    const std::string id = platform::alltrim(session.login.lastid);
    Table* logins = openedTable(session, "logins", session.dataSet.originaldir, ModeClause::SHARED,
                                "sales_id", kProgram);
    if (logins != nullptr && !id.empty()) {
        (void)seekAndKeep(*logins, "sales_id", Value(id), [&](Table& row) {
            choice = platform::upper(platform::alltrim(fieldText(row.get("case4save"))));
        });
    }
    return choice;
}

/// `srchtemp` as the label printing reads it: the customer's row and `selected` "Yes".
void buildLabelSelection(Session& session, int64_t custnum) {
    // Without a registered `cust` layout no area is added. If the customer is not found,
    // `srchtemp` is still added, but empty.
    const platform::TableSchema* custSchema = session.store().registry().find("cust");
    if (custSchema == nullptr) {
        return;
    }
    platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
    def.fields = custSchema->fields();
    // Added only when the customer layout lacks it, so that the work table does not declare the
    // field twice.
    if (custSchema->field("selected") == nullptr) {
        def.fields.push_back({"selected", 'C', 3, 0});
    }
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    std::unique_ptr<platform::WorkTable> selection =
        platform::WorkTable::create(session.store().work(), layout, "srchtemp");
    if (Table* cust = openedTable(session, "cust", session.dataSet.datadir, ModeClause::SHARED, {},
                                  kProgram)) {
        (void)seekAndKeep(*cust, "custnum", Value(custnum), [&](Table& found) {
            platform::Record row(selection->schema());
            const platform::Record& customer = found.record();
            for (int i = 0; i < customer.size(); ++i) {
                // Fields are matched by name, not by position, so a field of the open table that
                // the registered layout does not have is skipped.
                const std::string& field = customer.schema().fields()[static_cast<size_t>(i)].name;
                if (row.has(field)) {
                    row.set(field, customer.at(i));
                }
            }
            row.set("selected", Value("Yes"));
            (void)selection->append(row);
        });
    }
    // The session takes over ownership here, so rows have to be appended before this line;
    // `selection` is empty afterwards.
    session.addArea(std::move(selection));
}

}  // namespace

bool Is_Order_Completed(Session& session) {
    return Is_Order_Completed(session, {});
}

// Judges the current row of the selected area, so the caller must have the order's table selected.
// Values in `pending` take precedence over the row, which lets an order be tested as it will stand
// after a write that has not happened yet.
bool Is_Order_Completed(Session& session,
                        const std::vector<std::pair<std::string, Value>>& pending) {
    // Kept for two reasons: reading the criterion or running the setup form may change the
    // selection, and this is also the area the order's fields are read from below.
    const std::string selected = session.selected();
    int64_t criterion = completionCriterion(session);
    if (criterion == 0) {
        // The criteria form is modal: once it is left without a criterion, asking again
        // would keep the user in a loop he cannot leave, so the order counts as not completed.
        session.ui().message(std::string(kNoCompletionCriterionText));
        const bool ran = session.modules.run(session, "setup");
        criterion = ran ? completionCriterion(session) : 0;
        if (criterion == 0) {
            session.select(selected);
            return false;
        }
    }
    session.select(selected);

    // The first pending entry with exactly this name wins, even when its value is empty. With a
    // stored `shiptrack` and an empty pending one, the field counts as not filled.
    auto value = [&](std::string_view field) -> Value {
        for (const auto& [name, written] : pending) {
            if (name == field) {
                return written;
            }
        }
        return config::rowValue(session, selected, field);
    };
    auto filled = [&](std::string_view field) { return !value(field).isEmpty(); };
    auto logical = [&](std::string_view field) { return platform::logicalOf(value(field)); };
    // Either a tracking number or a ship date is enough, but a hold overrides both: `fxshipdate`
    // filled and `shphold` true gives not shipped.
    const bool shipped = (filled("shiptrack") || filled("fxshipdate")) && !logical("shphold");
    const bool settled = logical("settled");
    const bool sentToPos = filled("senttopos");
    const bool exported = filled("exp_batch");
    // Each criterion is its own combination, not a step up from the one before: 4 leaves out
    // `settled`, and 5 looks at the export batch alone, whatever the shipping state. With
    // criterion 3, an order that is settled and shipped but has an empty `senttopos` is not
    // completed. An unknown number never completes an order.
    switch (criterion) {
        case 1:
            return shipped;
        case 2:
            return settled && shipped;
        case 3:
            return settled && shipped && sentToPos;
        case 4:
            return shipped && sentToPos;
        case 5:
            return exported;
        default:
            return false;
    }
}

// Tests the settings in a fixed order and stops at the first one missing, so the user hears of one
// problem at a time. A type other than EMAIL or FAX has no tests and passes. The result is the
// same whether or not the message is shown.
bool Check_DataCFG(Session& session, std::string_view checkType, bool showMessage) {
    const std::string type = platform::upper(platform::alltrim(checkType));
    auto setting = [&](std::string_view field) {
        return config::rowText(session, "datacfg", field);
    };
    std::string failure;
    if (type == "EMAIL") {
        // The contact's address is tested only if the memory variable exists; without it the
        // settings alone decide. The fax number below follows the same rule.
        const Value* email = session.memvar("c1email");
        if (isBlank(setting("po_doc_dir"))) {
            failure = "Email attachment directory has not been established.";
        } else if (isBlank(setting("mailserver"))) {
            failure = "Email server address has not been established.";
        } else if (isBlank(setting("mailsender"))) {
            failure = "Email sender address has not been established.";
        } else if (email != nullptr && email->isEmpty()) {
            failure = "Vendor primary contact email address has not been established.";
        }
    } else if (type == "FAX") {
        const Value* fax = session.memvar("c1fax");
        if (isBlank(setting("commport"))) {
            failure = "Fax modem comm port has not been established.";
        } else if (fax != nullptr && payments::NumbersOnly(fieldText(*fax)).empty()) {
            failure = "Vendor primary contact fax number has not been established.";
        }
    }
    if (!failure.empty() && showMessage) {
        session.ui().message(failure);
    }
    return failure.empty();
}

// Checks the folder stored in a field of the table's current row and lets the user replace it on
// the spot. An area that is not open, has no current row or lacks the field gives false without a
// message.
bool Validate_Directory(Session& session, std::string_view tableName, std::string_view fieldName) {
    const std::string table = platform::alltrim(tableName);
    const std::string field = platform::alltrim(fieldName);
    Table* t = session.area(table);
    if (t == nullptr || t->eof() || !t->record().has(field)) {
        return false;
    }
    const std::string current = platform::alltrim(fieldText(t->get(field)));
    if (current.empty()) {
        systemMessage(session, field + " field in the " + table +
                                   " table is empty.  Please select a directory.");
        t->replace(field, Value(chooseDirectory(session)));
    } else if (!isExistingFolder(session, current)) {
        // On No the stored path stays as it is, and the final test returns false for it.
        if (session.ui().yesno("Invalid directory in the " + table + " table (" + field +
                               ").  You must select a valid directory before continuing.  "
                               "Select directory?")) {
            t->replace(field, Value(chooseDirectory(session)));
        }
    }
    // The field is read again, so the result judges what is stored now, including a folder just
    // chosen. If the user gave up, the field is blank and the result is false.
    return isExistingFolder(session, fieldText(t->get(field)));
}

// The choice is compared trimmed and in any letter case; one other than UPPER, LOWER or PROPER
// returns the text unchanged.
std::string convertCase(std::string_view text, std::string_view choice) {
    const std::string how = platform::upper(platform::alltrim(choice));
    if (how == "UPPER") {
        return platform::upper(text);
    }
    if (how == "LOWER") {
        return platform::lower(text);
    }
    if (how != "PROPER") {
        return std::string(text);
    }
    std::string result = platform::lower(text);
    bool wordStart = true;
    for (char& c : result) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for accented letters, hence the unsigned copy.
        const auto u = static_cast<unsigned char>(c);
        if (wordStart && std::isalpha(u)) {
            c = static_cast<char>(std::toupper(u));
        }
        // Only white space starts a new word, so "MARY ANN" becomes "Mary Ann" but "O'BRIEN-SMITH"
        // becomes "O'brien-smith". A leading digit uses up the start: "3RD" becomes "3rd".
        wordStart = std::isspace(u) != 0;
    }
    return result;
}

// Looks up the user's choice once for the whole record and changes it in memory only; storing it
// is left to the caller. Fields the record lacks or that are not text are passed over.
void Convert_Case_Of_Cust_Fields(Session& session, platform::Record& customer) {
    const std::string choice = userCaseChoice(session);
    if (choice != "UPPER" && choice != "LOWER" && choice != "PROPER") {
        return;
    }
    for (std::string_view field : kCaseConvertedFields) {
        if (customer.has(field) && customer.get(field).isText()) {
            customer.set(field, Value(convertCase(customer.get(field).text(), choice)));
        }
    }
}

std::string Change_Case(Session& session, std::string_view text) {
    return convertCase(text, userCaseChoice(session));
}

// A number given by the caller takes precedence over the current `cust` row. Below 1, which
// includes a missing or non-numeric field, nothing is printed.
void Print_Label(Session& session, std::optional<int64_t> custnum) {
    const std::string selected = session.selected();
    const int64_t number =
        custnum ? *custnum : numberOf(config::rowValue(session, "cust", "custnum"));
    if (number < 1) {
        systemMessage(session, "Invalid Customer no.  Unable to print a label.");
        return;
    }
    // Any `srchtemp` left from earlier has to go before the new one is added under the same name.
    // The second close, after the module returns, drops this selection again.
    session.closeArea("srchtemp");
    session.setMemvar("prospectsororders", Value("Prospects"));
    buildLabelSelection(session, number);
    (void)session.modules.run(session, "prtlabs");
    session.closeArea("srchtemp");
    session.select(selected);
}

bool Is_Item_Mapping_Available(Session& session) {
    if (session.startup.versioncode != 64) {
        return false;
    }
    const std::string selected = session.selected();
    // Closing any earlier copy first makes the final test meaningful: the area exists at the end
    // only if this call opened it.
    session.closeArea("item_mapping");
    const platform::TableSchema* schema = session.store().registry().find("item_mapping");
    if (schema == nullptr) {
        return false;
    }
    // The program's client tables (its `custom` folder) are kept in the installation's own
    // database, where the table is declared.
    std::string folder;
    if (session.store().installation().hasTable(*schema)) {
        folder = session.dataSet.originaldir;
    } else {
        const std::string dir =
            platform::alltrim(config::rowText(session, "datacfg", "ctm_sr_dir"));
        // A null database covers both a blank setting and a folder that cannot be read as one; the
        // branches below tell these apart for the message.
        platform::Database* db = dir.empty() ? nullptr : readableFolderDatabase(session, dir);
        if (db != nullptr && db->hasTable(*schema)) {
            // If the folder is there but the table is not, the message names the missing table;
            // only a folder that does not exist is reported as invalid. Either way `folder` stays
            // empty and nothing is opened.
            folder = dir;
        } else if (db != nullptr || isExistingFolder(session, dir)) {
            systemMessage(session, "Unable to locate the ITEM_MAPPING table in " + dir +
                                       ".  The item mapping module will not be used.");
        } else {
            systemMessage(session, "Invalid dir specified for the ITEM_MAPPING table: " + dir +
                                       ".  The item mapping module will not be used.");
        }
    }
    if (!folder.empty()) {
        OPENTABLE(session, "item_mapping", folder, ModeClause::SHARED, {}, kProgram);
    }
    session.select(selected);
    return session.area("item_mapping") != nullptr;
}

bool Check_Advert_For_No_Dedupe(Session& session, std::optional<bool> showMessage) {
    // Leaving the argument out means no message; the result itself does not depend on it.
    const bool show = showMessage.value_or(false);
    const std::string selected = session.selected();
    const std::string advert = platform::alltrim(config::rowText(session, "cust", "custadvert"));
    bool result = false;
    // A blank source key would find the first row of the tag, which is no source of this
    // customer.
    if (!advert.empty()) {
        if (Table* adverts = openedTable(session, "adverts", session.dataSet.datadir,
                                         ModeClause::SHARED, "advert", kProgram)) {
            (void)seekAndKeep(*adverts, "advert", Value(advert), [&](Table& row) {
                const Value& flag = row.get("nodedupe");
                // A flag that is not a logical value counts as not set.
                result = flag.isLogical() && flag.logical();
            });
        }
    }
    if (result && show) {
        session.ui().message(
            "The source key for customer # " +
            std::to_string(numberOf(config::rowValue(session, "cust", "custnum"))) + " :  " +
            advert + " was flagged to be excluded from de-dupe processing.");
    }
    session.select(selected);
    return result;
}

// Accepts a form in three steps: a name starting with "PACKSLP1" in any case passes without a look
// at the disk, then the name is tried as a file path as given, and last its file part with ".FRX"
// added is looked for in the custom folder.
bool Valid_PS(Session& session, std::string_view formName) {
    const std::string name = platform::alltrim(formName);
    if (platform::upper(name).starts_with("PACKSLP1")) {
        return true;
    }
    if (name.empty()) {
        return false;
    }
    if (isExistingFile(localFolder(session, name))) {
        return true;
    }
    std::string filePart = GetFileName(name);
    // Joining a path with a name that begins with "/" discards the folder on the left, so the
    // separator has to go: "/myslip" becomes "myslip" and is looked for as "myslip.FRX".
    if (!filePart.empty() && (filePart.front() == '\\' || filePart.front() == '/')) {
        filePart.erase(0, 1);
    }
    if (filePart.empty() || isBlank(session.dataSet.gcoriginaldefaultdir)) {
        return false;
    }
    // The forms folder is "Custom" where the file chooser opens it; any case of it serves.
    const fs::path custom =
        childFolder(fs::path(localFolder(session, session.dataSet.gcoriginaldefaultdir)), "custom");
    return folderHoldsFile(custom, filePart + ".FRX");
}

void Email_Error_Trap(Session& session) {
    session.ui().timedNotice(std::string(kEmailErrorText), std::chrono::seconds(2));
}

// Decides from the current `orvlcust` row. The membership counts when its status is "A", today
// lies within its dates and no hold applies today.
bool IsValidOCM(Session& session) {
    const std::string selected = session.selected();
    auto date = [&](std::string_view field) {
        return dateOf(config::rowValue(session, "orvlcust", field));
    };
    // Read once, so that every comparison below uses the same day even if midnight passes in
    // between.
    const Date today = session.clock().today();
    const Date end = date("oc_end");
    const bool active = platform::alltrim(config::rowText(session, "orvlcust", "ocodr_st")) == "A";
    const bool started = today >= date("oc_start");
    // Both ends are inclusive: a membership ending on 31 March is still valid on that day and no
    // longer on 1 April.
    const bool notEnded = end.isEmpty() || today <= end;
    // A hold without an end date lasts until it is lifted, as a membership without an end
    // date runs on; a hold without a start date holds from the beginning.
    const Date holdStart = date("ochold_st");
    const Date holdEnd = date("ochold_end");
    const bool withinHold = today >= holdStart && (holdEnd.isEmpty() || today <= holdEnd);
    // The flag and the dates must both apply. With `onhold` set and a hold from 10 to 20 June, the
    // customer is held on 20 June but not on 21 June, though the flag is still set.
    const bool held = config::rowLogical(session, "orvlcust", "onhold") && withinHold;
    session.select(selected);
    return active && started && notEnded && !held;
}

}  // namespace quorvane::order_entry
