/*
 * Declares the accounts receivable tables to the schema registry, the stored ones in the DataSet
 * database and the scratch ones in the Work database. registerTables is the entry point; it runs
 * three registration steps, which hand finished definitions to the registry. Field lists that
 * several tables share come from functions that build a new vector on each call, and joinFields
 * combines them with a table's own columns. Where two tables have the same fields and tags, one
 * layout is registered under both names. Nothing is read back from the registry, so no declaration
 * depends on one added before it.
 */
#include "receivables/tables.h"

#include "order_entry/tables.h"
#include "payments/tables.h"

namespace quorvane::receivables {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Both tags are plain field names and have to match fields of refundLetterBatchesInfoFields. Rows
// of refund_letter_batches carry ltrbatchno too, so their batch row can be looked up by it.
std::vector<platform::TagDef> refundLetterBatchesInfoTags() {
    return std::vector<platform::TagDef>{
        {"invbatchno", "invbatchno"},
        {"ltrbatchno", "ltrbatchno"},
    };
}

// Serves statement_batches and its work counterpart temp_statements, so a tag added here appears
// in both. invoice_no comes from invoiceBatchesFields and stmt_no from the fields that
// statementBatchesFields adds; if either list dropped its field, the tag would have nothing to
// index.
std::vector<platform::TagDef> statementBatchesTags() {
    return std::vector<platform::TagDef>{
        {"invoice_no", "invoice_no"},
        {"stmt_no", "stmt_no"},
    };
}

// Rows of statement_batches hold stmt_bchno as well, so the second tag leads from a statement to
// the row of its batch.
std::vector<platform::TagDef> statementBatchesInfoTags() {
    return std::vector<platform::TagDef>{
        {"invbatchno", "invbatchno"},
        {"stmt_bchno", "stmt_bchno"},
    };
}

// One shape for the stored statement_batches_info and the work table temp_stmt_batches. Rows can
// be carried from one to the other field by field as long as both are built from here.
platform::TableLayout statementBatchesInfoLayout() {
    return {.name = "statement_batches_info",
            .fields = statementBatchesInfoFields(),
            .tags = statementBatchesInfoTags()};
}

// Shape of ctemp_billing and temp_billing, without tags. A field row is name, type letter, width
// and decimals: C is text, N a number, D a date and M a memo, so shipping is a number 12 wide with
// two decimals. The sh_ fields are a second set of name and address columns beside the first.
platform::TableLayout tempBillingLayout() {
    return {
        .name = "temp_billing",
        .fields =
            {
                {"firstname", 'C', 40, 0},  {"lastname", 'C', 40, 0},   {"company", 'C', 50, 0},
                {"addr", 'C', 70, 0},       {"addr2", 'C', 70, 0},      {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},      {"zipcode", 'C', 15, 0},    {"country", 'C', 40, 0},
                {"province", 'C', 50, 0},   {"sh_fname", 'C', 30, 0},   {"sh_lname", 'C', 30, 0},
                {"sh_company", 'C', 50, 0}, {"sh_addr", 'C', 50, 0},    {"sh_addr2", 'C', 50, 0},
                {"sh_city", 'C', 40, 0},    {"sh_state", 'C', 20, 0},   {"sh_zipcode", 'C', 50, 0},
                {"sh_country", 'C', 30, 0}, {"sh_provinc", 'C', 50, 0}, {"custnum", 'N', 10, 0},
                {"altcustnum", 'C', 50, 0}, {"bill_addr", 'M', 10, 0},  {"ship_addr", 'M', 10, 0},
                {"ordernum", 'N', 11, 0},   {"odr_date", 'D', 8, 0},    {"shiptocust", 'N', 10, 0},
                {"oth_odrnum", 'C', 50, 0}, {"shipvia", 'N', 10, 0},    {"shipping", 'N', 12, 2},
                {"subtotal", 'N', 12, 2},   {"tax", 'N', 12, 2},         {"odr_total", 'N', 12, 2},
                {"shipped", 'C', 3, 0},     {"ship_desc", 'C', 20, 0},  {"invoice_no", 'N', 5, 0},
                {"po_number", 'N', 5, 0},   {"item", 'C', 18, 0},       {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},   {"it_total", 'N', 12, 2},   {"item_desc", 'C', 50, 0},
            },
    };
}

// Shape of tmporder and ttmporder. A row has both a numeric reas_type and a text reason; the
// single tag is on the text, so rows can be walked grouped by reason but not by reas_type.
platform::TableLayout tmporderLayout() {
    return {
        .name = "tmporder",
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_type", 'C', 1, 0},
                {"sales_id", 'C', 3, 0},
                {"reas_type", 'N', 10, 0},
                {"comments", 'M', 10, 0},
                {"custcmtnum", 'N', 10, 0},
                {"reason", 'C', 50, 0},
                {"count", 'N', 1, 0},
            },
        .tags =
            {
                {"reason", "reason"},
            },
    };
}

