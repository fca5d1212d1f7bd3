// What a batch run hands a client: the custom printing of each order at hook 12 when the
// settings ask for it, and client 68's extra order fields.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "print_batch_fixture.h"
#include "printing/print_batch_run.h"
#include "printing/print_order.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

constexpr const char* kListQuestion = "Print PS Batch report first?";

class PrintBatchClientsTest : public PrintBatchTest {
protected:
    /// Gives the settings table the installation's optional `prt_labels`.
    void addCustomPrintingField() {
        platform::Database& db = data();
        const bool pg = db.connection().engine() == platform::Engine::Postgres;
        db.connection().exec(
            "ALTER TABLE " + settingsTable() + " ADD COLUMN prt_labels " +
            (pg ? "boolean NOT NULL DEFAULT false" : "INTEGER NOT NULL DEFAULT 0"));
    }
    void setCustomPrinting(bool on) {
        const bool pg = data().connection().engine() == platform::Engine::Postgres;
        data().connection().exec("UPDATE " + settingsTable() + " SET prt_labels = " +
                                 (on ? (pg ? "true" : "1") : (pg ? "false" : "0")));
    }
    std::string settingsTable() {
        platform::Database& db = data();
        return db.qualified(db.physicalName(*m_registry.find("settings_batch_printing")) + "__all");
    }

    /// Lists the client program "myprint" at hook 12 for client code 0.
    void listHookProgram() {
        appendRow(store().installation(), "custom_programs_map",
                  {{"clinum", Value(0)},
                   {"custom_id", Value(kPrintOrderHook)},
                   {"active", Value(true)},
                   {"progcall", Value("custom\\myprint.prg")}});
    }

    /// Registers the program: each call noted as "<order of itemp>|<layout>|<debug>|<login>".
    void registerHookProgram(core::Session& s) {
        s.customPrograms.add(
            0, kPrintOrderHook, "myprint", [this](core::Session& session, const auto& args) {
                platform::Table* itemp = session.area("itemp");
                std::string ordernum = "none";
                if (itemp != nullptr) {
                    itemp->goTop();
                    if (!itemp->eof()) {
                        ordernum = std::to_string(itemp->get("ordernum").integer());
                    }
                }
                std::string call = ordernum;
                for (const Value& arg : args) {
                    call += "|" + (arg.isLogical() ? std::string(arg.logical() ? "T" : "F")
                                                   : platform::rtrim(arg.text()));
                }
                m_calls.push_back(call);
            });
    }

    /// A new batch of the orders in `kind`, its confirmation answered Yes.
    int64_t run(core::Session& s, const std::vector<int64_t>& orders, std::string_view kind) {
        selection(s, orders, orders);
        ui().expectYesNo(kListQuestion, false);
        ui().expectYesNo(kind == kKindPick ? "Did all the picking tickets print properly?"
                                           : "Did all the packing lists print properly?",
                         true);
        int64_t batchno = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kind, batchno), 0);
        return batchno;
    }

    Strings printedLayouts() {
        Strings layouts;
        for (const platform::RecordedReport& request : m_rig->reports.requests()) {
            layouts.push_back(std::to_string(request.values.at("ordernum").integer()) + "|" +
                              request.layout);
        }
        return layouts;
    }

    Strings m_calls;
};

/// One run with custom printing set or not, and what the client program and the printer get
/// ("<order>|..."; the orders of a case are its first and its first + 1).
struct HookCase {
    const char* name;
    std::optional<bool> field;  // prt_labels: missing, false or true
    const char* kind;
    int64_t first;
    bool debug;
    Strings calls;
    Strings printed;
};

// The cases run in this order: the field is added after the first.
const HookCase kHookCases[] = {
    {"no field: standard printing",
     std::nullopt,
     "PICK",
     1001,
     false,
     {},
     {"1001|PickTicket", "1002|PickTicket"}},
    {"field off: standard printing",
     false,
     "PICK",
     1011,
     true,
     {},
     {"1011|PickTicket", "1012|PickTicket"}},
    {"picking tickets by the program",
     true,
     "PICK",
     1021,
     false,
     {"1021|PickTicket|F|ABC", "1022|PickTicket|F|ABC"},
     {}},
    {"packing slips by the program, in debug mode",
     true,
     "PACK",
     1031,
     true,
     {"1031|PackSlp2|T|ABC", "1032|PackSlp2|T|ABC"},
     {}},
};

