// The ALERT importer under the offscreen platform with the real dialogs: the ship-to
// duplicates dialog answered by its three buttons, and the run's questions and messages in
// the real boxes, each answered by its own button.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "import/ui/customer_duplicates_views.h"
#include "importers/import_from_alert.h"
#include "importers/importer_fixture.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/ui/qt/qt_ui.h"
#include "support/qt_support.h"
#include "support/session_start.h"

namespace quorvane::importers::alert {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

/// The real boxes, with the file dialog answered by the file the test names.
class FileAnsweringUi : public platform::QtUi {
public:
    // The plain string turns into a filled optional, so the run is given a file name even while
    // the field is still empty; nullopt is not a possible answer here.
    std::optional<std::string> openFile(const std::string&, const std::string&,
                                        const std::vector<platform::FileFilter>&) override {
        return file;
    }
    std::string file;
};

// The timer, its script and the kept texts are members because the timer's lambda reaches them
// through this while the run waits inside a modal box.
class AlertImporterViewTest : public quorvane::testing::QtTestApplication,
                              public testing::ImporterTest {
protected:
    // Seeds what the test's rows are matched against. V is the cardtype that orderLine writes, MUG
    // is the one item put on file, so a row with HAT raises the SKU question, and customer 70
    // shares the last name Evans with the ship-to person of orderLine.
    void SetUp() override {
        ImporterTest::SetUp();
        setInstallationRow("cfg", {{"importdir", Value(importFolder().string())}});
        appendRow(data(), "pmtmthds",
                  {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        appendRow(data(), "skus", {{"item", Value("MUG")}, {"sku", Value("MUG")}, {"active", Value(true)}});
        appendRow(data(), "skumast",
                  {{"sku", Value("MUG")}, {"active", Value(true)}, {"onhand", Value(int64_t{50})}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{70})},
                   {"firstname", Value("Evelyn")},
                   {"lastname", Value("Evans")},
                   {"country", Value("USA")}});
    }

    /// Answers every box the run shows: a question by the button its script names (in the
    /// order asked), a message by OK; each text is kept.
    void answerBoxes(std::vector<std::pair<std::string, const char*>> script) {
        // Call this before the run starts: a modal box keeps the caller waiting in its own event
        // loop, and the timer firing in that loop is what presses the button.
        m_script = std::move(script);
        m_boxes.setInterval(10);
        QObject::connect(&m_boxes, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            // The txtQuestion label tells a question from a message. A modal widget with neither
            // that label nor cmdOk is left alone, and the next tick looks again.
            if (auto* question = modal->findChild<QLabel*>("txtQuestion"); question != nullptr) {
                const std::string text = question->text().toStdString();
                m_asked.push_back(text);
                const char* press = "cmdNo";
                // An entry is used up only when its text is part of the question, so an unexpected
                // question gets cmdNo and the script keeps its place. The index test comes first
                // and guards the access once the script has run out.
                if (m_next < m_script.size() && text.find(m_script[m_next].first) != std::string::npos) {
                    press = m_script[m_next++].second;
                }
                QTest::mouseClick(modal->findChild<QPushButton*>(press), Qt::LeftButton);
            } else if (auto* ok = modal->findChild<QPushButton*>("cmdOk"); ok != nullptr) {
                // Keeps a mark, not the text: "message" when the box has txtMessage, otherwise an
                // empty string. Either way the list grows by one for each OK pressed.
                m_shown.push_back(modal->findChild<QWidget*>("txtMessage") != nullptr ? "message" : "");
                QTest::mouseClick(ok, Qt::LeftButton);
            }
        });
        m_boxes.start();
    }

    // Builds one CSV row in the field order of the AlertOdr definition, so a field added there
    // gets its column without a change here. With shipTo false the ship_ values are still written,
    // and same_addr is Y.
    std::string orderLine(const std::string& msgnum, const std::string& item, bool shipTo) {
        std::string out;
        bool first = true;
        std::map<std::string, std::string> v = {
            {"callreason", "ORDER"}, {"bill_fname", "Ann"}, {"bill_lname", "Adams"},
            {"bill_addr2", "1 Main St"}, {"bill_zip", "12207"}, {"cardtype", "V"},
            {"cardnum", "4111111111111111"}, {"same_addr", shipTo ? "N" : "Y"},
            {"ship_fname", "Eve"}, {"ship_lname", "Evans"}, {"ship_addr2", "9 Elm St"},
            {"odr_datetm", "030424 0915"}, {"msgnum", msgnum}, {"total", "10.00"},
            {"subtotal", "10.00"}, {"item_1", item}, {"qty_1", "1"}, {"price_1", "10.00"},
            {"amt_1", "10.00"}};
        // Fields with an underscore that end in one of these four suffixes get no column at all;
        // the file would otherwise have more columns than the row is meant to carry.
        for (const platform::FieldDef& field : m_registry.find("AlertOdr")->fields()) {
            if (field.name.find('_') != std::string::npos &&
                (field.name.ends_with("_enc") || field.name.ends_with("_hmac") ||
                 field.name.ends_with("_first6") || field.name.ends_with("_last4"))) {
                continue;
            }
            // A field missing from the map is written as 0 when its type is N and as an empty pair
            // of quotes otherwise. Values are not escaped, so none may hold a double quote.
            std::string value = v.count(field.name) ? v[field.name] : "";
            out += (first ? "" : ",") + (field.type == 'N' ? (value.empty() ? "0" : value)
                                                           : "\"" + value + "\"");
            // Cleared only after a column was written, so a skipped field leaves no stray comma,
            // not even at the start of the row.
            first = false;
        }
        return out + "\r\n";
    }

