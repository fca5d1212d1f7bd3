/*
 * Exercises the in-memory order and the deferral of messages during work on it. The first tests
 * fill an `OrderState` from a customer record and a stored order, copy it and write it to a row,
 * checking which fields each transfer touches and which it leaves. The others put a queueing Ui in
 * the session's place through `DeferredMessages` and follow the queued entries until `replay` or
 * the end of the scope hands them to the scripted Ui behind. All share the session of `m_rig`,
 * which exists only once `SetUp` has run.
 */
#include "order_entry/order_state.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/context.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/ui/deferred_ui.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::order_entry {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;

class OrderStateTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_rig = &newDataSetSession();
    }
    core::Session& session() { return *m_rig->session; }
    const platform::TableSchema& schema(const char* name) { return *m_registry.find(name); }

    // Null until `SetUp` has run. It points at a rig handed out by reference, so the fixture must
    // not delete it.
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(OrderStateTest, CarriesTheOrderTheCustomerAndTheEngineFields) {
    OrderState order(session());
    for (const char* field : {"ordernum",
                              "backodrnum",
                              "odr_type",
                              "odrstatus",
                              "cardnum",
                              "sales_id",
                              "lastname",
                              "custadvert",
                              "cp_type_no",
                              "advtdiscount",
                              "vn_coupon_min_purch",
                              "vl_coupon_free_ship",
                              "gl_min_purch",
                              "pn_curcust_cp_discount",
                              "aemode",
                              "dirtydata",
                              "cmainodr",
                              "csubodr",
                              "itemlist",
                              "itemnum"}) {
        // EXPECT rather than ASSERT, so one absent field does not hide the others; the streamed
        // name tells which one failed.
        EXPECT_TRUE(order.has(field)) << field;
    }
    EXPECT_FALSE(order.has("cardnum_enc_missing"));

    platform::Record customer(schema("cust"));
    customer.set("custnum", Value(7));
    customer.set("lastname", Value("SMITH"));
    customer.set("sales_id", Value("ZZZ"));
    customer.set("cardtype", Value("V"));
    customer.set("cardnum", Value("4111111111111111"));
    customer.set("exp", Value("12/29"));
    // Set before the read on purpose: if `readCustomer` copied the customer's "ZZZ" or "12/29"
    // over the order's own fields, the checks below would see it.
    order.set("sales_id", Value("JOE"));
    order.set("exp", Value("  /  "));
    order.readCustomer(customer);
    EXPECT_EQ(order.text("lastname"), "SMITH");
    EXPECT_EQ(order.whole("custnum"), 7);
    EXPECT_EQ(order.text("sales_id"), "JOE") << "the order's own fields stay the order's";
    EXPECT_EQ(order.text("cardtype"), "");
    EXPECT_EQ(order.text("cardnum"), "");
    // The five characters set above come back as three: `text` drops the trailing blanks but keeps
    // the leading ones.
    EXPECT_EQ(order.text("exp"), "  /");
}

