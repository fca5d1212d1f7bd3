/*
 * Declares the tables of the configuration area and adds them to the schema registry in three
 * groups: program folder, data set and work tables. Control enters at registerTables, which hands
 * the registry to one helper per group. Tables needed under two names, or by code elsewhere, get
 * their fields from shared functions, while the rest are spelled out where they are registered.
 * Nothing is opened or created here; the definitions just describe fields, index tags and how a
 * missing table or settings row is to be treated.
 */
#include "config/tables.h"

#include "shipping/tables.h"

namespace quorvane::config {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Shared by cfg and its work copy tmpcfg, so that both have the same fields in the same order. The
// name set here is that of the layout; the name to register under is given beside it in the
// fromLayout call.
platform::TableLayout cfgLayout() {
    return {.name = "cfg", .fields = cfgFields()};
}

// Serves datacfg and tmpdatacfg in the same way, so a field added to datacfgFields reaches both
// tables at once.
platform::TableLayout datacfgLayout() {
    return {.name = "datacfg", .fields = datacfgFields()};
}

// The program folder's tables.
void registerInstallationTables(platform::SchemaRegistry& registry) {
    // The settings tables ask to be created when missing and to have a blank settings row. The
    // lookup tables below leave both members at their defaults, so they do not ask for this here.
    registry.add(platform::fromLayout(cfgLayout(), {.name = "cfg",
                                                    .database = DatabaseKind::Installation,
                                                    .createWhenMissing = true,
                                                    .settingsRow = SettingsRow::BlankRow}));
    // The tag indexes the upper-case name, so a search through it has to raise its key first:
    // "France" is filed under "FRANCE". The stored field itself keeps its own case.
    registry.add(TableDef{
        .name = "country_iso_codes",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"countrynm", 'C', 50, 0},
                {"iso_code", 'C', 50, 0},
            },
        .tags =
            {
                {"countrynm", "upper(countrynm)"},
            },
    });
    registry.add(TableDef{
        .name = "cpstypes",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"descr", 'C', 50, 0},
                {"type", 'C', 10, 0},
            },
        .tags =
            {
                {"type", "type"},
            },
    });
    // Four tags give four ways to find a data set: by folder, name, number or code. Each
    // expression is the plain field name, held as a string, so renaming a field means changing its
    // tag expression too; the C++ compiler will not notice a mismatch.
    registry.add(TableDef{
        .name = "datasets",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"datasetnum", 'N', 10, 0},
                {"setname", 'C', 50, 0},
                {"desc", 'C', 100, 0},
                {"directory", 'C', 150, 0},
                {"active", 'L', 1, 0},
                {"maindir", 'L', 1, 0},
                {"backcolor", 'C', 50, 0},
                {"forversn", 'N', 10, 0},
                {"shipcharge", 'C', 50, 0},
                {"usordchg", 'N', 12, 2},
                {"usitmchg", 'N', 12, 2},
                {"ordchg", 'N', 12, 2},
                {"itmchg", 'N', 12, 2},
                {"data_code", 'C', 50, 0},
                {"dictkit", 'L', 1, 0},
                {"metadatdir", 'C', 150, 0},
                {"meta_dbc", 'C', 50, 0},
            },
        .tags =
            {
                {"directory", "directory"},
                {"setname", "setname"},
                {"datasetnum", "datasetnum"},
                {"data_code", "data_code"},
            },
    });
    // After clinum and client come the switches, logical except for exp_sd_pro. That one is a
    // single character and has to be read as text, not as a truth value.
    registry.add(TableDef{
        .name = "switches",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"clinum", 'N', 10, 0},    {"client", 'C', 50, 0},    {"exp_sd_pro", 'C', 1, 0},
                {"multidata", 'L', 1, 0},  {"purch_odr", 'L', 1, 0},  {"multi_wh", 'L', 1, 0},
                {"cont_club", 'L', 1, 0},  {"repl_club", 'L', 1, 0},  {"act_hld_dt", 'L', 1, 0},
                {"noboimport", 'L', 1, 0}, {"no_neginv", 'L', 1, 0},  {"auth_bkodr", 'L', 1, 0},
                {"usewebcode", 'L', 1, 0}, {"chk_settle", 'L', 1, 0}, {"odr_audit", 'L', 1, 0},
                {"wizardupg", 'L', 1, 0},  {"glreport", 'L', 1, 0},   {"dashboard", 'L', 1, 0},
                {"harvey", 'L', 1, 0},     {"quickquote", 'L', 1, 0}, {"adv_commis", 'L', 1, 0},
                {"pcreg_updt", 'L', 1, 0}, {"prcomm_rep", 'L', 1, 0}, {"comm_rep", 'L', 1, 0},
            },
        .tags =
            {
                {"clinum", "clinum"},
            },
    });
}

