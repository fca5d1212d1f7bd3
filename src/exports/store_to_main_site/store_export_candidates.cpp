#include "exports/store_to_main_site/store_export_candidates.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/table_open.h"
#include "customers/customer_card.h"
#include "customers/tables.h"
#include "order_entry/tables.h"
#include "payments/payment_info.h"
#include "payments/tables.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::Date;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::TableDef;
using platform::Value;

namespace {

using Fields = std::vector<FieldDef>;

/// A field of a declared table under another name.
FieldDef fieldOf(const Fields& fields, std::string_view name, std::string_view as = {}) {
    for (const FieldDef& f : fields) {
        if (f.name == name) {
            FieldDef copy = f;
            if (!as.empty()) {
                copy.name = std::string(as);
            }
            return copy;
        }
    }
    throw std::logic_error("the store export's layout names a missing field " + std::string(name));
}

/// Bill-to group: (candidate field, customer field).
constexpr std::pair<std::string_view, std::string_view> kBillTo[] = {
    {"salutation", "salutation"}, {"lastname", "lastname"},     {"firstname", "firstname"},
    {"company", "company"},       {"title", "title"},           {"addr", "addr"},
    {"addr2", "addr2"},           {"city", "city"},             {"state", "state"},
    {"zipcode", "zipcode"},       {"province", "province"},     {"country", "country"},
    {"phone", "phone"},           {"fax", "fax"},               {"email", "email"},
    {"cardtype_c", "cardtype"},   {"cardnum_c", "cardnum"},     {"exp_c", "exp"},
    {"sales_id_c", "sales_id"},   {"entdate", "entdate"},       {"custadvert", "custadvert"},
    {"donotmail", "donotmail"},   {"badaddr", "badaddr"},       {"donotrent", "donotrent"},
    {"comments", "comments"},     {"ok2email", "ok2email"},     {"active", "active"},
};

/// Ship-to group: (candidate field, customer field).
constexpr std::pair<std::string_view, std::string_view> kShipTo[] = {
    {"salu_alt", "salutation"},  {"last_alt", "lastname"},    {"first_alt", "firstname"},
    {"comp_alt", "company"},     {"title_alt", "title"},      {"addr_alt", "addr"},
    {"addr2_alt", "addr2"},      {"city_alt", "city"},        {"state_alt", "state"},
    {"zip_alt", "zipcode"},      {"prov_alt", "province"},    {"cntry_alt", "country"},
    {"phone_alt", "phone"},      {"fax_alt", "fax"},          {"email_alt", "email"},
    {"cctype_alt", "cardtype"},  {"ccnum_alt", "cardnum"},    {"exp_alt", "exp"},
    {"saleid_alt", "sales_id"},  {"entdat_alt", "entdate"},   {"custad_alt", "custadvert"},
    {"nomail_alt", "donotmail"}, {"badadd_alt", "badaddr"},   {"norent_alt", "donotrent"},
    {"comm_alt", "comments"},    {"ok2eml_alt", "ok2email"},
};

constexpr std::string_view kOrderGroup[] = {
    "ordernum",   "custnum",    "shiptocust", "noshpcost",  "odr_date",   "odr_status",
    "odr_type",   "zerovalue",  "historical", "holduntil",  "holdcode",   "holdreason",
    "timeofsale", "senttopos",  "processed",  "settled",    "icvsettled", "paynum",
    "mop",        "cardtype",   "cardnum",    "exp",        "approval",   "settapprov",
    "subtotal",   "taxrate",    "taxstate",   "tax",        "shipping",   "odr_total",
    "advert",     "sales_id",   "odr_source", "odr_comm",   "shipvia",    "catnum",
    "overnight",  "validcc",    "giftmsg",    "prtdollars", "user1",      "user2",
    "reas_type",  "rorzvreasn", "odrstatus",  "gftwrapchg", "odr_disc",   "completed",
    "createdate", "notaxcalc",  "psprtdate",  "psbatchnum", "packslpdt",  "packslpid",
    "fxshipdate", "shiptrack",  "shphold",    "pending",    "backodrnum", "oth_odrnum",
};

/// The payment group as the candidate row declares it; the payment's `icvsettled` under
/// kPaymentIcvSettled, since the order group holds the order's.
Fields paymentGroup() {
    return {
        {"paymop", 'C', 1, 0},     {"payapprov", 'C', 20, 0},  {"paysettlap", 'C', 20, 0},
        {"paycctype", 'C', 1, 0},  {"payccnum", 'C', 19, 0},   {"payccexp", 'C', 5, 0},
        {"payprocdt", 'D', 8, 0},  {"paysettldt", 'D', 8, 0},  {"payothdesc", 'C', 60, 0},
        {"payothmop", 'C', 1, 0},  {"payothamt", 'N', 8, 2},   {"payvalidcc", 'L', 1, 0},
        {"settlecc", 'L', 1, 0},   {std::string(kPaymentIcvSettled), 'L', 1, 0},
        {"giftcertno", 'C', 5, 0}, {"giftcertn1", 'C', 5, 0},  {"collected", 'N', 11, 2},
        {"refunddue", 'L', 1, 0},  {"icvamount", 'N', 11, 2},  {"icvcode", 'C', 2, 0},
        {"icvstatus", 'M', 10, 0}, {"payaccover", 'L', 1, 0},  {"payaccproc", 'L', 1, 0},
        {"prime_amt", 'N', 8, 2},  {"forcesettl", 'L', 1, 0},  {"ovpyrefdt", 'D', 8, 0},
        {"ovpyrefchk", 'C', 20, 0}, {"ovpyrefamt", 'N', 9, 2}, {"deposit", 'L', 1, 0},
        {"cctype_2", 'C', 1, 0},   {"ccnum_2", 'C', 19, 0},    {"ccexp_2", 'C', 5, 0},
        {"process_1", 'L', 1, 0},  {"process_2", 'L', 1, 0},   {"proc_dt_1", 'D', 8, 0},
        {"proc_dt_2", 'D', 8, 0},  {"procappr_2", 'C', 20, 0}, {"settl_dt_1", 'D', 8, 0},
        {"settl_dt_2", 'D', 8, 0}, {"settled_2", 'L', 1, 0},   {"settappr_2", 'C', 20, 0},
        {"settled_1", 'L', 1, 0},  {"icvcode_2", 'C', 2, 0},   {"bank_id", 'N', 10, 0},
        {"ccprocess", 'C', 20, 0}, {"fedblue_id", 'N', 5, 0},  {"paycvv2", 'C', 4, 0},
        {"chargeback", 'L', 1, 0}, {"nchrg_id", 'C', 30, 0},   {"ccvalidoff", 'L', 1, 0},
        {"merch_id", 'N', 4, 0},
    };
}

/// The columns Fill_Payment_Info writes beside the card fields (the safe forms), and the
/// encrypted copies of the customers' and the order's card numbers.
Fields hiddenColumns() {
    const Fields cust = customers::custFields();
    const Fields orders = order_entry::ordersFields();
    Fields hidden{fieldOf(cust, "cardnum_enc", "cardnum_c_enc"),
                  fieldOf(cust, "cardnum_enc", "ccnum_alt_enc"), fieldOf(orders, "cardnum_enc")};
    const Fields payments = payments::paymentsFields();
    const std::span<const std::string_view> plain = payments::paymentInfoFields();
    for (const FieldDef& f : payments) {
        for (std::string_view card : {"payccnum", "ccnum_2", "paycvv2"}) {
            if (f.name.size() > card.size() && f.name.starts_with(card) &&
                f.name[card.size()] == '_' &&
                std::find(plain.begin(), plain.end(), f.name) == plain.end()) {
                hidden.push_back(f);
            }
        }
    }
    return hidden;
}

Fields candidateFields(int client) {
    const Fields cust = customers::custFields();
    const Fields orders = order_entry::ordersFields();
    Fields out;
    for (const auto& [as, from] : kBillTo) {
        out.push_back(fieldOf(cust, from, as));
    }
    for (const auto& [as, from] : kShipTo) {
        out.push_back(fieldOf(cust, from, as));
    }
    for (std::string_view name : kOrderGroup) {
        out.push_back(fieldOf(orders, name));
    }
    out.push_back({"CreatePymt", 'L', 1, 0});
    for (FieldDef& f : paymentGroup()) {
        out.push_back(std::move(f));
    }
    out.push_back(fieldOf(orders, "ordernum", "n_onum"));
    out.push_back({"n_otype", 'N', 1, 0});
    out.push_back({"n_sub_onum", 'N', 3, 0});
    out.push_back({"fits_crit", 'C', 3, 0});
    out.push_back({"exp_cmts", 'M', 10, 0});
    out.push_back({"neverexp", 'L', 1, 0});
    if (storeExportHasDelivery(client)) {
        out.push_back(fieldOf(orders, "delvy_date"));
        out.push_back(fieldOf(orders, "delvy_time"));
    }
    return out;
}

Fields runExtraFields() {
    const Fields cust = customers::custFields();
    return {
        fieldOf(cust, "firstname", "sh_first"), fieldOf(cust, "lastname", "sh_last"),
        fieldOf(cust, "company", "sh_company"), fieldOf(cust, "addr", "sh_addr"),
        fieldOf(cust, "addr2", "sh_addr2"),     fieldOf(cust, "city", "sh_city"),
        fieldOf(cust, "state", "sh_state"),     fieldOf(cust, "zipcode", "sh_zip"),
        fieldOf(cust, "phone", "sh_phone"),     {"shipvia_nm", 'C', 20, 0},
        {"paid", 'C', 8, 0},                    {"added", 'L', 1, 0},
        {"selected", 'C', 3, 0},
    };
}

}  // namespace

