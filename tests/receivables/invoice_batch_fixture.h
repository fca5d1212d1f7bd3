/*
 * Supplies the data, the session and the readers that the invoice batch tests share. A test first
 * appends customers, orders and payments, then calls `start()` for a session, and then runs a
 * batch with `newBatch()`, whose step plays the user on the selection screen. The results are read
 * back from the tables as rows of text joined by "|", so a whole table can be compared in one
 * expectation. A scripted report service can take the place of the rig's own to make chosen prints
 * fail.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "receivables/document_batches.h"
#include "receivables/invoice_batches.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A report service that answers the invoice prints from a script (Done once the script is
/// used up) and keeps the invoice number of each print it was handed; other layouts are Done.
class ScriptedInvoicePrints : public platform::ReportService {
public:
    // The layout is noted for every request, but only invoice prints use up the script. With the
    // script {Done, Failed}, three invoice prints end as Done, Failed and Done.
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        layouts.push_back(request.layout);
        if (request.layout != "invoice") {
            return platform::ReportOutcome::Done;
        }
        const auto number = request.values.find("invoice_no");
        // -1 marks a print that was handed no number, so that `invoices` keeps one entry for each
        // invoice print and its indexes match the order of printing.
        invoices.push_back(number == request.values.end() ? -1 : number->second.integer());
        if (outcomes.empty()) {
            return platform::ReportOutcome::Done;
        }
        const platform::ReportOutcome outcome = outcomes.front();
        // Each outcome serves one print, so it is taken off the front once it has been read.
        outcomes.erase(outcomes.begin());
        return outcome;
    }
    // Filled by the test before the run, in printing order.
    std::vector<platform::ReportOutcome> outcomes;
    std::vector<int64_t> invoices;
    std::vector<std::string> layouts;
};

/// Customers, orders with their lines and payments for invoice batches; the session's clock
/// stands at 03/05/2024 02:07:09 PM.
class InvoiceBatchTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    // The date of the session's clock; expected ranges and hold dates are counted from it.
    static platform::Date today() { return platform::Date(2024, 3, 5); }
    // Takes text so that the amount stays an exact decimal; text that is no number throws.
    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }

    void SetUp() override {
        // The base set-up comes first, since the rows below are written through the data set it
        // prepares.
        DataSetScreenTest::SetUp();
        addLogin("JOE", "pw");
        setDatacfg({{"co_name", platform::Value("Quorvane Goods")}});
        // Ship method 1 is the one that `addOrder()` puts on its orders.
        appendRow(data(), "shipmeth",
                  {{"smnum", platform::Value(int64_t{1})},
                   {"smname", platform::Value("UPS Ground")},
                   {"smtype", platform::Value("G")}});
    }

    void setDatacfg(const Fields& fields) {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_fix");
        datacfg->goTop();
        // Appends only when the table is empty, so repeated calls change the same row instead of
        // adding a second one.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    void addCustomer(int64_t custnum, const std::string& lastname, const std::string& firstname,
                     bool active = true, const std::string& phone = "(518) 555-0100") {
        appendRow(data(), "cust",
                  {{"custnum", platform::Value(custnum)},
                   {"lastname", platform::Value(lastname)},
                   {"firstname", platform::Value(firstname)},
                   {"addr", platform::Value("1 Main St")},
                   {"city", platform::Value("Albany")},
                   {"state", platform::Value("NY")},
                   {"zipcode", platform::Value("12201")},
                   {"phone", platform::Value(phone)},
                   {"active", platform::Value(active)}});
    }

    /// An eligible order (processed, active, standard) of the customer on the payment, with
    /// one line (carrying the gift-wrap charge when `giftwrap`), and `more` over it.
    void addOrder(int64_t ordernum, int64_t custnum, int64_t paynum, const char* total = "10.00",
                  const Fields& more = {}, bool giftwrap = false) {
        // These defaults pass every eligibility test; a case spoils one of them through `more`. No
        // payments row is written here, so a test that looks at one calls `addPayment()` as well.
        Fields fields = {{"ordernum", platform::Value(ordernum)},
                         {"custnum", platform::Value(custnum)},
                         {"paynum", platform::Value(paynum)},
                         {"processed", platform::Value(true)},
                         {"odr_status", platform::Value("A")},
                         {"odr_type", platform::Value("S")},
                         {"shipvia", platform::Value(int64_t{1})},
                         {"odr_date", platform::Value(platform::Date(2024, 3, 1))},
                         {"subtotal", money(total)},
                         {"odr_total", money(total)}};
        for (const auto& f : more) {
            // Goes after the defaults and relies on the later pair winning when a field is named
            // twice: {"processed", false} in `more` has to override the true above.
            fields.push_back(f);
        }
        appendRow(data(), "orders", fields);
        // The line number is ten times the order number, as 50010 for order 5001, which keeps it
        // unique with one line per order.
        appendRow(data(), "items",
                  {{"itemnum", platform::Value(ordernum * 10)},
                   {"ordernum", platform::Value(ordernum)},
                   {"item", platform::Value("MUG")},
                   {"quanto", platform::Value(int64_t{1})},
                   {"gwcharge", platform::Value(giftwrap)}});
    }

    void addPayment(int64_t paynum, const Fields& more = {}) {
        Fields fields = {{"paynum", platform::Value(paynum)}};
        for (const auto& f : more) {
            fields.push_back(f);
        }
        appendRow(data(), "payments", fields);
    }

    void setBatchSize(int64_t size) {
        // Has to be set before the batch is started; 0 is a case of its own, which the batch
        // replaces with 200.
        setInstallationRow("cfg", {{"psbatchsiz", platform::Value(size)}});
    }

    /// JOE's session with `datacfg` and `switches` open at their rows.
    core::Session& start() {
        core::Session& s = begin();
        // The print log names this user, as in "JOE printed this invoice on ...".
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        s.area("switches")->goTop();
        return s;
    }

    const receivables::BatchMember& member() { return receivables::invoiceMember(); }

    /// "New Print Batch" from the list; `step` acts on the selection screen.
    void newBatch(core::Session& s, std::function<void(receivables::DocumentPrintSelection&)> step,
                  bool giftOnly = false) {
        receivables::DocumentBatches list(s, member());
        // The list opens with the box checked, so it is set explicitly each time; otherwise plain
        // orders would not be offered.
        list.setGiftOrdersOnly(giftOnly);
        // The form is expected before the call that shows it, since `newPrintBatch()` runs the
        // step before it returns.
        screens().expectForm<receivables::DocumentPrintSelection>(
            receivables::kInvoicePrintSelectionForm, std::move(step));
        list.newPrintBatch();
    }

    /// Prints every "Yes" row of the selection screen, answering the question Yes.
    std::function<void(receivables::DocumentPrintSelection&)> printAll() {
        // The answer is queued only when the returned function runs, right before the question.
        // The function holds the fixture's pointer and must not outlive the test.
        return [this](receivables::DocumentPrintSelection& selection) {
            ui().expectYesNo("Print selected invoices?", true);
            selection.printDocuments();
        };
    }

    /// The headers as "batch|attempted|printed|first|last|status".
    std::vector<std::string> headers() {
        return boxRows("invoice_batches_info", {"invbatchno", "num_attmpt", "num_print",
                                                "start_inv", "end_inv", "prt_status"});
    }
    /// The detail rows as "batch|invoice|payment|customer|amount|successful".
    std::vector<std::string> details() {
        return boxRows("invoice_batches", {"invbatchno", "invoice_no", "paynum", "custnum",
                                           "sum_odrttl", "successful"});
    }
    /// The orders as "order|invoice|batch".
    std::vector<std::string> orders() {
        return boxRows("orders", {"ordernum", "invoice_no", "invbatchno"});
    }
    /// The print logs, a carriage return shown as "/".
    std::vector<std::string> logs() {
        std::vector<std::string> out;
        // Each row is taken by value because its characters are changed in the loop below.
        for (std::string row : boxRows("invoice_batches", {"print_log"})) {
            for (char& c : row) {
                c = c == '\r' ? '/' : c;
            }
            out.push_back(row);
        }
        return out;
    }
};

}  // namespace quorvane::testing