TEST_P(OrderStateTest, ScatterGatherAndIndependentCopies) {
    OrderState order(session());
    platform::Record stored(schema("orders"));
    stored.set("ordernum", Value(int64_t{1'011'234'567}));
    stored.set("odr_type", Value("B"));
    stored.set("odr_date", Value(Date(2024, 3, 5)));
    stored.set("subtotal", Value(platform::Decimal::fromRaw(12'340'000)));
    // An engine field that the `orders` record does not supply, set before `readFrom` to show that
    // loading a stored order leaves it alone.
    order.set("advtdiscount", Value(platform::Decimal(10)));
    order.readFrom(stored);
    EXPECT_EQ(order.whole("ordernum"), 1'011'234'567);
    EXPECT_EQ(order.code("odr_type"), 'B');
    EXPECT_EQ(order.number("subtotal"), platform::Decimal::fromRaw(12'340'000));
    EXPECT_EQ(order.number("advtdiscount"), platform::Decimal(10)) << "engine fields are kept";

    OrderState before = order;
    order.set("odr_type", Value("R"));
    order.set("dirtydata", Value(true));
    EXPECT_EQ(before.code("odr_type"), 'B') << "a copy is a value of its own";
    EXPECT_FALSE(before.flag("dirtydata"));

    platform::Record row(schema("orders"));
    // The order's own `giftmsg` is blank, so `writeTo` must wipe this text. Values already in the
    // target row do not survive for fields the order shares with it.
    row.set("giftmsg", Value("kept"));
    order.writeTo(row);
    EXPECT_EQ(row.get("odr_type").text(), "R");
    EXPECT_EQ(row.get("ordernum").integer(), 1'011'234'567);
    EXPECT_EQ(row.get("odr_date").date(), Date(2024, 3, 5));
    EXPECT_EQ(row.get("giftmsg").text(), "") << "every shared field is written, blank or not";
}

TEST_P(OrderStateTest, DeferredMessagesWaitForTheReplay) {
    core::Session& s = session();
    platform::ScriptedUi& behind = m_rig->ui;
    {
        platform::DeferredMessages deferred(s.context());
        EXPECT_EQ(&s.ui(), &deferred.ui()) << "the session's Ui is the deferred one";
        s.ui().message("first");
        s.ui().timedNotice("a notice", std::chrono::seconds(3));
        // Nobody can answer while messages are held back, so the call returns its second argument
        // at once and the question text joins the queue.
        EXPECT_FALSE(s.ui().yesno("Keep it?", false)) << "a question takes its default";
        EXPECT_TRUE(s.ui().yesno("Print it?", true));
        s.ui().message(MessageKind::MessBlue, "last");
        s.ui().showWait("Saving ...");
        EXPECT_EQ(behind.shown(), (std::vector<ShownEntry>{{ShownKind::Wait, "Saving ..."}}))
            << "only the wait text goes through at once";
        s.ui().clearWait();
        // Five entries: "first", the notice, the two questions and "last". The wait text is not
        // queued, and the notice is second, hence index 1 below.
        ASSERT_EQ(deferred.ui().queued().size(), 5U);
        EXPECT_TRUE(deferred.ui().queued()[1].notice);
        EXPECT_EQ(deferred.ui().queued()[1].duration, std::chrono::seconds(3));

        deferred.replay();
        EXPECT_EQ(&s.ui(), &behind) << "the Ui behind shows again";
        EXPECT_TRUE(deferred.ui().queued().empty());
    }
    // The wait text comes first because it was shown while the rest was held. The questions
    // reappear as plain messages, since their answers were already given.
    EXPECT_EQ(behind.shown(), (std::vector<ShownEntry>{{ShownKind::Wait, "Saving ..."},
                                                       {ShownKind::Message, "first"},
                                                       {ShownKind::TimedNotice, "a notice"},
                                                       {ShownKind::Message, "Keep it?"},
                                                       {ShownKind::Message, "Print it?"},
                                                       {ShownKind::MessBlue, "last"}}));
    EXPECT_EQ(behind.noticeTimes(),
              (std::vector<std::chrono::milliseconds>{std::chrono::seconds(3)}));
    EXPECT_TRUE(behind.remainingExpectations().empty());
}

TEST_P(OrderStateTest, DeferredMessagesNotReplayedShowWhenTheScopeEnds) {
    core::Session& s = session();
    {
        platform::DeferredMessages deferred(s.context());
        s.ui().message("after the rollback");
        // Still nothing on the Ui behind: the text is only queued, and no `replay` follows, so
        // leaving the scope has to deliver it and restore the session's Ui.
        EXPECT_TRUE(m_rig->ui.messages(MessageKind::Message).empty());
    }
    EXPECT_EQ(m_rig->ui.messages(MessageKind::Message),
              (std::vector<std::string>{"after the rollback"}));
    EXPECT_EQ(&s.ui(), &m_rig->ui);
}

// TEST_P only defines the test bodies; without an instantiation for this fixture none of them
// would run.
QUORVANE_INSTANTIATE_ENGINES(OrderStateTest);

}  // namespace
}  // namespace quorvane::order_entry