bool storeExportHasDelivery(int client) { return client == 85 || client == 86; }

std::unique_ptr<Table> openStoreTable(core::Session& session, std::string_view name,
                                      std::string_view tag) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_expdvp", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name) + " for the store export");
    }
    return table;
}

std::vector<std::pair<std::string, Value>> shipToGroupOf(const Record& cust) {
    std::vector<std::pair<std::string, Value>> out;
    for (const auto& [as, from] : kShipTo) {
        out.emplace_back(std::string(as), cust.get(from));
    }
    out.emplace_back("ccnum_alt_enc", cust.get("cardnum_enc"));
    return out;
}

TableDef storeCandidateLayout(int client) {
    return TableDef{
        .name = "SrchTemp",
        .database = platform::DatabaseKind::Work,
        .fields = platform::joinFields({candidateFields(client), hiddenColumns()}),
        .tags =
            {
                {"n_onum", "str(n_onum,10)+str(n_otype,10)+str(n_sub_onum,10)"},
                {"custnum", "custnum"},
                {"fc_onum", "fits_crit+str(n_onum,10)+str(n_otype,10)+str(n_sub_onum,10)"},
                {"fits_crit", "fits_crit"},
                {"neverexp", "neverexp"},
                {"ordernum", "ordernum"},
            },
    };
}