// Tables that belong to one data set, as opposed to the installation. Their kind is DataSet
// throughout, which sets them apart from the similar lists above, such as country_iso_codes.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "country",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"countrycd", 'C', 3, 0},
                {"countrynm", 'C', 50, 0},
                {"web_code", 'C', 3, 0},
                {"is_local", 'L', 1, 0},
            },
        .tags =
            {
                {"countrycd", "countrycd"},
                {"web_code", "web_code"},
            },
    });
    registry.add(platform::fromLayout(datacfgLayout(), {.name = "datacfg",
                                                        .database = DatabaseKind::DataSet,
                                                        .createWhenMissing = true,
                                                        .settingsRow = SettingsRow::BlankRow}));
    // Has no tags, since it is registered as a settings table with a blank row and not as a list
    // to search. Designated initialisers must follow the order in which TableDef declares its
    // members, so createWhenMissing and settingsRow come after the fields.
    registry.add(TableDef{
        .name = "pc_charge_settings",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"merch_id", 'N', 4, 0},
                {"processor", 'C', 4, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // Built from a layout function that is visible outside this unit, so other code can describe a
    // table of the same shape without repeating the fields.
    registry.add(platform::fromLayout(pmtmthdsLayout(),
                                      {.name = "pmtmthds", .database = DatabaseKind::DataSet}));
    // The state rate keeps three decimals and the gst, hst and pst rates two. A rate of 8.875
    // therefore fits txrate exactly but would lose its last digit in one of the others. The setup
    // wizard lists, edits and deletes the rows of this table.
    registry.add(TableDef{
        .name = "salestax",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"txstate", 'C', 2, 0},
                {"txrate", 'N', 7, 3},
                {"salestax", 'L', 1, 0},
                {"canadian", 'L', 1, 0},
                {"province", 'C', 50, 0},
                {"gst", 'N', 6, 2},
                {"hst", 'N', 6, 2},
                {"pst", 'N', 6, 2},
            },
        .tags =
            {
                {"txstate", "txstate"},
            },
    });
    registry.add(
        platform::fromLayout(salestaxByCountyLayout(),
                             {.name = "salestax_by_county", .database = DatabaseKind::DataSet}));
    // The tag joins the county code, padded on the left to ten characters, with the zip code.
    // County 42 and zip 10001 give eight blanks, "42", then "10001". The fixed width keeps the zip
    // codes of one county together and stops codes of different length from running into each
    // other. A search must build its key with the same width of ten, although the field itself is
    // six wide.
    registry.add(TableDef{
        .name = "salestax_county_zipcodes",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"countycode", 'N', 6, 0},
                {"county", 'C', 15, 0},
                {"zipcode", 'C', 15, 0},
                {"city", 'C', 60, 0},
            },
        .tags =
            {
                {"cc_zip", "str(countycode,10)+zipcode"},
            },
    });
    // Indexed by number and by name, so a source can be looked up either way. Neither tag
    // expression changes case or trims, so a search by name has to match the stored spelling.
    registry.add(TableDef{
        .name = "source",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"src_num", 'N', 6, 0},
                {"src_name", 'C', 50, 0},
            },
        .tags =
            {
                {"src_num", "src_num"},
                {"src_name", "src_name"},
            },
    });
}

// Work tables reuse the layouts of lasting tables under names of their own. The registry is
// searched by name, so a copy registered under the name of its model could not be told apart from
// it.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // The fields come from the shipping area's zone layout, so a change made there alters this
    // table as well.
    registry.add(platform::fromLayout(shipping::shipzoneLayout(),
                                      {.name = "Cat_Ship_Rates", .database = DatabaseKind::Work}));
    // Same fields as cfg, which lets a row pass between the two field by field without conversion.
    // The blank settings row gives the copy a row to fill from the start.
    registry.add(platform::fromLayout(cfgLayout(), {.name = "tmpcfg",
                                                    .database = DatabaseKind::Work,
                                                    .createWhenMissing = true,
                                                    .settingsRow = SettingsRow::BlankRow}));
    registry.add(platform::fromLayout(datacfgLayout(), {.name = "tmpdatacfg",
                                                        .database = DatabaseKind::Work,
                                                        .createWhenMissing = true,
                                                        .settingsRow = SettingsRow::BlankRow}));
}

}  // namespace

