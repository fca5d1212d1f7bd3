/*
 * Drives the picker of a customer's cards on file through payments::ccaddress: it records the
 * payment's card on opening, edits card addresses and copies a picked card back into the payment.
 * A typical test calls start(), fills the card file, queues the yes/no answers and hands pick a
 * step that works the open form and ends it. Results are then read from the payment's values, the
 * messages and the stored rows. Two further tests cover a dropped card file and several
 * workstations recording the same card at once.
 */
#include "payments/card_addresses.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payments/payment_dialogs.h"
#include "payments/payment_dialogs_fixture.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using payments::CardAddresses;
using payments::CardAddressField;
using platform::Value;

class CardAddressesTest : public PaymentDialogsTest {
protected:
    /// The customer's three cards on file: a MasterCard expiring 12/05 with an address, a
    /// Visa expiring 01/09 and a Visa expiring 12/05 (stored by the save with its letter).
    void threeCards() {
        // The only card with an address, and the first by brand unless an American Express card is
        // added. The editing tests rely on it being row 0.
        cardOnFile(kCardCustomer, kMasterCard,
                   {{"exp", Value("12/05")},
                    {"cardtype", Value("MasterCard")},
                    {"ccaddr", Value("1 Mill Lane")},
                    {"cccity", Value("Bath")},
                    {"ccstate", Value("SO")}});
        cardOnFile(kCardCustomer, kVisa, {{"exp", Value("01/09")}, {"cardtype", Value("Visa")}});
        // The type "V" is listed under the same brand name as "Visa", so the expiry alone decides
        // the order of the two Visa rows.
        cardOnFile(kCardCustomer, "4012888888881881",
                   {{"exp", Value("12/05")}, {"cardtype", Value("V")}});
        // Another customer's card is never listed.
        cardOnFile(8, kAmex, {{"exp", Value("01/01")}, {"cardtype", Value("American Express")}});
    }
    // Joins the four cells of a row, brand, masked number, expiry and security code, with bars, so
    // that a whole list compares as plain strings. The brand is padded to sixteen characters, and
    // the expected rows end in a bar because the code cell is empty.
    std::vector<std::string> listed(const CardAddresses& picker) {
        std::vector<std::string> rows;
        for (size_t i = 0; i < picker.rowCount(); ++i) {
            rows.push_back(picker.cell(i, 0) + "|" + picker.cell(i, 1) + "|" + picker.cell(i, 2) +
                           "|" + picker.cell(i, 3));
        }
        return rows;
    }
    /// The picker opened for the payment's shown card, run by `step`.
    bool pick(const std::string& shown, const std::function<void(CardAddresses&)>& step) {
        // The form has to be announced before ccaddress is called, since the form opens and the
        // step runs inside that call. The result is true when a card was picked and false when the
        // box was just closed.
        values().set("tmpcardnum", Value(shown));
        screens().expectForm<CardAddresses>(step);
        return payments::ccaddress(values());
    }
    /// Nothing of a card number in clear and no security code in the card file.
    void noClearNumbersOnFile() {
        // Searches for the full number inside cardnum, so a masked value such as ************0004
        // passes. Both code fields must be blank after trimming, even when the payment carried a
        // code.
        for (const platform::Record& row : cardRows()) {
            for (const char* number : {kVisa, kMasterCard, kAmex, "4012888888881881"}) {
                EXPECT_EQ(row.get("cardnum").display().find(number), std::string::npos);
            }
            EXPECT_EQ(platform::rtrim(row.get("cvv2").display()), "");
            EXPECT_EQ(platform::rtrim(row.get("cvv2_enc").display()), "");
        }
    }
};

