/*
 * Fills the schema registry with the shell's own tables, sorted by where they live: the program
 * folder, the data set, or the work area. A definition names the table and its database, and may
 * add fields and index tags. Several work tables borrow their columns from the customers,
 * printing, purchasing and receivables modules, so a change to those layouts reaches the temporary
 * copies as well. registerTables is the single entry point and runs the three groups in turn.
 */
#include "shell/tables.h"

#include "customers/tables.h"
#include "printing/tables.h"
#include "purchasing/tables.h"
#include "receivables/tables.h"

namespace quorvane::shell {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The program folder's tables.
void registerInstallationTables(platform::SchemaRegistry& registry) {
    // One row per user, indexed by the three-character sales_id. Besides the sign-in data it holds
    // permissions and personal preferences, among them debugmode, which the SKU panel restores
    // when it is left.
    registry.add(TableDef{
        .name = "logins",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"sales_id", 'C', 3, 0},    {"salesname", 'C', 50, 0},
                {"password", 'C', 50, 0},   {"password_hash", 'C', 128, 0},
                {"employeeno", 'N', 4, 0},  {"icvernum", 'N', 10, 0},
                {"active", 'L', 1, 0},      {"privilege", 'N', 2, 0},
                {"supervisor", 'L', 1, 0},  {"ccprocsok", 'L', 1, 0},
                {"invadj_ok", 'L', 1, 0},   {"actpayment", 'L', 1, 0},
                {"editprice", 'L', 1, 0},   {"no_bo_ovr", 'L', 1, 0},
                {"edit_ccmts", 'L', 1, 0},  {"additem_ok", 'L', 1, 0},
                {"loggedin", 'L', 1, 0},    {"logintime", 'C', 8, 0},
                {"stationid", 'C', 50, 0},  {"last_actv", 'T', 8, 0},
                {"dataset", 'C', 150, 0},   {"logdir", 'C', 150, 0},
                {"debugmode", 'L', 1, 0},   {"check_data", 'L', 1, 0},
                {"case4save", 'C', 50, 0},  {"sndx_srch", 'L', 1, 0},
                {"showarch", 'L', 1, 0},    {"tick_pop_b", 'L', 1, 0},
                {"tick_pop_r", 'L', 1, 0},  {"srch_no_st", 'L', 1, 0},
                {"rpttoxls", 'L', 1, 0},    {"shwshipped", 'L', 1, 0},
                {"lastskudpt", 'N', 10, 0}, {"usintl", 'N', 10, 0},
            },
        .tags =
            {
                {"sales_id", "sales_id"},
            },
    });
    // The only table here that is marked to be created when missing and to have a blank settings
    // row. Its login_id has the same type and width as sales_id in logins, so values fit both
    // ways.
    registry.add(TableDef{
        .name = "look_and_feel_default_settings",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"txt_bcolor", 'I', 4, 0},
                {"txt_fcolor", 'I', 4, 0},
                {"themes", 'L', 1, 0},
                {"spl_effect", 'I', 4, 0},
                {"font_bold", 'L', 1, 0},
                {"login_id", 'C', 3, 0},
                {"default", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // The section text is a memo field, so its length is not bound by a column width as the
    // 60-character title is.
    registry.add(TableDef{
        .name = "manual",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"number", 'N', 10, 0},
                {"title", 'C', 60, 0},
                {"contents", 'M', 10, 0},
            },
        .tags =
            {
                {"number", "number"},
            },
    });
    // Only the name and the database are declared; no fields or tags are listed.
    registry.add(TableDef{
        .name = "revsion_history",
        .database = DatabaseKind::Installation,
    });
}

void registerDataSetTables(platform::SchemaRegistry& registry) {
    // Also declared by name and database alone, but it belongs to the data set and not to the
    // program folder.
    registry.add(TableDef{
        .name = "revision_history",
        .database = DatabaseKind::DataSet,
    });
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    // The purchase type columns come from the customers module, with two three-character columns
    // joined on for this work table. Both tags index borrowed columns, so type_num and purch_type
    // must stay in customerPurchaseTypesFields.
    registry.add(TableDef{
        .name = "temp_cpt",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::customerPurchaseTypesFields(),
            std::vector<platform::FieldDef>{
                {"c_setadvrt", 'C', 3, 0},
                {"c_default", 'C', 3, 0},
            },
        }),
        .tags =
            {
                {"type_num", "type_num"},
                {"purch_type", "purch_type"},
            },
    });
    // Only the name and database are given here; the rest of the definition is taken from the
    // printing layout.
    registry.add(
        platform::fromLayout(printing::invoiceBatchesInfoLayout(),
                             {.name = "temp_invoice_batches", .database = DatabaseKind::Work}));
    // Borrows a field list and not a whole layout, so the tag has to be declared here. Its key,
    // pobatchnum, must remain among the borrowed fields.
    registry.add(TableDef{
        .name = "temp_po_batches",
        .database = DatabaseKind::Work,
        .fields = purchasing::purchaseOrderBatchesInfoFields(),
        .tags =
            {
                {"pobatchnum", "pobatchnum", true},
            },
    });
    registry.add(platform::fromLayout(
        receivables::refundLetterBatchesInfoLayout(),
        {.name = "temp_refund_letter_batches", .database = DatabaseKind::Work}));
    // A single indexed column of hold codes, at most nine characters each.
    registry.add(TableDef{
        .name = "temp_select_holdcode",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"holdcode", 'C', 9, 0},
            },
        .tags =
            {
                {"holdcode", "holdcode"},
            },
    });
}

}  // namespace

// The three helpers only add to the registry and read nothing from it, so none depends on another
// having run first.
void registerTables(platform::SchemaRegistry& registry) {
    registerInstallationTables(registry);
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::shell