// The stored side: every table added here has DatabaseKind::DataSet. Other code names these fields
// in plain strings, as terms.cpp does with "termsdesc", so the compiler does not notice when a
// field is renamed here and not there.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // The base list as it stands, tagged on the invoice number. There is no tag on invbatchno, so
    // picking out the rows of one batch has no index to use.
    registry.add(TableDef{
        .name = "invoice_batches",
        .database = DatabaseKind::DataSet,
        .fields = invoiceBatchesFields(),
        .tags =
            {
                {"invoice_no", "invoice_no"},
            },
    });
    registry.add(TableDef{
        .name = "payment_on_account",
        .database = DatabaseKind::DataSet,
        .fields = paymentOnAccountFields(),
        .tags =
            {
                {"transnum", "transnum"},
            },
    });
    // Batch rows extended with the letter batch and the order. The ordernum tag is on one of the
    // added fields, so it exists here and not in invoice_batches. refund_letter_batches_info and
    // temp_refund_letters carry the same client code.
    registry.add(TableDef{
        .name = "refund_letter_batches",
        .database = DatabaseKind::DataSet,
        .fields = platform::joinFields({
            invoiceBatchesFields(),
            std::vector<platform::FieldDef>{
                {"ltrbatchno", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
            },
        }),
        .tags =
            {
                {"invoice_no", "invoice_no"},
                {"ordernum", "ordernum"},
            },
        .clientCode = 64,
    });
    // The layout is declared in the header, so a table elsewhere can be given exactly this shape;
    // a change to the layout reaches such a table too.
    registry.add(
        platform::fromLayout(refundLetterBatchesInfoLayout(), {.name = "refund_letter_batches_info",
                                                               .database = DatabaseKind::DataSet,
                                                               .clientCode = 64}));
    registry.add(TableDef{
        .name = "statement_batches",
        .database = DatabaseKind::DataSet,
        .fields = statementBatchesFields(),
        .tags = statementBatchesTags(),
    });
    registry.add(platform::fromLayout(
        statementBatchesInfoLayout(),
        {.name = "statement_batches_info", .database = DatabaseKind::DataSet}));
    // Pairs a statement number with an invoice number and that invoice's amount. The tag is on
    // stmt_no, so going from a statement to its invoices is the indexed direction; the way back
    // from an invoice has no tag.
    registry.add(TableDef{
        .name = "statement_contents",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"stmt_no", 'N', 10, 0},
                {"invoice_no", 'N', 10, 0},
                {"inv_ttl", 'N', 12, 2},
            },
        .tags =
            {
                {"stmt_no", "stmt_no"},
            },
    });
    // stmt_no has the same type and width as in statement_contents and statement_batches, so a
    // number taken from one table can serve as the key in the others.
    registry.add(TableDef{
        .name = "statements",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"stmt_no", 'N', 10, 0},
                {"stmt_ttl", 'N', 12, 2},
            },
        .tags =
            {
                {"stmt_no", "stmt_no"},
            },
    });
    // The screen in terms.cpp depends on this entry: it opens the table under the termsdesc tag,
    // takes the width of the description from the schema as its typing limit, and handles days as
    // a number of three digits. At a width of 50, a description of 50 characters is accepted and
    // one of 51 is refused.
    registry.add(TableDef{
        .name = "terms",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"termsdesc", 'C', 50, 0},
                {"days", 'N', 3, 0},
            },
        .tags =
            {
                {"termsdesc", "termsdesc"},
            },
    });
}