// With `prt_labels` set, each order's document is offered to the client program at hook 12
// with the layout, the debug flag and the login while the order's lines are built; it prints
// instead of the standard printing, and the order is stamped as printed all the same.
// Without the field, or with it off, the program is never called.
TEST_P(PrintBatchClientsTest, HookTwelvePrintsEachOrderInsteadWhenTheSettingsAskForIt) {
    for (const HookCase& c : kHookCases) {
        // Group M (two lines) prints before group S.
        order(c.first, 2);
        order(c.first + 1, 1);
    }
    listHookProgram();
    bool fieldAdded = false;
    for (const HookCase& c : kHookCases) {
        SCOPED_TRACE(c.name);
        if (c.field) {
            if (!fieldAdded) {
                addCustomPrintingField();
                fieldAdded = true;
            }
            setCustomPrinting(*c.field);
        }
        m_calls.clear();
        core::Session& s = session();
        s.login.debugmode = c.debug;
        registerHookProgram(s);
        const int64_t batchno = run(s, {c.first, c.first + 1}, c.kind);
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(printedLayouts(), c.printed);
        for (const int64_t n : {c.first, c.first + 1}) {
            EXPECT_EQ(stored(n, "psbatchnum"), Value(batchno)) << n;
            EXPECT_EQ(stored(n, "psprtdate"), Value(s.clock().today())) << n;
        }
        EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(2));
        finish();
    }
}

// Client 68 keeps extra fields of its orders in `orders_kbt_marketing`: a run hands the
// printed order's row to its documents; an order without a row gets none, and another
// client's run hands nothing of the table.
TEST_P(PrintBatchClientsTest, ClientSixtyEightsExtraOrderFieldsGoToTheDocuments) {
    for (const int64_t n : {1001, 1002, 1011}) {
        order(n, 1);
    }
    // The data-set opening makes the table for client 68 only.
    data().createTable(*m_registry.find("orders_kbt_marketing"));
    for (const int64_t n : {1001, 1011}) {
        appendRow(data(), "orders_kbt_marketing",
                  {{"ordernum", Value(n)},
                   {"orderid", Value("KB-" + std::to_string(n))},
                   {"lettertext", Value("Dear Pat,\r\nthank you.")},
                   {"shiptoaddr", Value("Pat Plain\r\n1 Elm St")},
                   {"clientcode", Value("AB")}});
    }
    const auto extraFields = [this] {
        Strings shown;
        for (const platform::RecordedReport& request : m_rig->reports.requests()) {
            std::string line = std::to_string(request.values.at("ordernum").integer());
            for (const char* field : {"orderid", "lettertext", "shiptoaddr", "clientcode"}) {
                const auto found =
                    request.values.find(std::string("orders_kbt_marketing.") + field);
                line +=
                    "|" + (found == request.values.end() ? std::string("-")
                                                         : platform::rtrim(found->second.text()));
            }
            shown.push_back(line);
        }
        return shown;
    };
    {
        core::Session& s = session(68);
        (void)run(s, {1001, 1002}, kKindPack);
        EXPECT_EQ(extraFields(), (Strings{"1001|KB-1001|Dear Pat,\r\nthank you.|Pat "
                                          "Plain\r\n1 Elm St|AB",
                                          "1002|-|-|-|-"}));
        finish();
    }
    {
        core::Session& s = session(0);
        (void)run(s, {1011}, kKindPack);
        EXPECT_EQ(extraFields(), (Strings{"1011|-|-|-|-"}));
        finish();
    }
}

QUORVANE_INSTANTIATE_ENGINES(PrintBatchClientsTest);

}  // namespace
}  // namespace quorvane::printing
