#include "payments/tables.h"

#include "order_entry/tables.h"

namespace quorvane::payments {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "cc_info",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"exp", 'C', 5, 0},
                {"cardtype", 'C', 16, 0},
                {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"ccaddr", 'C', 40, 0},
                {"ccaddr2", 'C', 40, 0},
                {"cccity", 'C', 20, 0},
                {"ccstate", 'C', 2, 0},
                {"cczipcode", 'C', 10, 0},
            },
        .tags =
            {
                {"CNum_ccnum", "str(custnum,10)+cardnum_hmac"},
            },
    });
    registry.add(platform::fromLayout(paymentsLayout(),
                                      {.name = "payments", .database = DatabaseKind::DataSet}));
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "cc_for_this_cust",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"cardtype", 'C', 16, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"exp", 'C', 5, 0},
                {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},
                {"ccaddr", 'C', 40, 0},
                {"ccaddr2", 'C', 40, 0},
                {"cccity", 'C', 20, 0},
                {"ccstate", 'C', 2, 0},
                {"cczipcode", 'C', 10, 0},
                {"custnum", 'N', 10, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
            },
    });
    registry.add(platform::fromLayout(order_entry::ordersLayout(),
                                      {.name = "originalorder", .database = DatabaseKind::Work}));
}

}  // namespace

std::vector<platform::FieldDef> paymentsFields() {
    return std::vector<platform::FieldDef>{
        {"paynum", 'N', 10, 0},         {"paymop", 'C', 1, 0},
        {"payapprov", 'C', 20, 0},      {"paysettlap", 'C', 20, 0},
        {"paycctype", 'C', 1, 0},       {"payccnum", 'C', 19, 0},
        {"payccnum_enc", 'M', 10, 0},   {"payccnum_hmac", 'C', 64, 0},
        {"payccnum_first6", 'C', 6, 0}, {"payccnum_last4", 'C', 4, 0},
        {"payccexp", 'C', 5, 0},        {"payprocdt", 'D', 8, 0},
        {"paysettldt", 'D', 8, 0},      {"payothdesc", 'C', 60, 0},
        {"payothmop", 'C', 1, 0},       {"payothamt", 'N', 8, 2},
        {"payvalidcc", 'L', 1, 0},      {"settlecc", 'L', 1, 0},
        {"icvsettled", 'L', 1, 0},      {"giftcertno", 'C', 5, 0},
        {"giftcertn1", 'C', 5, 0},      {"collected", 'N', 11, 2},
        {"refunddue", 'L', 1, 0},       {"icvamount", 'N', 11, 2},
        {"icvcode", 'C', 2, 0},         {"icvstatus", 'M', 10, 0},
        {"payaccover", 'L', 1, 0},      {"payaccproc", 'L', 1, 0},
        {"prime_amt", 'N', 8, 2},       {"forcesettl", 'L', 1, 0},
        {"ovpyrefdt", 'D', 8, 0},       {"ovpyrefchk", 'C', 20, 0},
        {"ovpyrefamt", 'N', 9, 2},      {"deposit", 'L', 1, 0},
        {"cctype_2", 'C', 1, 0},        {"ccnum_2", 'C', 19, 0},
        {"ccnum_2_enc", 'M', 10, 0},    {"ccnum_2_hmac", 'C', 64, 0},
        {"ccnum_2_first6", 'C', 6, 0},  {"ccnum_2_last4", 'C', 4, 0},
        {"ccexp_2", 'C', 5, 0},         {"process_1", 'L', 1, 0},
        {"process_2", 'L', 1, 0},       {"proc_dt_1", 'D', 8, 0},
        {"proc_dt_2", 'D', 8, 0},       {"procappr_2", 'C', 20, 0},
        {"settl_dt_1", 'D', 8, 0},      {"settl_dt_2", 'D', 8, 0},
        {"settled_2", 'L', 1, 0},       {"settappr_2", 'C', 20, 0},
        {"settled_1", 'L', 1, 0},       {"icvcode_2", 'C', 2, 0},
        {"bank_id", 'N', 10, 0},        {"ccprocess", 'C', 20, 0},
        {"fedblue_id", 'N', 5, 0},      {"paycvv2", 'C', 4, 0},
        {"paycvv2_enc", 'M', 10, 0},    {"chargeback", 'L', 1, 0},
        {"nchrg_id", 'C', 30, 0},       {"ccvalidoff", 'L', 1, 0},
        {"merch_id", 'N', 4, 0},        {"icv_setcde", 'C', 50, 0},
        {"refund_date", 'D', 8, 0},     {"invoice_dt", 'D', 8, 0},
    };
}

platform::TableLayout paymentsLayout() {
    return {.name = "payments", .fields = paymentsFields(), .tags = {{"paynum", "paynum"}}};
}

void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::payments