// Invoices, statements, refund letters and their batches.
void registerBillingWorkTables(platform::SchemaRegistry& registry) {
    // Every table of this group goes to DatabaseKind::Work. ctemp_billing and temp_billing are
    // built from one layout, so only the names passed here set them apart.
    registry.add(platform::fromLayout(tempBillingLayout(),
                                      {.name = "ctemp_billing", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tempBillingLayout(),
                                      {.name = "temp_billing", .database = DatabaseKind::Work}));
    // The batch fields already supply invoice_no, custnum and paynum, so the added list does not
    // name them again. The six columns of the statement layout in statement_layouts.cpp are all
    // fields of this table, and a rename has to be made in both places. The main tag sorts by
    // sort_fld and then by number: str pads the invoice number on the left to ten characters, so
    // within one sort_fld invoice 9 comes before 10, where unpadded text would put 10 first.
    registry.add(TableDef{
        .name = "temp_invoices",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            invoiceBatchesFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0}, {"lastname", 'C', 40, 0},  {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},     {"company", 'C', 50, 0},   {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},     {"zipcode", 'C', 15, 0},   {"country", 'C', 40, 0},
                {"phone", 'C', 60, 0},     {"active", 'L', 1, 0},     {"ordernum", 'N', 11, 0},
                {"overnight", 'L', 1, 0},  {"shipvia", 'C', 25, 0},   {"odr_total", 'N', 12, 2},
                {"odr_date", 'D', 8, 0},   {"processed", 'L', 1, 0},  {"odr_type", 'C', 1, 0},
                {"holduntil", 'D', 8, 0},  {"sales_id", 'C', 3, 0},   {"giftmsg", 'C', 200, 0},
                {"advert", 'C', 9, 0},     {"dropship", 'L', 1, 0},   {"shiptocust", 'N', 12, 2},
                {"termsdesc", 'C', 50, 0}, {"fxshipdate", 'D', 8, 0}, {"invoice_dt", 'D', 8, 0},
                {"ln_fn", 'C', 50, 0},     {"days", 'N', 3, 0},       {"sort_fld", 'C', 1, 0},
                {"selected", 'C', 3, 0},   {"stmt_no", 'N', 10, 0},
            },
        }),
        .tags =
            {
                {"invoice_no", "invoice_no"},
                {"main", "sort_fld+str(invoice_no,10)"},
                {"custnum", "custnum"},
            },
    });
    // Name, phone, city and state are held in the row beside the order, so a list can be shown
    // from this table alone. It has no tag, so a search by ordernum finds no index.
    registry.add(TableDef{
        .name = "temp_refund_letters",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"sum_odrttl", 'N', 12, 2},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
            },
        .clientCode = 64,
    });
    // The payments module owns this shape; a field added to its layout turns up in this table
    // without a change here.
    registry.add(
        platform::fromLayout(payments::paymentsLayout(),
                             {.name = "temp_refunddue_batch", .database = DatabaseKind::Work}));
    // The fields and tags of statement_batches plus the customer's name, city and state. The batch
    // details layout in statement_layouts.cpp prints from this table: it takes stmt_no, stmt_ttl,
    // custnum and successful from the shared lists and its other four columns from the fields
    // added here.
    registry.add(TableDef{
        .name = "temp_statements",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            statementBatchesFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
            },
        }),
        .tags = statementBatchesTags(),
    });
    // Has the fields and tags of statement_batches_info, among them print_dttm, which
    // temp_statements does not hold.
    registry.add(
        platform::fromLayout(statementBatchesInfoLayout(),
                             {.name = "temp_stmt_batches", .database = DatabaseKind::Work}));
    // Payment, order and customer columns in one flat row. paynum, ordernum and custnum are all
    // kept, so a row can be traced back to each of its sources.
    registry.add(TableDef{
        .name = "tmprefs",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"paynum", 'N', 10, 0},
                {"payprocdt", 'D', 8, 0},
                {"collected", 'N', 11, 2},
                {"paymop", 'C', 1, 0},
                {"odr_total", 'N', 12, 2},
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"phone", 'C', 60, 0},
            },
    });
}