TableDef storeRunOrdersLayout(int client) {
    return TableDef{
        .name = "temp_orders_exp2dvp",
        .database = platform::DatabaseKind::Work,
        .fields = platform::joinFields({candidateFields(client), runExtraFields(), hiddenColumns()}),
        .tags =
            {
                {"ordernum", "ordernum"},
                {"n_onum", "n_onum"},
                {"n_otype", "n_otype"},
                {"n_sub_onum", "n_sub_onum"},
                {"custnum", "custnum"},
                {"selected", "selected"},
            },
    };
}

TableDef storeRunItemsLayout() {
    return TableDef{
        .name = "temp_items_exp2dvp",
        .database = platform::DatabaseKind::Work,
        .fields = platform::joinFields({order_entry::itemsFields(), Fields{{"descrip", 'C', 50, 0}}}),
        .tags = {{"ordernum", "ordernum"}},
    };
}

std::vector<FieldDef> storeOrdersFileFields(int client, bool limited) {
    Fields all = platform::joinFields({candidateFields(client), runExtraFields()});
    if (!limited) {
        return all;
    }
    Fields out;
    for (std::string_view name : {"ordernum", "sh_first", "sh_last", "sh_company", "sh_addr",
                                  "sh_addr2", "sh_city", "sh_state", "sh_zip", "sh_phone",
                                  "odr_date", "shipping", "tax", "odr_disc", "shipvia_nm",
                                  "odr_total", "paid"}) {
        out.push_back(fieldOf(all, name));
    }
    return out;
}

std::vector<FieldDef> storeItemsFileFields(bool limited) {
    Fields all = storeRunItemsLayout().fields;
    if (!limited) {
        return all;
    }
    Fields out;
    for (std::string_view name :
         {"ordernum", "item", "descrip", "discount", "quanto", "it_unlist", "it_total"}) {
        out.push_back(fieldOf(all, name));
    }
    return out;
}