    QTimer m_boxes;
    std::vector<std::pair<std::string, const char*>> m_script;
    // Index of the script entry waited for; it moves on only when a question matches.
    size_t m_next = 0;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_shown;
};

// V1, V3 and V4 carry a ship-to and each opens the duplicates dialog, answered by Select, Continue
// and Cancel in turn. V2 has no ship-to but an unknown item, so it brings the SKU question
// instead.
TEST_P(AlertImporterViewTest, TheShipToDialogAndTheQuestionsAnswerThroughTheirViews) {
    const fs::path file = importFolder() / "alert.csv";
    testing::writeFile(file, orderLine("V1", "MUG", true) + orderLine("V2", "HAT", false) +
                                 orderLine("V3", "MUG", true) + orderLine("V4", "MUG", true));

    FileAnsweringUi ui;
    ui.file = file.string();
    platform::QtScreens screens;
    import::registerCustomerDuplicatesViews(screens);
    FormSteps steps{screens};
    platform::RecordingReportService reports;
    platform::FixedClock clock(platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
    platform::Context context(std::make_unique<platform::Store>(m_registry, m_config), ui, clock);
    context.setReports(&reports);
    context.setScreens(&screens);
    core::Session session(context);
    quorvane::testing::startSession(session,
                                    {.dataSet = "maindata", .login = "ABC", .workstation = true});
    core::OPENTABLE(session, "cfg", session.dataSet.originaldir);

    std::vector<int> listed;
    int shown = 0;
    steps["shipdups"] = [&](platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstDuplicates");
        listed.push_back(list.count());
        const char* buttons[] = {"cmdSelect", "cmdContinue", "cmdCancel"};
        // Select needs a current row, so one is chosen for the first dialog only; the other two
        // buttons are pressed without touching the list.
        if (shown == 0) {
            list.setCurrentRow(0);
        }
        // The old value of shown picks the button: 0, 1, 2 give Select, Continue, Cancel. The
        // remainder keeps a fourth dialog inside the array, and the count checked below then
        // fails.
        child<QPushButton>(view, buttons[shown++ % 3]).click();
    };
    answerBoxes({{"Import data from ALERT?", "cmdYes"},
                 {"Warning:  SKU  HAT Not Found in SKUS table.  Continue import?", "cmdYes"},
                 {"Copy imported data to directory", "cmdNo"}});
    const AlertOutcome outcome = runAlertImport(session);
    m_boxes.stop();
    ASSERT_EQ(outcome.result, 0);
    EXPECT_EQ(m_asked, (std::vector<std::string>{
                           "Import data from ALERT?",
                           "Warning:  SKU  HAT Not Found in SKUS table.  Continue import?",
                           "Copy imported data to directory selected in CFG table?"}));
    EXPECT_EQ(shown, 3);
    // The first row met the customer on file; the third, it and the ship-to the second made.
    EXPECT_EQ(listed, (std::vector<int>{1, 1, 2}));
    // Select links V1 to customer 70. Continue makes a new customer for V3, whose number is drawn
    // during the run and therefore read back as the last cust row. Cancel leaves V4 with 0, as
    // does V2, which has no ship-to.
    EXPECT_EQ(rows("orders", {"alert_onum", "shiptocust"}),
              (std::vector<std::string>{"V1|70", "V2|0", "V3|" + rows("cust", {"custnum"}).back(),
                                        "V4|0"}));
    // Only Continue on V3 counts as a ship-to made; choosing customer 70 and cancelling add
    // nothing.
    EXPECT_EQ(outcome.counts.shipTos, 1);
    EXPECT_FALSE(m_shown.empty()) << "the summary is shown in its box";
}

QUORVANE_INSTANTIATE_ENGINES(AlertImporterViewTest);

}  // namespace
}  // namespace quorvane::importers::alert