// Commission, overdue-order and payment reports.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // Price, cost and comm_rate stand beside commission, so the figures that go with a commission
    // can be read from the same row. No tag is declared, so the table offers no sorted order of
    // its own.
    registry.add(TableDef{
        .name = "commission_report",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},  {"odr_date", 'D', 8, 0},    {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},    {"price", 'N', 12, 2},      {"defaultdsc", 'C', 50, 0},
                {"cost", 'N', 12, 2},      {"commission", 'N', 12, 2}, {"name", 'C', 50, 0},
                {"advert", 'C', 9, 0},     {"firstname", 'C', 40, 0},  {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},   {"addr", 'C', 70, 0},       {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},      {"state", 'C', 20, 0},      {"zipcode", 'C', 15, 0},
                {"comm_rate", 'N', 12, 2},
            },
    });
    // An order's full field list with eight fields added. A field that is new in ordersFields
    // arrives here and in tallipay_orders as well, so its name must not be one that either table
    // adds, such as days or collected.
    registry.add(TableDef{
        .name = "overdue_orders",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"company", 'C', 50, 0},
                {"days", 'N', 3, 0},
                {"collected", 'N', 9, 2},
                {"datedue", 'D', 8, 0},
                {"date_var", 'D', 8, 0},
            },
        }),
        // Filled whole in the report's order and read in it: the order number is the one
        // tag a look-up uses.
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // The spreadsheet columns of the accounts receivable report, ship-date and order-date
    // basis, and of the Tallipay orders report.
    registry.add(TableDef{
        .name = "overdue_orders_xls",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"odr_date", 'D', 8, 0},
                {"fxshipdate", 'D', 8, 0},
                {"due_date", 'D', 8, 0},
                {"odr_total", 'N', 12, 2},
                {"balance", 'N', 12, 2},
            },
    });
    // The same as overdue_orders_xls without fxshipdate; the other eight fields agree in order,
    // type and width, so a change to one of them belongs in both declarations.
    const platform::TableLayout byOrderDate{
        .name = "overdue_orders_odr_xls",
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"odr_date", 'D', 8, 0},
                {"due_date", 'D', 8, 0},
                {"odr_total", 'N', 12, 2},
                {"balance", 'N', 12, 2},
            },
    };
    // Two passes register two separate tables of one shape. The layout carries the first name
    // itself, so the name passed with each registration is what tells the tables apart.
    for (const char* name : {"overdue_orders_odr_xls", "tallipay_orders_xls"}) {
        registry.add(
            platform::fromLayout(byOrderDate, {.name = name, .database = DatabaseKind::Work}));
    }
    // Close to commission_report but not the same shape, so one layout cannot serve both. This
    // table has order_source, sku and proprice, lacks comm_rate, and gives commission a width of 8
    // instead of 12. The positions differ as well, so code that handles both tables has to go by
    // field name.
    registry.add(TableDef{
        .name = "professional_commission_report",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"odr_date", 'D', 8, 0}, {"order_source", 'C', 50, 0},
                {"item", 'C', 18, 0},       {"quanto", 'N', 10, 0},  {"price", 'N', 12, 2},
                {"defaultdsc", 'C', 50, 0}, {"cost", 'N', 12, 2},    {"sku", 'C', 18, 0},
                {"name", 'C', 50, 0},       {"advert", 'C', 9, 0},   {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},   {"company", 'C', 50, 0}, {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},      {"city", 'C', 60, 0},    {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},    {"proprice", 'N', 8, 2}, {"commission", 'N', 8, 2},
            },
    });
    // The fields of payment_on_account with the customer's name, phone and a balance. The balance
    // and lastname tags are on added fields, so the same rows can be read in orders that the
    // stored table does not offer.
    registry.add(TableDef{
        .name = "report",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            paymentOnAccountFields(),
            std::vector<platform::FieldDef>{
                {"company", 'C', 50, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"balance", 'N', 12, 2},
            },
        }),
        .tags =
            {
                {"transnum", "transnum"},
                {"balance", "balance", true},
                {"lastname", "lastname"},
            },
    });
    // Starts from the same order fields as overdue_orders but adds five, not eight: company,
    // datedue and date_var are absent, and code written for one table cannot count on them in the
    // other.
    registry.add(TableDef{
        .name = "tallipay_orders",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"days", 'N', 3, 0},
                {"collected", 'N', 9, 2},
            },
        }),
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .clientCode = 53,
    });
    // Declared by name and database alone, so this entry tells nothing about the columns of a row.
    registry.add(TableDef{
        .name = "temp_srchtemp",
        .database = DatabaseKind::Work,
    });
    // tmporder and ttmporder are separate tables of one shape, both tagged on reason, so rows can
    // move between them without matching up fields.
    registry.add(platform::fromLayout(tmporderLayout(),
                                      {.name = "tmporder", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmporderLayout(),
                                      {.name = "ttmporder", .database = DatabaseKind::Work}));
}

}  // namespace