// Opening alone does the writing: the steps only look and close the box, yet the payment's card
// has been added, or its row refreshed, before the list is shown.
TEST_P(CardAddressesTest, OpeningRecordsThePaymentsCardAndListsTheCustomersCards) {
    struct Case {
        const char* name;
        std::string shown;  // the payment's card as the screen shows it
        std::vector<std::string> rows;
        // A position in the sorted list, not in the file: the refreshed Visa is row 1 because the
        // MasterCard sorts before it.
        int current;
        // Counts the other customer's card too: three cards and that one make 4, and a new card
        // makes 5, while the list shows one row fewer.
        size_t fileRows;
        std::string currentAddress;
    };
    const std::string mc = "Mastercard      |****-****-****-0004|12/05|";
    const std::string visa9 = "Visa            |****-****-****-1111|01/09|";
    const std::string visa5 = "Visa            |****-****-****-1881|12/05|";
    // The payment's card takes the payment's expiry.
    const std::string mcRefreshed = "Mastercard      |****-****-****-0004|04/27|";
    // The refresh from 01/09 to 04/27 does not move this row, since "04/27" still sorts before
    // "12/05" as text.
    const std::string visaRefreshed = "Visa            |****-****-****-1111|04/27|";
    // Sorts ahead of the other brands, so adding it pushes the MasterCard from row 0 to row 1.
    const std::string amex = "American Express|****-******-*8431|04/27|";
    const Case cases[] = {
        // By brand, then by the expiry text: month before year.
        {"CardOnFileRefreshedKeepsItsAddress",
         "5500-0000-0000-0004",
         {mcRefreshed, visa9, visa5},
         0,
         4,
         "1 Mill Lane"},
        {"NewCardAddedAndCurrent", "3714-496353-98431", {amex, mc, visa9, visa5}, 0, 5, ""},
        {"NoCardAddsNothingFirstRowCurrent", "", {mc, visa9, visa5}, 0, 4, "1 Mill Lane"},
        {"VisaCurrent", kVisaShown, {mc, visaRefreshed, visa5}, 1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one card file; rows added or refreshed by the case before would upset
        // the counts and expiries.
        emptyTable("cc_info");
        start();
        threeCards();
        values().set("exp", Value("04/27"));
        // Gives the later check something to find: the card is recorded on opening, but this code
        // must not reach the file.
        values().set("cvv2", Value("123"));
        EXPECT_FALSE(pick(c.shown, [&](CardAddresses& p) {
            EXPECT_EQ(listed(p), c.rows);
            EXPECT_EQ(p.currentgridrow(), c.current);
            EXPECT_EQ(p.address(CardAddressField::Addr), c.currentAddress);
            EXPECT_FALSE(p.ischanged());
            p.closeBox();
        }));
        EXPECT_EQ(cardRows().size(), c.fileRows);
        noClearNumbersOnFile();
        finish();
    }
}

// The payment's expiry and first name overwrite those on the stored card, while the address stays,
// so a refresh changes the row instead of replacing it.
TEST_P(CardAddressesTest, AKnownCardTakesThePaymentsExpiryNameAndType) {
    start();
    threeCards();
    values().set("exp", Value("06/30"));
    values().set("firstname", Value("Augusta"));
    (void)pick("5500-0000-0000-0004", [](CardAddresses& p) {
        EXPECT_EQ(p.customerLine(), "7  Lovelace, Augusta");
        // The line shows the brand name "Mastercard" although the row keeps its own "MasterCard".
        // It ends in two blanks because the security code after them is empty.
        EXPECT_EQ(p.cardLine(), "Mastercard  ****-****-****-0004  06/30  ");
        p.closeBox();
    });
    // The MasterCard is the first card stored, so it is the front row here.
    const platform::Record row = cardRows().front();
    EXPECT_EQ(row.get("exp"), Value("06/30"));
    EXPECT_EQ(row.get("firstname"), Value("Augusta"));
    EXPECT_EQ(row.get("cardtype"), Value("MasterCard"));
    EXPECT_EQ(row.get("ccaddr"), Value("1 Mill Lane"));
    EXPECT_EQ(row.get("cardnum"), Value("************0004"));
    finish();
}

// Every step works on the MasterCard in row 0. The expected address and state are read from the
// file after the form has closed, which separates what the picker shows from what was written.
TEST_P(CardAddressesTest, EditingTheAddress) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> questions;
        std::function<void(CardAddresses&)> step;
        std::vector<std::string> messages;
        std::string mcAddr;   // the MasterCard's stored address afterwards
        std::string mcState;  // and state
    };
    const Case cases[] = {
        {"BlanksOnlyAreNoChange",
         {},
         [](CardAddresses& p) {
             // Blanks at either end are ignored when the entry is compared with the stored value,
             // so no question is due when the box closes.
             p.leaveAddress(CardAddressField::Addr, "  1 Mill Lane ");
             EXPECT_FALSE(p.ischanged());
             p.closeBox();
         },
         {},
         "1 Mill Lane",
         "SO"},
        {"SaveAsksThenWrites",
         {{"Save changes to the current Credit Card?", true}},
         [](CardAddresses& p) {
             // The state is upper-cased as soon as the field is left, before the save: "ny"
             // already reads NY. The blanks around " 9 New Road " are gone after saving.
             p.leaveAddress(CardAddressField::Addr, " 9 New Road ");
             p.leaveAddress(CardAddressField::State, "ny");
             EXPECT_TRUE(p.ischanged());
             EXPECT_EQ(p.address(CardAddressField::State), "NY");
             p.save();
             EXPECT_FALSE(p.ischanged());
             EXPECT_EQ(p.address(CardAddressField::Addr), "9 New Road");
             p.closeBox();
         },
         {},
         "9 New Road",
         "NY"},
        {"CancelYesShowsTheStoredValues",
         {{"Cancel changes to the current Credit Card?", true}},
         [](CardAddresses& p) {
             p.leaveAddress(CardAddressField::City, "Leeds");
             // Cancelling asks first as well. Yes brings back the stored "Bath" and clears the
             // flag; in the next case, no keeps "Leeds" and leaves the flag set.
             p.cancel();
             EXPECT_FALSE(p.ischanged());
             EXPECT_EQ(p.address(CardAddressField::City), "Bath");
             p.closeBox();
         },
         {},
         "1 Mill Lane",
         "SO"},
        {"CancelNoKeepsTheChange",
         {{"Cancel changes to the current Credit Card?", false}},
         [](CardAddresses& p) {
             p.leaveAddress(CardAddressField::City, "Leeds");
             p.cancel();
             EXPECT_TRUE(p.ischanged());
             EXPECT_EQ(p.address(CardAddressField::City), "Leeds");
             p.closeBox();
         },
         {},
         "1 Mill Lane",
         "SO"},
        {"MoveAnsweredNoStaysOnTheCardBeingEdited",
         {{"Save changes to the current Credit Card?", false}},
         [](CardAddresses& p) {
             p.leaveAddress(CardAddressField::Addr, "2 Other St");
             // Answering no refuses the move: row 0 stays current, the field shows its stored
             // value again and the flag remains set.
             p.moveTo(2);
             EXPECT_EQ(p.currentgridrow(), 0);
             EXPECT_EQ(p.address(CardAddressField::Addr), "1 Mill Lane");
             EXPECT_TRUE(p.ischanged());
             p.closeBox();
         },
         {},
         "1 Mill Lane",
         "SO"},
        {"MoveAnsweredYesSavesTheCardLeft",
         {{"Save changes to the current Credit Card?", true}},
         [](CardAddresses& p) {
             p.leaveAddress(CardAddressField::Addr, "2 Other St");
             // Yes writes the card being left before row 2 opens, and row 2 has no address. The
             // way back to row 0 raises no second question, because the flag was cleared by the
             // save.
             p.moveTo(2);
             EXPECT_EQ(p.currentgridrow(), 2);
             EXPECT_EQ(p.address(CardAddressField::Addr), "");
             EXPECT_FALSE(p.ischanged());
             p.moveTo(0);
             EXPECT_EQ(p.address(CardAddressField::Addr), "2 Other St");
             p.closeBox();
         },
         {},
         "2 Other St",
         "SO"},
        {"VanishedRowShowsTheErrorAndClearsTheFlag",
         {{"Save changes to the current Credit Card?", true}},
         [this](CardAddresses& p) {
             p.leaveAddress(CardAddressField::Addr, "3 Lost Way");
             // Empties the file behind the open picker, so the row disappears between the edit and
             // the save. The save then names the missing card in its message, clears the flag and
             // shows an empty list.
             emptyTable("cc_info");
             p.save();
             EXPECT_FALSE(p.ischanged());
             EXPECT_EQ(p.rowCount(), 0U);
             p.closeBox();
         },
         {"An error occured trying to update the credit card. \nCredit Card # "
          "****-****-****-0004 was not found for Customer #          7"},
         "",
         ""},
        {"CloseBoxAsksNothingAndWritesNothing",
         {},
         [](CardAddresses& p) {
             p.leaveAddress(CardAddressField::Zip, "BA1 1AA");
             // The typed ZIP code is dropped without a question; this is why the list of questions
             // is empty.
             p.closeBox();
         },
         {},
         "1 Mill Lane",
         "SO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("cc_info");
        start();
        threeCards();
        // Answers have to be queued before the picker opens, because the questions come up while
        // the step runs.
        for (const auto& [question, answer] : c.questions) {
            ui().expectYesNo(question, answer);
        }
        // With no payment card nothing is added or refreshed, and row 0 is current. The result is
        // false because these steps end with closeBox.
        EXPECT_FALSE(pick("", c.step));
        EXPECT_EQ(messages(), c.messages);
        std::string addr;
        std::string state;
        // Looks the card up by its last four digits, as cardnum is masked. Both strings stay empty
        // if the row is gone, which the vanished-row case expects.
        for (const platform::Record& row : cardRows()) {
            if (platform::rtrim(row.get("cardnum_last4").display()) == "0004") {
                addr = platform::rtrim(row.get("ccaddr").display());
                state = platform::rtrim(row.get("ccstate").display());
            }
        }
        EXPECT_EQ(addr, c.mcAddr);
        EXPECT_EQ(state, c.mcState);
        finish();
    }
}