// Builds a new vector on each call, so a caller may change its own list without touching the
// registered tables. The entries read name, type, width and decimals. The types are the dBASE
// letters: C text, N number, L logical, D date and M memo. For C and N the width limits what fits,
// whereas the 10 of a memo does not limit the length of its text.
std::vector<platform::FieldDef> cfgFields() {
    return std::vector<platform::FieldDef>{
        {"company", 'C', 40, 0},
        {"addr", 'C', 40, 0},
        {"addr2", 'C', 40, 0},
        {"citystzip", 'C', 30, 0},
        {"phone", 'C', 20, 0},
        {"fax", 'C', 20, 0},
        {"shipfiledr", 'C', 80, 0},
        {"dftshipvia", 'N', 3, 0},
        {"shipcalcmx", 'N', 12, 2},
        {"includeshp", 'L', 1, 0},
        {"tocps", 'C', 80, 0},
        {"fromcps", 'C', 80, 0},
        {"dftcatnum", 'N', 4, 0},
        {"forceout", 'L', 1, 0},
        {"usebcodes", 'L', 1, 0},
        {"osmessage", 'M', 10, 0},
        {"osmenddate", 'D', 8, 0},
        {"dsnotes", 'M', 10, 0},
        {"dsenddate", 'D', 8, 0},
        {"gftwrapchg", 'N', 12, 2},
        {"psbatchsiz", 'N', 5, 0},
        {"usedataset", 'L', 1, 0},
        {"saveinvday", 'L', 1, 0},
        {"packslipfm", 'C', 25, 0},
        {"notitles", 'L', 1, 0},
        {"tempdir", 'C', 200, 0},
        {"dfsettlecc", 'L', 1, 0},
        {"icvertmout", 'N', 10, 0},
        {"litebtns", 'L', 1, 0},
        {"donotmax", 'L', 1, 0},
        {"run_setup", 'L', 1, 0},
        {"ex_datasel", 'L', 1, 0},
        {"dfltdata", 'C', 50, 0},
        {"importdir", 'C', 150, 0},
        {"alert_dir", 'C', 150, 0},
        {"skurep_dir", 'C', 150, 0},
        {"skuexploc", 'C', 150, 0},
        {"export_dvp", 'C', 150, 0},
        {"store_num", 'C', 150, 0},
        {"posdir", 'C', 150, 0},
        {"chkpossku", 'L', 1, 0},
        {"fdxgndfile", 'C', 150, 0},
        {"upsfilenam", 'C', 150, 0},
        {"upscsvfile", 'C', 150, 0},
        {"csvfiledr", 'C', 150, 0},
        {"upsstates", 'C', 50, 0},
        {"websalesid", 'C', 3, 0},
        {"usebkodrs", 'L', 1, 0},
        {"ask_bo_qtn", 'L', 1, 0},
        {"bonoteinit", 'N', 10, 0},
        {"user1title", 'C', 50, 0},
        {"user2title", 'C', 50, 0},
        {"rpttoxls", 'L', 1, 0},
        {"miscpkdir", 'C', 150, 0},
        {"miscpkfile", 'C', 150, 0},
        {"emaildir", 'C', 150, 0},
        {"emailfile", 'C', 150, 0},
        {"crosssell", 'L', 1, 0},
        {"add_adv_ok", 'L', 1, 0},
        // The support line the card evaluators name for an unknown answer code.
        {"supportphn", 'C', 20, 0},
    };
}