// The base of five tables here: invoice_batches, refund_letter_batches and temp_invoices use it
// directly, statement_batches and temp_statements through statementBatchesFields. A field added or
// widened reaches all five, and its name must not be one that they add themselves, such as
// ordernum. T is a date with a time and L a true or false value.
std::vector<platform::FieldDef> invoiceBatchesFields() {
    return std::vector<platform::FieldDef>{
        {"invbatchno", 'N', 10, 0}, {"invoice_no", 'N', 10, 0}, {"paynum", 'N', 10, 0},
        {"custnum", 'N', 10, 0},    {"entry_dttm", 'T', 8, 0}, {"sum_odrttl", 'N', 12, 2},
        {"successful", 'L', 1, 0},  {"print_log", 'M', 10, 0},
    };
}

// Shared by payment_on_account and the work table named report, so a change made for the report
// alters the stored table too. The moment of an entry is split into a date and eight characters of
// text, so sorting by time needs transdate first and transtime second.
std::vector<platform::FieldDef> paymentOnAccountFields() {
    return std::vector<platform::FieldDef>{
        {"transnum", 'N', 10, 0},        {"custnum", 'N', 10, 0},
        {"transdate", 'D', 8, 0},        {"transtime", 'C', 8, 0},
        {"transtype", 'C', 50, 0},       {"amount", 'N', 11, 2},
        {"source", 'C', 1, 0},           {"sales_id", 'C', 3, 0},
        {"checknum", 'C', 50, 0},        {"comments", 'M', 10, 0},
        {"p_cardtype", 'C', 50, 0},      {"p_cardnum", 'C', 50, 0},
        {"p_cardnum_enc", 'M', 10, 0},   {"p_cardnum_hmac", 'C', 64, 0},
        {"p_cardnum_first6", 'C', 6, 0}, {"p_cardnum_last4", 'C', 4, 0},
        {"p_expires", 'C', 5, 0},        {"approval", 'C', 20, 0},
        {"paynum", 'C', 10, 0},
    };
}

// The first seven fields match statementBatchesInfoFields in name, order and width; the last three
// hold a letter batch and a range of orders. Neither list is built from the other, so a change to
// the common part has to be made in both.
std::vector<platform::FieldDef> refundLetterBatchesInfoFields() {
    return std::vector<platform::FieldDef>{
        {"invbatchno", 'N', 10, 0}, {"print_dttm", 'T', 8, 0},  {"prt_status", 'C', 12, 0},
        {"num_attmpt", 'N', 10, 0}, {"num_print", 'N', 10, 0},  {"start_inv", 'N', 10, 0},
        {"end_inv", 'N', 10, 0},    {"ltrbatchno", 'N', 10, 0}, {"start_ord", 'N', 10, 0},
        {"end_ord", 'N', 10, 0},
    };
}

// Eight base fields and three more, eleven in all. The base list brings invbatchno along, so a row
// has two batch numbers; rows of one statement batch are selected by stmt_bchno.
std::vector<platform::FieldDef> statementBatchesFields() {
    return platform::joinFields({
        invoiceBatchesFields(),
        std::vector<platform::FieldDef>{
            {"stmt_bchno", 'N', 10, 0},
            {"stmt_ttl", 'N', 12, 2},
            {"stmt_no", 'N', 10, 0},
        },
    });
}

// The ranges of invoices and statements are kept as a first and a last number only. Which
// statements between them belong to the batch has to be read from the statement_batches rows with
// the same stmt_bchno.
std::vector<platform::FieldDef> statementBatchesInfoFields() {
    return std::vector<platform::FieldDef>{
        {"invbatchno", 'N', 10, 0}, {"print_dttm", 'T', 8, 0},  {"prt_status", 'C', 12, 0},
        {"num_attmpt", 'N', 10, 0}, {"num_print", 'N', 10, 0},  {"start_inv", 'N', 10, 0},
        {"end_inv", 'N', 10, 0},    {"stmt_bchno", 'N', 10, 0}, {"start_stmt", 'N', 10, 0},
        {"end_stmt", 'N', 10, 0},
    };
}

// Combines the public field list with a tag list that is private to this file, so code elsewhere
// gets these tags only through this function.
platform::TableLayout refundLetterBatchesInfoLayout() {
    return {.name = "refund_letter_batches_info",
            .fields = refundLetterBatchesInfoFields(),
            .tags = refundLetterBatchesInfoTags()};
}

// Meant to run once for a registry, because a second call would hand the same table names to it
// again. A new stored table belongs in the first group, a new work table in one of the other two.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerBillingWorkTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::receivables
