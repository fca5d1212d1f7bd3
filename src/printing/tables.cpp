#include "printing/tables.h"

#include "customers/tables.h"
#include "inventory/tables.h"
#include "marketing/tables.h"
#include "order_entry/tables.h"
#include "release/tables.h"

namespace quorvane::printing {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

std::vector<platform::FieldDef> packerFields() {
    return std::vector<platform::FieldDef>{
        {"packer", 'C', 4, 0},
        {"packname", 'C', 50, 0},
    };
}

platform::TableLayout cprodrevLayout() {
    return {
        .name = "cprodrev",
        .fields =
            {
                {"packcnt", 'N', 10, 0},
                {"odr_date", 'D', 8, 0},
                {"selnum", 'C', 8, 0},
            },
        .tags =
            {
                {"selnum", "selnum"},
            },
    };
}

platform::TableLayout itempLayout() {
    return {
        .name = "itemp",
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"itemnum", 'N', 10, 0},    {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},      {"possku", 'C', 8, 0},      {"upc", 'C', 12, 0},
                {"quanto", 'N', 10, 0},     {"quantf", 'C', 50, 0},     {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},   {"sglcatsku", 'C', 13, 0},  {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},    {"gwcharge", 'L', 1, 0},    {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},    {"it_salesid", 'N', 12, 2}, {"it_total", 'N', 12, 2},
                {"gftwrapchg", 'N', 12, 2}, {"dllrdisc", 'L', 1, 0},    {"line_notes", 'M', 10, 0},
                {"sa_group", 'C', 50, 0},   {"itemtotal", 'N', 8, 2},   {"il_lot", 'C', 10, 0},
                {"bkodritem", 'L', 1, 0},   {"expdate", 'D', 8, 0},     {"shipalone", 'L', 1, 0},
                {"setgroup", 'C', 19, 0},   {"setparent", 'L', 1, 0},   {"it_gcnum", 'C', 7, 0},
                {"status", 'C', 1, 0},      {"statline", 'C', 33, 0},   {"setsku", 'C', 18, 0},
                {"mastsku", 'C', 18, 0},    {"setdesc", 'C', 65, 0},    {"descline", 'C', 100, 0},
            },
    };
}

platform::TableLayout singleSkuListLayout() {
    return {
        .name = "single_sku_list",
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"shipvia", 'C', 25, 0},
                {"delvy_date", 'D', 8, 0},
                {"ordernum", 'N', 11, 0},
                {"quanto", 'N', 10, 0},
                {"numofitems", 'N', 3, 0},
                {"numofodrs", 'N', 4, 0},
            },
        .tags =
            {
                {"item", "item"},
            },
    };
}