TEST_P(CardAddressesTest, PickingCopiesTheCardIntoThePayment) {
    struct Case {
        const char* name;
        std::function<void(CardAddresses&)> step;
        bool picked;
        std::string tmpcctype;
        std::string tmpcardnum;
        std::string exp;
        std::string cvv2;
    };
    // The payment starts on the Visa ending in 1111, which is row 1. Picking that same card keeps
    // the code 123; picking another clears it, as codes are not kept on file. The picked number
    // comes back in full with dashes, although the list shows it masked.
    const Case cases[] = {
        {"ExitButtonOnThePaymentsCardKeepsItsCode", [](CardAddresses& p) { p.pick(); }, true,
         "Visa", kVisaShown, "01/09", "123"},
        {"DoubleClickOnTheNumber", [](CardAddresses& p) { p.doubleClick(0, 1); }, true,
         "Mastercard", "5500-0000-0000-0004", "12/05", ""},
        {"DoubleClickOnTheExpiry", [](CardAddresses& p) { p.doubleClick(2, 2); }, true, "Visa",
         "4012-8888-8888-1881", "12/05", ""},
        {"DoubleClickOnTheCodeDoesNothing",
         [](CardAddresses& p) {
             // Column 3 is the code column. A double-click there must leave the form open, unlike
             // columns 1 and 2, so this step has to close it itself.
             p.doubleClick(0, 3);
             EXPECT_FALSE(p.closed());
             p.closeBox();
         },
         false, "Visa", kVisaShown, "01/09", "123"},
        {"CloseBoxCopiesNothing", [](CardAddresses& p) { p.closeBox(); }, false, "Visa", kVisaShown,
         "01/09", "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("cc_info");
        start();
        threeCards();
        values().set("tmpcctype", Value("Visa"));
        // Equal to the expiry on file, so the refresh on opening leaves the order alone and rows 0
        // and 2 are the cards the double-clicks expect.
        values().set("exp", Value("01/09"));
        values().set("cvv2", Value("123"));
        EXPECT_EQ(pick(kVisaShown, c.step), c.picked);
        EXPECT_EQ(platform::textOf(values().get("tmpcctype")), c.tmpcctype);
        EXPECT_EQ(values().text("tmpcardnum"), c.tmpcardnum);
        EXPECT_EQ(values().text("exp"), c.exp);
        EXPECT_EQ(values().text("cvv2"), c.cvv2);
        noClearNumbersOnFile();
        finish();
    }
}

// The payment starts without a card and the address is changed before picking. One yes has to do
// both: write "Flat 2" to the card, then copy that card into the payment.
TEST_P(CardAddressesTest, PickingAsksAboutUnsavedChangesFirst) {
    start();
    threeCards();
    ui().expectYesNo("Save changes to the current Credit Card?", true);
    EXPECT_TRUE(pick("", [](CardAddresses& p) {
        p.leaveAddress(CardAddressField::Addr2, "Flat 2");
        p.pick();
    }));
    EXPECT_EQ(values().text("tmpcardnum"), "5500-0000-0000-0004");
    EXPECT_EQ(cardRows().front().get("ccaddr2"), Value("Flat 2"));
    finish();
}

TEST_P(CardAddressesTest, WithoutTheCardFileNothingOpens) {
    platform::Database& db = data();
    const std::string physical = db.physicalName(*m_registry.find("cc_info"));
    // The card file is a view under the plain name and a table with the suffix __all. Both have to
    // go, the view first because it stands on the table.
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
    start();
    values().set("tmpcardnum", Value(kVisaShown));
    EXPECT_FALSE(payments::ccaddress(values()));
    EXPECT_EQ(messages(), std::vector<std::string>{"Sorry - Credit card file not found."});
    EXPECT_TRUE(screens().shown.empty());
    // Recording a card still reports success when there is no card file, so callers must not read
    // true as proof that a row was written.
    EXPECT_TRUE(payments::recordCardOnFile(*m_rig->session,
                                           {.custnum = kCardCustomer, .number = kVisa},
                                           payments::CardOnFileRule::AddOnly));
    finish();
}

// Four child workstations make five calls each, and the twenty calls must leave a single row. The
// last names differ from child to child, so the card has to be recognised by customer and number,
// not by name.
TEST_P(CardAddressesTest, TwoWorkstationsRecordOneCardOnce) {
    start();
    // The parent lets go of its own session before the children start; the later start() sets up a
    // new one to count the rows.
    m_rig = nullptr;
    inChildWorkstations(4, [](ChildWorkstation& w, int index) {
        for (int i = 0; i < 5; ++i) {
            if (!payments::recordCardOnFile(w.session,
                                            {.custnum = kCardCustomer,
                                             .number = kVisa,
                                             .exp = "01/30",
                                             .cardtype = "V",
                                             .lastname = "Child" + std::to_string(index)},
                                            payments::CardOnFileRule::AddOnly)) {
                // A child stops at its first failed call and returns 1; 0 means that its five
                // calls succeeded.
                return 1;
            }
        }
        return 0;
    });
    start();
    EXPECT_EQ(cardRows().size(), 1U);
    noClearNumbersOnFile();
}

// Supplies the parameters that the TEST_P tests above need in order to run.
QUORVANE_INSTANTIATE_ENGINES(CardAddressesTest);

}  // namespace
}  // namespace quorvane::testing
