#pragma once

// The card-batch and card-processor tests' data set, on both engines: the settings a batch
// reads (`cfg`, `datacfg` with the ICVerify folder and clerk, `settings_ccbatch`), the payment
// methods, customers, card orders with their payments (single and shared, refunds, non-card
// and zero-total orders), order lines and catalog rows, the selection table `srchtemp` of
// chosen orders, the batch's run values, and readers of every row as another session sees it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_state.h"
#include "card_batches/order_selection.h"
#include "card_processors/batch_contract.h"
#include "core/session.h"
#include "customers/customer_card.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// The clear card numbers of the fixture's cards.
inline constexpr const char* kVisa = "4111111111111111";
inline constexpr const char* kMaster = "5500000000000004";
inline constexpr const char* kAmex = "340000000000009";

/// One card as an order and its payment carry it.
struct TestCard {
    std::string number = kVisa;
    std::string exp = "12/29";  // MM/YY
    std::string type = "V";     // brand letter (`paycctype`, `orders.cardtype`)
    std::string cvv = "123";
};

/// A data set for card batches on the engine of the test, with a session of user "ABC" on
/// it (client code 0 unless useClient() says otherwise). Card numbers are stored through the
/// card vault as the payment screens store them.
class CardBatchTest : public InstallationTest {
public:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    static platform::Decimal money(const char* text) {
        return platform::Decimal::parseOrThrow(text);
    }
    static platform::Value amount(const char* text) { return platform::Value(money(text)); }
    static platform::Value text(const std::string& t) { return platform::Value(t); }
    static platform::Value whole(int64_t n) { return platform::Value(n); }
    static platform::Value flag(bool on) { return platform::Value(on); }

protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_rig = &newDataSetSession("maindata");
        session().login.lastid = "ABC";
        m_icverify = m_config.home / "icverify";
        std::filesystem::create_directories(m_icverify);
        for (const auto& [name, key, card] :
             std::vector<std::tuple<const char*, const char*, bool>>{
                 {"Credit Card", "R", false},
                 {"Check", "C", false},
                 {"Money Order", "M", false},
                 {"Payment On Account", "T", false},
                 {"Gift Certificate", "G", false},
                 {"Visa", "V", true},
                 {"MasterCard", "M", true},
                 {"American Express", "A", true},
                 {"Discover", "D", true},
                 {"Diner's Club", "N", true}}) {
            add("pmtmthds", {{"pmtmethod", text(name)},
                             {"methodkey", text(key)},
                             {"creditcard", flag(card)},
                             {"displayord", whole(1)}});
        }
        setDataSetRow("datacfg", {{"icverdir", text(m_icverify.string())},
                                  {"icvclerk", text("rify")},
                                  {"ccprocess", text("ICVerify")},
                                  {"apply_poa", flag(false)},
                                  {"cc_addrful", flag(false)}});
        setInstallationRow("cfg", {{"dfsettlecc", flag(false)}});
        setDataSetRow("settings_ccbatch", {{"holdccdecl", whole(5)}});
        for (const char* name : {"ICVerify", "PC Charge", "NCharge", "Federal Blue"}) {
            add("cc_processors", {{"ccprocess", text(name)}, {"name", text(name)}});
        }
    }
    void TearDown() override {
        if (m_rig != nullptr) {
            session().closeArea("srchtemp");
        }
        InstallationTest::TearDown();
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }
    std::filesystem::path icverifyFolder() const { return m_icverify; }

    /// The installation's client code for the session (and its `switches` row).
    void useClient(int clientCode) {
        session().startup.versioncode = clientCode;
        add("switches", {{"clinum", whole(clientCode)}}, store().installation());
    }

    // --- writing rows as an outside party --------------------------------------------------
    void add(const std::string& table, const Fields& fields) { appendRow(data(), table, fields); }
    void add(const std::string& table, const Fields& fields, platform::Database& database) {
        appendRow(database, table, fields);
    }
    /// Writes fields into the settings row of a data-set table (appended when missing).
    void setDataSetRow(const std::string& table, const Fields& fields) {
        auto t = data().open(*m_registry.find(table), table + "_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
        if (platform::Table* open = session().area(table)) {
            open->refresh();
        }
    }
    /// Writes fields into the first row of `table` whose `key` is `value`.
    void update(const std::string& table, const std::string& key, const platform::Value& value,
                const Fields& fields) {
        auto t = data().open(*m_registry.find(table), table + "_upd");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == value) {
                t->replace(fields);
                if (platform::Table* open = session().area(table)) {
                    open->refresh();
                }
                return;
            }
        }
        ADD_FAILURE() << "no " << table << " row with " << key << " = " << value.display();
    }

    /// `fields` with each of `more` in place of the field of its name, or added.
    static Fields withFields(Fields fields, const Fields& more) {
        for (const auto& field : more) {
            auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& existing) {
                return existing.first == field.first;
            });
            if (same != fields.end()) {
                same->second = field.second;
            } else {
                fields.push_back(field);
            }
        }
        return fields;
    }

    // --- customers, orders, payments --------------------------------------------------------
    /// A customer "Ann Smith<n>" of 12 Main Street, 12345, NY, US.
    void addCustomer(int64_t custnum, const Fields& more = {}) {
        add("cust", withFields({{"custnum", whole(custnum)},
                                {"firstname", text("Ann")},
                                {"lastname", text("Smith" + std::to_string(custnum))},
                                {"addr", text("12 Main Street")},
                                {"city", text("Springfield")},
                                {"state", text("NY")},
                                {"zipcode", text("12345")},
                                {"country", text("US")},
                                {"active", flag(true)}},
                               more));
    }
    /// The customer's default card, stored as the customer screen stores it.
    void setCustomerCard(int64_t custnum, const TestCard& card) {
        auto t = data().open(*m_registry.find("cust"), "cust_card");
        for (t->goTop(); !t->eof() && t->get("custnum").integer() != custnum; t->skip()) {
        }
        ASSERT_FALSE(t->eof());
        platform::Record row = t->record();
        ASSERT_TRUE(customers::setCustomerCard(session(), row, card.number));
        row.set("exp", text(card.exp));
        row.set("cardtype", text(card.type));
        row.set("cvv2", text(card.cvv));
        t->gather(row);
    }

    /// A standard active order of 03/01/2024 with its total; no payment.
    void addOrder(int64_t ordernum, int64_t custnum, const char* total, const Fields& more = {}) {
        add("orders", withFields({{"ordernum", whole(ordernum)},
                                  {"custnum", whole(custnum)},
                                  {"odr_type", text("S")},
                                  {"odr_status", text("A")},
                                  {"odr_total", amount(total)},
                                  {"odr_date", platform::Value(platform::Date(2024, 3, 1))}},
                                 more));
    }
    /// A payment row; `card` (when given) in `payccnum`, `payccexp`, `paycctype`, `paycvv2`.
    void addPayment(int64_t paynum, int64_t custnum, const char* primeAmount,
                    const std::optional<TestCard>& card, const Fields& more = {}) {
        platform::Record row(*m_registry.find("payments"));
        row.set("paynum", whole(paynum));
        (void)custnum;  // payments carry no customer: the orders name it
        row.set("prime_amt", amount(primeAmount));
        row.set("collected", amount(primeAmount));
        if (card) {
            row.set("paymop", text("R"));
            row.set("paycctype", text(card->type));
            row.set("payccexp", text(card->exp));
            EXPECT_TRUE(payments::setCardColumns(session(), row, "payccnum", card->number));
            EXPECT_TRUE(payments::setCvvColumns(session(), row, "paycvv2", card->cvv));
        }
        for (const auto& [name, value] : more) {
            row.set(name, value);
        }
        appendRecord("payments", row);
    }
    /// The order's card columns set from a card (method "R").
    Fields orderCard(const TestCard& card) {
        platform::Record row(*m_registry.find("orders"));
        EXPECT_TRUE(payments::setCardColumns(session(), row, "cardnum", card.number));
        EXPECT_TRUE(payments::setCvvColumns(session(), row, "cvv2", card.cvv));
        Fields fields = {
            {"mop", text("R")}, {"cardtype", text(card.type)}, {"exp", text(card.exp)}};
        for (const char* name : {"cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6",
                                 "cardnum_last4", "cvv2", "cvv2_enc"}) {
            fields.emplace_back(name, row.get(name));
        }
        return fields;
    }
    /// A card order of a customer (made when missing) paid by its own card payment `paynum`
    /// (the order number when 0) of the whole total.
    int64_t cardOrder(int64_t ordernum, int64_t custnum, const char* total, const Fields& more = {},
                      const TestCard& card = {}, int64_t paynum = 0) {
        ensureCustomer(custnum);
        const int64_t pay = paynum == 0 ? ordernum : paynum;
        addOrder(ordernum, custnum, total,
                 withFields(withFields(orderCard(card), {{"paynum", whole(pay)}}), more));
        addPayment(pay, custnum, total, card);
        return pay;
    }
    /// Orders of one customer that share one card payment; the payment's second-method
    /// amount is `othamt` (method `othmop`).
    void sharedPayment(int64_t paynum, int64_t custnum,
                       const std::vector<std::pair<int64_t, const char*>>& orders,
                       const char* othamt = "0", const char* othmop = "C",
                       const TestCard& card = {}) {
        ensureCustomer(custnum);
        platform::Decimal total;
        for (const auto& [ordernum, orderTotal] : orders) {
            addOrder(ordernum, custnum, orderTotal,
                     withFields(orderCard(card), {{"paynum", whole(paynum)}}));
            total = total + money(orderTotal);
        }
        const platform::Decimal other = money(othamt);
        addPayment(paynum, custnum, (total - other).toString(2).c_str(), card,
                   {{"payothamt", platform::Value(other)},
                    {"payothmop", text(other == platform::Decimal(0) ? "" : othmop)}});
    }
    /// A refund (type "R") of `parent`, paid back on the parent's card through payment
    /// `paynum` (the refund's number when 0); its total negative as order entry stores it.
    int64_t refundOrder(int64_t ordernum, int64_t parent, int64_t custnum, const char* total,
                        const Fields& more = {}, const TestCard& card = {}, int64_t paynum = 0) {
        return cardOrder(ordernum, custnum, total,
                         withFields({{"odr_type", text("R")}, {"backodrnum", whole(parent)}}, more),
                         card, paynum);
    }
    /// An order paid by a payment of another method (`mop` "C" check unless said).
    int64_t nonCardOrder(int64_t ordernum, int64_t custnum, const char* total,
                         const char* mop = "C", const Fields& more = {}) {
        ensureCustomer(custnum);
        addOrder(
            ordernum, custnum, total,
            withFields({{"paynum", whole(ordernum)}, {"mop", text(mop)}, {"cardtype", text(mop)}},
                       more));
        addPayment(ordernum, custnum, total, std::nullopt, {{"paymop", text(mop)}});
        return ordernum;
    }
    /// A card order whose total is zero.
    int64_t zeroTotalOrder(int64_t ordernum, int64_t custnum, const Fields& more = {}) {
        return cardOrder(ordernum, custnum, "0", more);
    }
    /// A line of an order.
    void addItem(int64_t ordernum, const std::string& item, int64_t quantity, const char* price,
                 const char* lineTotal, const Fields& more = {}) {
        add("items", withFields({{"itemnum", whole(++m_itemnum)},
                                 {"ordernum", whole(ordernum)},
                                 {"item", text(item)},
                                 {"quanto", whole(quantity)},
                                 {"it_unlist", amount(price)},
                                 {"it_total", amount(lineTotal)}},
                                more));
    }
    /// A catalog row of an item with its return counters.
    void addCatalogItem(int64_t catnum, const std::string& item, int64_t qReturns = 0,
                        const char* sReturns = "0") {
        add("catgskus", {{"catnum", whole(catnum)},
                         {"item", text(item)},
                         {"q_returns", whole(qReturns)},
                         {"s_returns", amount(sReturns)}});
    }

    // --- the selection and the run ----------------------------------------------------------
    /// The layout of `srchtemp` as the card-batch selection makes it (client 62's own in a
    /// session of that client).
    std::shared_ptr<const platform::TableSchema> srchtempLayout(core::Session& s) {
        return s.store().registry().layout(std::string(s.startup.versioncode == 62
                                                           ? card_batches::kWexmoorSelectionLayout
                                                           : card_batches::kSelectionLayout));
    }
    /// `srchtemp` made anew in the session with one row per order named, in that order,
    /// selected "Yes" unless named in `notSelected`; each row carries the stored order's and
    /// customer's fields.
    platform::Table& select(const std::vector<int64_t>& ordernums,
                            const std::vector<int64_t>& notSelected = {}) {
        return select(session(), ordernums, notSelected);
    }
    /// As select(), in another session (a child workstation's).
    platform::Table& select(core::Session& s, const std::vector<int64_t>& ordernums,
                            const std::vector<int64_t>& notSelected = {}) {
        s.closeArea("srchtemp");
        std::unique_ptr<platform::WorkTable> srchtemp =
            platform::WorkTable::create(s.store().work(), srchtempLayout(s), "srchtemp");
        std::vector<platform::Record> rows;
        for (int64_t ordernum : ordernums) {
            platform::Record row(srchtemp->schema());
            row.set("ordernum", whole(ordernum));
            // An order taken away after the selection keeps its row with its number only.
            if (auto order = rowWhere("orders", "ordernum", whole(ordernum))) {
                if (auto customer = rowWhere("cust", "custnum", order->get("custnum"))) {
                    platform::copyShared(*customer, row);
                }
                platform::copyShared(*order, row);
                if (row.has("card_type")) {
                    row.set("card_type", order->get("cardtype"));
                }
            }
            const bool chosen =
                std::find(notSelected.begin(), notSelected.end(), ordernum) == notSelected.end();
            row.set("selected", text(chosen ? "Yes" : "No "));  // read back as "No"
            rows.push_back(std::move(row));
        }
        srchtemp->appendAll(rows);
        platform::Table& table = s.addArea(std::move(srchtemp));
        table.goTop();
        return table;
    }
    /// The run values of batch `batchno` as the batch screen sets them before building: an
    /// authorisation batch unless `settles`, its flag "processed" unless `flagName` says.
    void startBatch(int64_t batchno, bool settles = false, bool forced = false,
                    const std::string& processor = "ICVerify",
                    const std::string& flagName = "processed",
                    const std::string& cardTypes = "All CC Types") {
        startBatch(session(), batchno, settles, forced, processor, flagName, cardTypes);
    }
    /// As startBatch(), in another session (a child workstation's).
    static void startBatch(core::Session& s, int64_t batchno, bool settles = false,
                           bool forced = false, const std::string& processor = "ICVerify",
                           const std::string& flagName = "processed",
                           const std::string& cardTypes = "All CC Types") {
        card_processors::BatchRun& run = card_processors::batchRun(s);
        run.batchno = batchno;
        run.procsetlfield = flagName;
        run.ccprocess = processor;
        run.forcesettl = forced;
        run.forcedups = false;
        card_batches::CardBatchState& state = card_batches::cardBatchState(s);
        state.settlebatch = settles;
        state.settlecc = settles;
        state.vc_cc_types = cardTypes;
    }

    // --- reading rows as another session does -----------------------------------------------
    /// Every row of a table whose `key` field holds `value`, in table order.
    std::vector<platform::Record> rowsWhere(const std::string& table, const std::string& key,
                                            const platform::Value& value) {
        std::vector<platform::Record> rows;
        auto t = data().open(*m_registry.find(table), table + "_look");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == value) {
                rows.push_back(t->record());
            }
        }
        return rows;
    }
    std::optional<platform::Record> rowWhere(const std::string& table, const std::string& key,
                                             const platform::Value& value) {
        std::vector<platform::Record> rows = rowsWhere(table, key, value);
        if (rows.empty()) {
            return std::nullopt;
        }
        return rows.front();
    }
    /// The one row of a table with the key; the test fails when there is not exactly one.
    platform::Record row(const std::string& table, const std::string& key,
                         const platform::Value& value) {
        std::vector<platform::Record> rows = rowsWhere(table, key, value);
        if (rows.size() != 1) {
            ADD_FAILURE() << rows.size() << " rows of " << table << " with " << key << " = "
                          << value.display();
            return platform::Record(*m_registry.find(table));
        }
        return rows.front();
    }
    platform::Record orderRow(int64_t ordernum) {
        return row("orders", "ordernum", whole(ordernum));
    }
    platform::Record paymentRow(int64_t paynum) { return row("payments", "paynum", whole(paynum)); }
    platform::Record customerRow(int64_t custnum) { return row("cust", "custnum", whole(custnum)); }
    std::optional<platform::Record> header(int64_t batchno) {
        return rowWhere("ccbhinfo", "ccbatchno", whole(batchno));
    }
    /// The rows of a batch in id order.
    std::vector<platform::Record> batchRows(int64_t batchno) {
        std::vector<platform::Record> rows = rowsWhere("ccbatch", "ccbatchnum", whole(batchno));
        std::sort(rows.begin(), rows.end(),
                  [](const platform::Record& a, const platform::Record& b) {
                      return a.get("ccbatchid").integer() < b.get("ccbatchid").integer();
                  });
        return rows;
    }
    /// The rows of a batch for one order (client 62: one per card part).
    std::vector<platform::Record> batchRowsOf(int64_t batchno, int64_t ordernum) {
        std::vector<platform::Record> rows;
        for (platform::Record& r : batchRows(batchno)) {
            if (r.get("ordernum").integer() == ordernum) {
                rows.push_back(std::move(r));
            }
        }
        return rows;
    }
    /// The one row of a batch for an order; the test fails when there is not exactly one.
    platform::Record batchRow(int64_t batchno, int64_t ordernum) {
        std::vector<platform::Record> rows = batchRowsOf(batchno, ordernum);
        if (rows.size() != 1) {
            ADD_FAILURE() << rows.size() << " rows of batch " << batchno << " for order "
                          << ordernum;
            return platform::Record(*m_registry.find("ccbatch"));
        }
        return rows.front();
    }
    /// A field of a record as text without trailing blanks.
    static std::string textIn(const platform::Record& r, const std::string& field) {
        return platform::rtrim(platform::textOf(r.get(field)));
    }
    /// A money field of a record with two decimals.
    static std::string moneyIn(const platform::Record& r, const std::string& field) {
        return platform::decimalOf(r.get(field)).toString(2);
    }
    /// The clear card number a record holds in `field` (a batch row's `cardnum`).
    std::string clearCard(const platform::Record& r, const std::string& field = "cardnum") {
        return payments::clearCardNumber(session(), r, field);
    }

    // --- rows for the tests of sending, answering and reviewing ------------------------------
    /// A header row of a batch.
    void addHeader(int64_t batchno, const Fields& more = {}) {
        add("ccbhinfo", withFields({{"ccbatchno", whole(batchno)},
                                    {"batchdate", platform::Value(platform::Date(2024, 3, 5))},
                                    {"batchtime", text("14:07:09")},
                                    {"ccprocess", text("ICVerify")}},
                                   more));
    }

    SessionRig* m_rig = nullptr;

private:
    void ensureCustomer(int64_t custnum) {
        if (!rowWhere("cust", "custnum", whole(custnum))) {
            addCustomer(custnum);
        }
    }
    void appendRecord(const std::string& table, const platform::Record& values) {
        auto t = data().open(*m_registry.find(table), table + "_add");
        (void)t->append(values);
    }

    std::filesystem::path m_icverify;
    int64_t m_itemnum = 0;
};

}  // namespace quorvane::testing