void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "bprt_pickbins_header",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"bpch_id", 'I', 4, 0},
                {"prtbatchno", 'I', 4, 0},
                {"picknum", 'I', 4, 0},
                {"bin1odr", 'I', 4, 0},
                {"bin2odr", 'I', 4, 0},
                {"bin3odr", 'I', 4, 0},
                {"bin4odr", 'I', 4, 0},
                {"bin5odr", 'I', 4, 0},
                {"bin6odr", 'I', 4, 0},
            },
        .tags =
            {
                {"bpch_id", "bpch_id"},
                {"prtbatchno", "prtbatchno"},
            },
        .createWhenMissing = true,
    });
    registry.add(
        platform::fromLayout(invoiceBatchesInfoLayout(),
                             {.name = "invoice_batches_info", .database = DatabaseKind::DataSet}));
    registry.add(TableDef{
        .name = "packer",
        .database = DatabaseKind::DataSet,
        .fields = packerFields(),
    });
    registry.add(TableDef{
        .name = "prbatch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"ccbatchnum", 'N', 15, 0},
                {"printed", 'L', 1, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    registry.add(TableDef{
        .name = "psinfo",
        .database = DatabaseKind::DataSet,
        .fields = psinfoFields(),
        .tags =
            {
                {"psbatchnum", "psbatchnum"},
            },
    });
    registry.add(TableDef{
        .name = "settings_pack_station",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"mark_shppd", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
}

// The orders, customers and lines of a print batch.
void registerBatchOrderTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "bchpstmp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            release::srchtempFields(),
            std::vector<platform::FieldDef>{
                {"sort", 'C', 1, 0},
                {"itemlot", 'C', 12, 0},
            },
        }),
        .tags = release::srchtempTags(),
    });
    registry.add(platform::fromLayout(customers::custLayout(),
                                      {.name = "billcust", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(marketing::advertsLayout(),
                                      {.name = "CurAdvert", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(order_entry::ordersLayout(),
                                      {.name = "giftcard", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "t_gftcrd",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"gwcharge", 'L', 1, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(
        platform::fromLayout(order_entry::cordsTmpLayout(),
                             {.name = "temp_arch_orders", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "temp_orderttl",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"sum_disc", 'N', 12, 2},
                {"sum_subttl", 'N', 12, 2},
                {"sum_tax", 'N', 12, 2},
                {"sum_ship", 'N', 12, 2},
                {"sum_odrttl", 'N', 12, 2},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(
        platform::fromLayout(order_entry::ordersLayout(),
                             {.name = "temp_ps_print_table", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "tmpoos",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "tmpoosit",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"desc", 'C', 100, 0},
                {"sku", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
                {"nonmerch", 'L', 1, 0},
                {"selected", 'C', 3, 0},
                {"audit_ok", 'C', 3, 0},
                {"audit_qty", 'N', 6, 0},
            },
        .tags =
            {
                {"nonmerch", "nonmerch"},
                {"audit_ok", "audit_ok"},
                {"item", "item"},
                {"sku", "sku"},
                {"possku", "possku"},
            },
    });
    registry.add(TableDef{
        .name = "tocust",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::custFields(),
            std::vector<platform::FieldDef>{
                {"revised", 'C', 7, 0},
            },
        }),
        .tags = customers::custTags(),
    });
}

// Pick bins, packers and packing slips.
void registerPackingTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "BatchItems",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"itemnum", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"quantf", 'C', 50, 0},
                {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},
                {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},
                {"gwcharge", 'L', 1, 0},
                {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},
                {"it_salesid", 'N', 12, 2},
                {"it_total", 'N', 12, 2},
            },
    });
    registry.add(
        platform::fromLayout(itempLayout(), {.name = "bk_itemp", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "bprt_pickbins_details",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"bpch_id", 'I', 4, 0},
                {"prtbatchno", 'I', 4, 0},
                {"picknum", 'I', 4, 0},
                {"sku", 'C', 18, 0},
                {"item", 'C', 17, 0},
                {"skudesc", 'C', 50, 0},
                {"location", 'C', 10, 0},
                {"altlocs", 'C', 50, 0},
                {"bin1qty", 'I', 4, 0},
                {"bin2qty", 'I', 4, 0},
                {"bin3qty", 'I', 4, 0},
                {"bin4qty", 'I', 4, 0},
                {"bin5qty", 'I', 4, 0},
                {"bin6qty", 'I', 4, 0},
                {"totalqty", 'I', 4, 0},
                {"itemnotes", 'C', 80, 0},
            },
        .tags =
            {
                {"bpch_id", "bpch_id"},
            },
    });
    registry.add(TableDef{
        .name = "bprt_pickbins_orders",
        .database = DatabaseKind::Work,
    });
    registry.add(platform::fromLayout(cprodrevLayout(),
                                      {.name = "cprodrev", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(itempLayout(), {.name = "itemp", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "packerlist",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            packerFields(),
            std::vector<platform::FieldDef>{
                {"include", 'C', 3, 0},
                {"selnum", 'C', 8, 0},
            },
        }),
        .tags =
            {
                {"packer", "packer"},
            },
    });
    registry.add(platform::fromLayout(cprodrevLayout(),
                                      {.name = "packerprd", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "packerrpt",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"packdate", 'D', 8, 0},
                {"packer1", 'N', 5, 0},
                {"packer2", 'N', 5, 0},
                {"packer3", 'N', 5, 0},
                {"packer4", 'N', 5, 0},
                {"packer5", 'N', 5, 0},
                {"packer6", 'N', 5, 0},
                {"packer7", 'N', 5, 0},
                {"packer8", 'N', 5, 0},
                {"packer9", 'N', 5, 0},
                {"packer10", 'N', 5, 0},
                {"packer11", 'N', 5, 0},
                {"packer12", 'N', 5, 0},
                {"packer13", 'N', 5, 0},
                {"packer14", 'N', 5, 0},
                {"packer15", 'N', 5, 0},
            },
        .tags =
            {
                {"packdate", "packdate"},
            },
    });
    registry.add(TableDef{
        .name = "PSBTemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"psprtdate", 'D', 8, 0},
                {"psgroup", 'C', 1, 0},
                {"psbatchseq", 'C', 50, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"odr_total", 'N', 12, 2},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
            },
    });
    registry.add(TableDef{
        .name = "pstemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            psinfoFields(),
            std::vector<platform::FieldDef>{
                {"descline", 'C', 82, 0},
            },
        }),
        .tags =
            {
                {"psbatchnum", "psbatchnum"},
                {"prtdate", "prtdate", true},
            },
    });
    registry.add(
        platform::fromLayout(itempLayout(), {.name = "Sets", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "SumPs",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"location", 'C', 254, 0},
                {"quantity", 'N', 6, 0},
                {"itemno", 'C', 50, 0},
                {"desc", 'C', 100, 0},
            },
    });
}