std::vector<std::string_view> storeOrderGroupFields(int client) {
    std::vector<std::string_view> out(std::begin(kOrderGroup), std::end(kOrderGroup));
    if (storeExportHasDelivery(client)) {
        out.push_back("delvy_date");
        out.push_back("delvy_time");
    }
    return out;
}

const std::vector<StoreCardColumn>& storeCardColumns() {
    static const std::vector<StoreCardColumn> columns{
        {"cardnum_c", "cardnum_c_enc", true}, {"ccnum_alt", "ccnum_alt_enc", true},
        {"cardnum", "cardnum_enc", false},    {"payccnum", "payccnum_enc", false},
        {"ccnum_2", "ccnum_2_enc", false},
    };
    return columns;
}

std::unique_ptr<platform::WorkTable> buildStoreCandidates(core::Session& session, int64_t expnum) {
    platform::Ui& ui = session.ui();
    const int client = session.startup.versioncode;
    auto list = platform::WorkTable::create(
        session.store().work(), std::make_shared<const platform::TableSchema>(storeCandidateLayout(client)));

    ui.showWait("Creating list of orders ready for export...");
    std::unique_ptr<Table> orders = openStoreTable(session, "orders", {});
    std::unique_ptr<Table> cust = openStoreTable(session, "cust", "custnum");
    const Date today = session.clock().today();
    const Fields payment = paymentGroup();
    std::vector<Record> rows;
    for (const Record& o : orders->readAll({{"exp_batch", platform::Comparison::Equal, Value(expnum)}})) {
        if (!cust->seek(o.get("custnum"), platform::SeekMode::Exact)) {
            continue;
        }
        Record row(list->schema());
        const Record& c = cust->record();
        for (const auto& [as, from] : kBillTo) {
            row.set(as, c.get(from));
        }
        row.set("cardnum_c_enc", c.get("cardnum_enc"));
        for (std::string_view name : kOrderGroup) {
            row.set(name, o.get(name));
        }
        row.set("cardnum_enc", o.get("cardnum_enc"));
        row.set("CreatePymt", Value(platform::integerOf(o.get("paynum")) != 0));
        // The payment's dates start as the day the list is built, as the list's SQL made them.
        for (const FieldDef& f : payment) {
            if (f.type == 'D') {
                row.set(f.name, Value(today));
            }
        }
        row.set("n_onum", o.get("ordernum"));
        row.set("n_otype", Value(int64_t{0}));
        row.set("n_sub_onum", Value(int64_t{0}));
        row.set("fits_crit", Value("No "));
        row.set("neverexp", Value(false));
        if (storeExportHasDelivery(client)) {
            row.set("delvy_date", o.get("delvy_date"));
            row.set("delvy_time", o.get("delvy_time"));
        }
        rows.push_back(std::move(row));
    }
    list->appendAll(rows);
    ui.clearWait();

    ui.showWait("Updating temp table with payment and shipping details...");
    std::unique_ptr<Table> paymentsTable = openStoreTable(session, "payments", "paynum");
    for (list->goTop(); !list->eof(); list->skip()) {
        std::vector<std::pair<std::string, Value>> changes;
        const int64_t shipto = platform::integerOf(list->get("shiptocust"));
        if (shipto != 0 && cust->seek(Value(shipto), platform::SeekMode::Exact)) {
            changes = shipToGroupOf(cust->record());
        }
        const int64_t ordernum = platform::integerOf(list->get("ordernum"));
        const int64_t backodrnum = platform::integerOf(list->get("backodrnum"));
        if (backodrnum != 0) {
            const std::string digits = std::to_string(ordernum);
            changes.emplace_back("n_onum", Value(backodrnum));
            changes.emplace_back("n_otype", Value(int64_t{digits[0] - '0'}));
            changes.emplace_back(
                "n_sub_onum",
                Value(int64_t{digits.size() >= 3 ? std::stoll(digits.substr(1, 2)) : 0}));
        }
        if (!changes.empty()) {
            list->replace(changes);
        }
        const Value orderIcv = list->get("icvsettled");
        payments::Fill_Payment_Info(session, *list);
        const int64_t paynum = platform::integerOf(list->get("paynum"));
        if (paynum != 0 && paymentsTable->seek(Value(paynum), platform::SeekMode::Exact)) {
            list->replace({{std::string(kPaymentIcvSettled), paymentsTable->get("icvsettled")},
                           {"icvsettled", orderIcv}});
        }
    }
    list->goTop();
    ui.clearWait();
    return list;
}

}  // namespace quorvane::exports
