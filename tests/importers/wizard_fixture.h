/*
 * Builds the input files of a Wizard conversion test and scripts the answers its run will need.
 * WizardCustomer records, from wizardMailingList or a test's own list, pass through writeInputs to
 * writeWizardCustomers, which turns them into CUST_ALL.DBF beside the text files copied from the
 * fixture folder. A test writes its inputs first, then calls expectNewRun and, for a run that gets
 * through the items file, expectItemsAndEnd, and only then starts the conversion. The import
 * folder is the shared state: the dialogs answer with paths inside it, so file names must agree
 * across these methods.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "importers/import_wizard_data.h"
#include "importers/importer_fixture.h"
#include "platform/files/dbf_file.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::importers::testing {

/// One customer of Wizard's mailing list, in either layout's terms.
struct WizardCustomer {
    std::string first;
    std::string last;
    std::string company;
    std::string address1;
    std::string address2;
    std::string address3;  // short layout only
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    std::string source;
    std::string phone1;  // long layout only
    // Long layout only, like note1; the short layout has no column for either.
    std::string phone2;
    int64_t frequency = 0;
    // Text of a decimal number, parsed for each customer whatever the layout, so it must stay
    // parseable even where the column is not written.
    std::string spending = "0";
    // Kept as text because the column is an eight-character field, which lets a test store a day
    // that no calendar has, such as "03/00/97".
    std::string firstDate;
    platform::Date lastUpdate;
    std::string note1;
    int64_t custNum = 0;      // long
    std::string lastInvoice;  // long
    std::string id;           // short
    // From here to salesId the fields reach the file in the short layout only; setting them for a
    // long table has no effect.
    bool noMail = false;
    bool noEmail = false;
    bool noSell = false;
    std::string salutation;
    std::string email;
    std::string salesId;
};

/// Writes Wizard's customer table in the long layout (`first_name`, `last_name`) or the
/// short one (`first`, `last`), or in a layout of neither.
inline void writeWizardCustomers(const std::filesystem::path& file, bool shortLayout,
                                 const std::vector<WizardCustomer>& customers,
                                 bool neither = false) {
    using platform::FieldDef;
    using platform::Value;
    // Columns are matched to values by position alone, so a column added, dropped or moved here
    // needs the same change in the value list of the same branch below.
    std::vector<FieldDef> fields;
    // Tested first here and in the loop, so `neither` wins over `shortLayout`. The two columns
    // include no first or last name under either layout's spelling.
    if (neither) {
        fields = {{"name", 'C', 40, 0}, {"zip", 'C', 10, 0}};
    } else if (shortLayout) {
        fields = {{"first", 'C', 20, 0},     {"last", 'C', 25, 0},      {"company", 'C', 30, 0},
                  {"addr1", 'C', 30, 0},     {"addr2", 'C', 30, 0},     {"addr3", 'C', 30, 0},
                  {"city", 'C', 20, 0},      {"state", 'C', 2, 0},      {"zip", 'C', 10, 0},
                  {"country", 'C', 10, 0},   {"title", 'C', 10, 0},     {"source_cod", 'C', 10, 0},
                  {"frequency", 'N', 6, 0},  {"spending", 'N', 14, 2},  {"first_date", 'C', 8, 0},
                  {"last_updat", 'D', 8, 0}, {"id", 'C', 10, 0},        {"f_not_mail", 'L', 1, 0},
                  {"f_no_email", 'L', 1, 0}, {"f_not_sell", 'L', 1, 0}, {"salutation", 'C', 20, 0},
                  {"email", 'C', 50, 0},     {"sales_id", 'C', 5, 0}};
    } else {
        // DBF column names hold at most ten characters, which is why names such as last_updat and
        // last_invoi stop short.
        fields = {{"first_name", 'C', 20, 0}, {"last_name", 'C', 25, 0},  {"company", 'C', 30, 0},
                  {"address_1", 'C', 30, 0},  {"address_2", 'C', 30, 0},  {"city", 'C', 20, 0},
                  {"state", 'C', 2, 0},       {"zip_code", 'C', 10, 0},   {"country", 'C', 10, 0},
                  {"title", 'C', 10, 0},      {"source_cod", 'C', 10, 0}, {"phone_1", 'C', 25, 0},
                  {"phone_2", 'C', 25, 0},    {"frequency", 'N', 6, 0},   {"spending", 'N', 14, 2},
                  {"first_date", 'C', 8, 0},  {"last_updat", 'D', 8, 0},  {"note_1", 'M', 10, 0},
                  {"note_2", 'M', 10, 0},     {"note_3", 'M', 10, 0},     {"note_4", 'M', 10, 0},
                  {"note_5", 'M', 10, 0},     {"note_6", 'M', 10, 0},     {"cust_num", 'N', 8, 0},
                  {"last_invoi", 'C', 10, 0}};
    }
    platform::DbfWriter writer(file, fields, platform::DbfFormat::FoxPro,
                               platform::Date(2004, 3, 1));
    for (const WizardCustomer& c : customers) {
        const Value spending(platform::Decimal::parseOrThrow(c.spending));
        std::vector<Value> values;
        if (neither) {
            // The blank is added even when both names are empty, so a company-only customer gets a
            // name of one space.
            values = {Value(c.first + " " + c.last), Value(c.zip)};
        } else if (shortLayout) {
            // The empty string fills title, which WizardCustomer does not carry. Without it source
            // and everything after it would move one column to the left.
            values = {
                Value(c.first),      Value(c.last),     Value(c.company),     Value(c.address1),
                Value(c.address2),   Value(c.address3), Value(c.city),        Value(c.state),
                Value(c.zip),        Value(c.country),  Value(std::string()), Value(c.source),
                Value(c.frequency),  spending,          Value(c.firstDate),   Value(c.lastUpdate),
                Value(c.id),         Value(c.noMail),   Value(c.noEmail),     Value(c.noSell),
                Value(c.salutation), Value(c.email),    Value(c.salesId)};
        } else {
            // The empty strings hold the places of title and of note_2 to note_6, so that custNum
            // still lands in cust_num: 25 values for 25 columns.
            values = {Value(c.first),       Value(c.last),        Value(c.company),
                      Value(c.address1),    Value(c.address2),    Value(c.city),
                      Value(c.state),       Value(c.zip),         Value(c.country),
                      Value(std::string()), Value(c.source),      Value(c.phone1),
                      Value(c.phone2),      Value(c.frequency),   spending,
                      Value(c.firstDate),   Value(c.lastUpdate),  Value(c.note1),
                      Value(std::string()), Value(std::string()), Value(std::string()),
                      Value(std::string()), Value(std::string()), Value(c.custNum),
                      Value(c.lastInvoice)};
        }
        writer.append(values);
    }
    // Comes after the last append, and also runs for an empty list, which gives a table with
    // columns and no records.
    writer.commit();
}

/// The mailing list the fixture files go with (long layout).
inline std::vector<WizardCustomer> wizardMailingList() {
    WizardCustomer mary;
    mary.first = "Mary";
    mary.last = "Smith";
    mary.address2 = "12 Oak St";
    mary.city = "Springfield";
    // Lower case on purpose of contrast with John's "OH"; the country is lower case too.
    mary.state = "il";
    mary.zip = "62701";
    mary.country = "usa";
    mary.source = "web";
    mary.phone1 = "805-555-1212 ext 44";
    mary.phone2 = "(805) 555-3434 x9";
    mary.frequency = 1500;
    mary.spending = "250.00";
    mary.firstDate = "03/00/97";
    mary.lastUpdate = platform::Date(2004, 2, 1);
    mary.note1 = "Likes mugs";
    mary.custNum = 501;
    mary.lastInvoice = "1002";
    WizardCustomer john;
    john.first = "John";
    john.last = "Doe";
    john.address1 = "PO Box 9";
    // Both address lines are filled here, while Mary has only the second and Dora only the first,
    // so the list covers each combination.
    john.address2 = "Suite 4";
    john.city = "Dayton";
    john.state = "OH";
    john.zip = "45402";
    john.custNum = 502;
    john.lastUpdate = platform::Date(2004, 2, 2);
    WizardCustomer acme;
    // A company without a person's name, the counterpart of the customers who have a name and no
    // company.
    acme.company = "Acme Supply";
    acme.address2 = "1 Elm Rd";
    acme.zip = "73301";
    acme.spending = "75.00";
    acme.frequency = 2;
    acme.custNum = 503;
    acme.lastUpdate = platform::Date(2004, 2, 3);
    // The copy must follow the last assignment to mary, since later changes to her would not reach
    // it. Only the case of the last name, the longer zip and the customer number differ: "Smith"
    // at 62701 against "SMITH" at 62701-9999, so the first five digits still agree.
    WizardCustomer again = mary;  // present: the same person a second time
    again.last = "SMITH";
    again.zip = "62701-9999";
    again.custNum = 504;
    WizardCustomer rich;
    rich.first = "Rich";
    rich.last = "Person";
    rich.address2 = "9 Pine Ln";
    rich.zip = "89501";
    rich.frequency = 3;
    // Takes 13 of the 14 characters of the spending column, so there is room for one more digit
    // only.
    rich.spending = "1500000000.00";
    rich.custNum = 505;
    rich.lastUpdate = platform::Date(2004, 2, 4);
    // Has no lastUpdate, frequency or spending set, so the record carries the defaults: a
    // default-constructed date and zeros.
    WizardCustomer dock;
    dock.first = "Dora";
    dock.last = "Empty";
    dock.address1 = "Attn Dock";
    dock.zip = "10001";
    dock.custNum = 506;
    WizardCustomer nobody;  // no last name and no company: passed over
    nobody.first = "Nobody";
    nobody.zip = "99999";
    return {mary, john, acme, again, rich, dock, nobody};
}

/// A data set ready for the conversion, and scripted runs of it.
class WizardTest : public ImporterTest {
protected:
    void readySession(core::Session& session) override {
        // Reads m_login at this moment; a test that wants another login must set it before the
        // session is made ready.
        session.login.lastid = m_login;
        std::filesystem::create_directories(session.dataSet.tempdir);
    }

    /// The fixture files copied into the import folder (`items2` adds the second items file;
    /// `orders` replaces the orders file's text).
    void writeInputs(bool shortLayout, const std::vector<WizardCustomer>& customers) {
        // Both items files are always copied; whether the second is used depends on the answers
        // given in expectItemsAndEnd. Overwriting lets a test call this repeatedly and get
        // undamaged files back each time.
        for (const char* name : {"wizard_billto.asc", "wizard_orders.asc", "wizard_items.asc",
                                 "wizard_items2.asc", "wizard_products.asc"}) {
            std::filesystem::copy_file(fixtureFolder() / name, importFolder() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        writeWizardCustomers(importFolder() / "CUST_ALL.DBF", shortLayout, customers);
    }
    std::string input(const char* name) { return (importFolder() / name).string(); }

    /// The questions and dialogs of a new run up to the items loop.
    void expectNewRun(bool products, bool sample = false) {
        ui().expectYesNo("Use small sample set for this import?", sample);
        // The products dialog belongs to the script only when the run is started with products;
        // the other four files are asked for either way.
        if (products) {
            ui().expectOpenFile(input("wizard_products.asc"), "Wizard Products (ASCII) file");
        }
        ui().expectOpenFile(input("CUST_ALL.DBF"), "Wizard Customer (All) table");
        ui().expectOpenFile(input("wizard_billto.asc"), "Wizard Customer (Bill-To) file");
        ui().expectOpenFile(input("wizard_orders.asc"), "Wizard Orders (ASCII) file");
        ui().expectOpenFile(input("wizard_items.asc"), "Wizard Items (ASCII) file");
    }
    /// The items loop with the second file, then the end of a run with problem orders.
    void expectItemsAndEnd(bool secondFile, bool problems) {
        if (secondFile) {
            // The question names the files taken so far, so its text grows: one name before the
            // second file is chosen, two names afterwards, when the answer No ends the loop.
            ui().expectYesNo("Append from another items file? Already imported:  wizard_items.asc",
                             true);
            ui().expectOpenFile(input("wizard_items2.asc"), "Wizard Items (ASCII) file");
            ui().expectYesNo(
                "Append from another items file? Already imported:  wizard_items.asc, "
                "wizard_items2.asc",
                false);
        } else {
            ui().expectYesNo("Append from another items file?", false);
        }
        // Pass true only where the run leaves orders for this report, as the question is expected
        // only then.
        if (problems) {
            ui().expectYesNo("Print exception / pending orders report?", false);
        }
    }

    std::string m_login = "ABC";
};

}  // namespace quorvane::importers::testing