// Some names also occur in cfgFields with another size: packslipfm is 80 wide here and 25 there,
// and psbatchsiz has 4 digits here and 5 there, so 12000 fits cfg but not datacfg. Check both
// lists before moving a value across. Four text fields 50 wide, such as ftppssword, have a memo
// field beside them with the suffix _enc, which is not bound to that width.
std::vector<platform::FieldDef> datacfgFields() {
    return std::vector<platform::FieldDef>{
        {"co_name", 'C', 40, 0},      {"co_addr", 'C', 40, 0},
        {"co_addr2", 'C', 40, 0},     {"co_city", 'C', 20, 0},
        {"co_state", 'C', 2, 0},      {"co_zipcode", 'C', 10, 0},
        {"co_phone", 'C', 20, 0},     {"co_fax", 'C', 20, 0},
        {"co_email", 'C', 80, 0},     {"custservph", 'C', 20, 0},
        {"ship_name", 'C', 40, 0},    {"ship_addr", 'C', 40, 0},
        {"ship_addr2", 'C', 40, 0},   {"ship_city", 'C', 20, 0},
        {"ship_state", 'C', 2, 0},    {"ship_zip", 'C', 10, 0},
        {"ship_phone", 'C', 20, 0},   {"ship_fax", 'C', 20, 0},
        {"caddrcase", 'C', 50, 0},    {"hide_ccnum", 'L', 1, 0},
        {"shortcsrch", 'L', 1, 0},    {"use_cpt_no", 'L', 1, 0},
        {"dft_cpt_no", 'N', 4, 0},    {"shipcalcmx", 'N', 12, 2},
        {"resid_chg", 'N', 12, 2},    {"shpspecial", 'N', 12, 2},
        {"pend_chks", 'L', 1, 0},     {"use_ad_dis", 'L', 1, 0},
        {"use_cskdis", 'L', 1, 0},    {"editorder", 'L', 1, 0},
        {"dft_noshca", 'L', 1, 0},    {"dropshpdir", 'C', 150, 0},
        {"ref_limit", 'N', 12, 2},    {"set_sv_wt", 'L', 1, 0},
        {"uselogo", 'L', 1, 0},       {"defaultmsg", 'M', 10, 0},
        {"pckslptype", 'C', 50, 0},   {"packslipfm", 'C', 80, 0},
        {"ps_sortodr", 'L', 1, 0},    {"psbatchsiz", 'N', 4, 0},
        {"verify_adr", 'L', 1, 0},    {"badcctries", 'N', 4, 0},
        {"bhnoncc", 'L', 1, 0},       {"ccbhmax", 'N', 4, 0},
        {"cust_ccsav", 'L', 1, 0},    {"cc_addrful", 'L', 1, 0},
        {"apply_poa", 'L', 1, 0},     {"rmvccfmexp", 'L', 1, 0},
        {"exp_procss", 'L', 1, 0},    {"exp_settld", 'L', 1, 0},
        {"exp_fulfil", 'L', 1, 0},    {"cb_bumpexp", 'L', 1, 0},
        {"rclub_freq", 'N', 2, 0},    {"rclub_unit", 'C', 1, 0},
        {"aarc_sku", 'C', 18, 0},     {"aarc_price", 'N', 12, 2},
        {"aarc_shvia", 'C', 3, 0},    {"aarc_shcst", 'N', 12, 2},
        {"po_doc_dir", 'C', 80, 0},   {"po_form", 'C', 80, 0},
        {"nosavedfcc", 'L', 1, 0},    {"set_no_pay", 'L', 1, 0},
        {"icverdir", 'C', 60, 0},     {"icvclerk", 'C', 4, 0},
        {"mailsender", 'C', 80, 0},   {"mailserver", 'C', 80, 0},
        {"inv_log", 'L', 1, 0},       {"inv_fractn", 'L', 1, 0},
        {"rmv_addr2", 'L', 1, 0},     {"ctm_sr_dir", 'C', 60, 0},
        {"ccprocess", 'C', 20, 0},    {"ccprocessr", 'C', 50, 0},
        {"useccsoft", 'L', 1, 0},     {"pbh_nocash", 'L', 1, 0},
        {"pendavsamt", 'N', 12, 2},   {"pendavspar", 'L', 1, 0},
        {"autocrpyrc", 'L', 1, 0},    {"pymt_umax", 'N', 12, 2},
        {"useordercc", 'L', 1, 0},    {"ext_cc_dir", 'C', 150, 0},
        {"nchargedir", 'C', 150, 0},  {"ncserver", 'C', 50, 0},
        {"ncpostlink", 'C', 150, 0},  {"ncstring", 'C', 50, 0},
        {"ncstring_enc", 'M', 10, 0}, {"ncsite_id", 'C', 50, 0},
        {"nctimeout", 'N', 5, 0},
        {"fedbluedir", 'C', 150, 0},  {"nextdaydir", 'C', 150, 0},
        {"echodir", 'C', 150, 0},     {"echo_dir", 'C', 50, 0},
        {"echo_id", 'C', 150, 0},     {"ftpdir", 'C', 150, 0},
        {"ftpsenddir", 'C', 50, 0},   {"ftpgetdir", 'C', 50, 0},
        {"ftpserver", 'C', 50, 0},    {"ftpuser", 'C', 50, 0},
        {"ftppssword", 'C', 50, 0},   {"ftppssword_enc", 'M', 10, 0},
        {"ftpserver1", 'C', 50, 0},   {"ftpuser1", 'C', 50, 0},
        {"ftppsswrd1", 'C', 50, 0},   {"ftppsswrd1_enc", 'M', 10, 0},
        {"ftpdir1", 'C', 50, 0},      {"hg_vndcode", 'C', 50, 0},
        {"hg_vendor", 'C', 50, 0},    {"pgpkeydir", 'C', 150, 0},
        {"pgppubkr", 'C', 150, 0},    {"pgpuser", 'C', 50, 0},
        {"pgppssword", 'C', 50, 0},   {"pgppssword_enc", 'M', 10, 0},
        {"dftcatnum", 'N', 4, 0},     {"setcatbyno", 'L', 1, 0},
        {"frceadvert", 'L', 1, 0},    {"usecoupons", 'L', 1, 0},
        {"rr_by_line", 'L', 1, 0},    {"beg_inv_no", 'N', 10, 0},
        {"comp_crit", 'N', 10, 0},    {"shortctto", 'L', 1, 0},
        {"custnmfrst", 'L', 1, 0},    {"rfm_file", 'C', 150, 0},
        {"subst_addr", 'N', 10, 0},   {"ncoa_prg", 'C', 50, 0},
        {"ps_incshpd", 'L', 1, 0},    {"prt_bh_cmp", 'L', 1, 0},
        {"bo_form", 'C', 150, 0},     {"bonotsecd", 'N', 10, 0},
        {"stsclient", 'L', 1, 0},     {"commport", 'C', 50, 0},
        {"wfstatus", 'L', 1, 0},      {"wfcover", 'C', 150, 0},
        {"faxcmd", 'C', 254, 0},      {"faxtimeout", 'N', 5, 0},
        {"de_reqdte", 'L', 1, 0},     {"po_limit", 'N', 10, 0},
        {"skupicloc", 'C', 150, 0},   {"shpimpotno", 'L', 1, 0},
        {"expshpdir", 'C', 150, 0},   {"soundscan", 'C', 150, 0},
        {"ground_chg", 'N', 12, 2},   {"data_code", 'C', 150, 0},
        {"sqlver", 'L', 1, 0},        {"odbc_dsn", 'C', 50, 0},
        {"useerrdbf", 'L', 1, 0},     {"backupdir", 'C', 150, 0},
    };
}