// Labels, SKU lists and the filters of a print batch.
void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(
        singleSkuListLayout(),
        {.name = "single_sku_foo", .database = DatabaseKind::Work, .clientCode = 85}));
    registry.add(platform::fromLayout(
        singleSkuListLayout(),
        {.name = "single_sku_list", .database = DatabaseKind::Work, .clientCode = 85}));
    registry.add(TableDef{
        .name = "TClabtmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},    {"lastname", 'C', 40, 0},   {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},    {"title", 'C', 60, 0},      {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},      {"city", 'C', 60, 0},       {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},    {"country", 'C', 40, 0},    {"phone", 'C', 60, 0},
                {"fax", 'C', 20, 0},        {"sales_id", 'C', 3, 0},    {"shlastname", 'C', 25, 0},
                {"shfirstnam", 'C', 25, 0}, {"shcompany", 'C', 30, 0},  {"shaddr", 'C', 40, 0},
                {"shaddr2", 'C', 40, 0},    {"shcity", 'C', 20, 0},     {"shstate", 'C', 2, 0},
                {"shzipcode", 'C', 10, 0},  {"shcountry", 'C', 20, 0},  {"shphone", 'C', 15, 0},
                {"shfax", 'C', 50, 0},      {"shprov", 'C', 50, 0},     {"cntryline", 'C', 25, 0},
                {"ordernum", 'N', 11, 0},   {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"nameodr", "upper(lastname)+upper(firstname)"},
                {"ordernum", "ordernum"},
            },
    });
    registry.add(TableDef{
        .name = "temp_inventory",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            inventory::inventoryFields(),
            std::vector<platform::FieldDef>{
                {"c_avail", 'C', 8, 0},
            },
        }),
        .tags = inventory::inventoryTags(),
    });
    registry.add(TableDef{
        .name = "temp_select_shipmeths_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"smname", 'C', 50, 0},
                {"smnum", 'N', 3, 0},
            },
        .tags =
            {
                {"smnum", "smnum"},
                {"smname", "smname"},
            },
    });
    registry.add(TableDef{
        .name = "temp_select_skus_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
            },
        .tags =
            {
                {"sku", "sku"},
            },
    });
    registry.add(TableDef{
        .name = "temp_select_states_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"state", 'C', 20, 0},
            },
        .tags =
            {
                {"state", "state"},
            },
    });
    registry.add(platform::fromLayout(inventory::warehousesLayout(),
                                      {.name = "wareh_temp", .database = DatabaseKind::Work}));
}

}  // namespace

std::vector<platform::FieldDef> psinfoFields() {
    return std::vector<platform::FieldDef>{
        {"psbatchnum", 'N', 10, 0}, {"batch_type", 'C', 50, 0}, {"simul_prnt", 'L', 1, 0},
        {"sep_batch", 'L', 1, 0},   {"by_dept", 'L', 1, 0},     {"totalatt", 'N', 12, 2},
        {"sordernum", 'N', 10, 0},  {"eordernum", 'N', 10, 0},  {"prtdate", 'D', 8, 0},
        {"prttime", 'C', 8, 0},     {"totalprted", 'N', 12, 2},
    };
}

platform::TableLayout invoiceBatchesInfoLayout() {
    return {
        .name = "invoice_batches_info",
        .fields =
            {
                {"invbatchno", 'N', 10, 0},
                {"print_dttm", 'T', 8, 0},
                {"prt_status", 'C', 12, 0},
                {"num_attmpt", 'N', 10, 0},
                {"num_print", 'N', 10, 0},
                {"start_inv", 'N', 10, 0},
                {"end_inv", 'N', 10, 0},
            },
        .tags =
            {
                {"invbatchno", "invbatchno"},
            },
    };
}

void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerBatchOrderTables(registry);
    registerPackingTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::printing