// The key is one character long, so it can tell apart no more methods than there are single
// characters. displayord is text, not a number, and sorts as such: "10" comes before "2" unless
// the values are padded to one length. qbinclude is three characters of text, unlike the logical
// creditcard.
std::vector<platform::FieldDef> pmtmthdsFields() {
    return std::vector<platform::FieldDef>{
        {"pmtmethod", 'C', 50, 0}, {"methodkey", 'C', 1, 0},   {"mask", 'C', 50, 0},
        {"creditcard", 'L', 1, 0}, {"displayord", 'C', 50, 0}, {"qbinclude", 'C', 3, 0},
    };
}

// Carries the methodkey tag along with the fields, so a table made from this layout can be
// searched by key without declaring the index again.
platform::TableLayout pmtmthdsLayout() {
    return {.name = "pmtmthds", .fields = pmtmthdsFields(), .tags = {{"methodkey", "methodkey"}}};
}

// countycode and county have the same type and size as in salestax_county_zipcodes, and cntytxrate
// matches txrate in salestax. Widen them together, or a code or rate that fits one table will not
// fit the other.
platform::TableLayout salestaxByCountyLayout() {
    return {
        .name = "salestax_by_county",
        .fields =
            {
                {"countycode", 'N', 6, 0},
                {"txstate", 'C', 2, 0},
                {"county", 'C', 15, 0},
                {"cntytxrate", 'N', 7, 3},
            },
        .tags =
            {
                {"countycode", "countycode"},
            },
    };
}

// Needs to run before a table defined here is looked up in the registry, since a lookup by name
// finds just what has been added. The three groups do not depend on one another, but their table
// names have to stay distinct because they share one registry.
void registerTables(platform::SchemaRegistry& registry) {
    registerInstallationTables(registry);
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::config
