/*
 * Builds the two Qt dialogs in which a user compares an imported customer with possible duplicates
 * and picks an answer. Each constructor creates the widgets, connects them to its model and ends
 * with refresh, which fills them from the model. Highlighting a row, pressing a button,
 * double-clicking or pressing Enter goes to the model as a command, so the choice itself is held
 * there and not in the widgets. The dialogs share the candidate list and its Enter handling but
 * treat the close event differently.
 */
#include "import/ui/customer_duplicates_views.h"

#include <string>
#include <vector>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::import {

using platform::qtText;

namespace {

// The highlight colours of the comparison panel.
const char* const kSameStyle = "background-color: yellow;";
const char* const kDifferentStyle = "background-color: cyan;";

QLabel* fixedLine(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// With two blanks between columns, the captions start at offsets 0, 12, 41, 68 and 86, and Phone
// at 90. They stand above the right text only while the model's lines use these same widths and
// both are drawn in the fixed font.
std::string columnCaptions() {
    return fmt::format("{:<10}  {:<27}  {:<25}  {:<16}  {:<2}  {}", " Cust No.", "Name", "Address",
                       "", "", "Phone");
}

// The candidates' column captions, their list and the read-only imported line below it, the
// same in both dialogs.
QListWidget* addCandidateList(QWidget* parent, QVBoxLayout& layout, const std::string& imported) {
    QLabel* captions = fixedLine(parent, "lblColumns");
    captions->setText(qtText(columnCaptions()));
    layout.addWidget(captions);
    QListWidget* list = platform::fixedList(parent, "lstDuplicates", 110);
    layout.addWidget(list, 1);
    auto* importedRow = new QHBoxLayout;
    importedRow->addWidget(new QLabel(qtText(CustDups::kImportedLabel), parent));
    QLineEdit* line = platform::displayBox(parent, "txtTshipcust");
    line->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Set once, when the dialog is built; refresh does not touch this box, so the model must have
    // its imported line ready before the view is made.
    line->setText(qtText(imported));
    importedRow->addWidget(line, 1);
    layout.addLayout(importedRow);
    return list;
}

// Enter on a line of the list takes it, as a double-click does.
class EnterFilter : public QObject {
public:
    // The parent owns the filter and deletes it. The callbacks passed in below capture the view,
    // so the view has to be that parent.
    EnterFilter(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the number pad. Returning true
            // ends the event here, so the list does not handle the same key press as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

}  // namespace

// --- custdups -------------------------------------------------------------------------------

CustDupsView::CustDupsView(CustDups& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(CustDups::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(CustDups::kListHeading)));
    m_list = addCandidateList(this, *layout, m_model.tshipcust());

    auto* panel = new QGridLayout;
    panel->addWidget(new QLabel(qtText(CustDups::kImportColumn), this), 0, 1);
    panel->addWidget(new QLabel(qtText(CustDups::kExistingColumn), this), 0, 2);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Customer #:"), this));
    m_custnum = fixedLine(this, "lblCustnum");
    numberRow->addWidget(m_custnum, 1);
    panel->addLayout(numberRow, 1, 2);
    // The order must match the values list in refresh, which pairs the two by position. The second
    // text makes the object names: "Addr" gives lblImpAddr and lblExistAddr.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Name:", "Name"},       {"Company:", "Company"},      {"Address:", "Addr"},
        {"Address 2:", "Addr2"}, {"City, Sate  Zip:", "City"}, {"", "State"},
        {"", "Zipcode"},         {"Phone:", "Phone"},          {"Credit Card #:", "Cardnum"}};
    // Row 0 holds the column headings and row 1 the customer number, so the nine value rows take 2
    // to 10.
    int line = 2;
    for (const auto& [caption, name] : rows) {
        panel->addWidget(new QLabel(QString::fromLatin1(caption), this), line, 0);
        QLabel* in = fixedLine(this, ("lblImp" + std::string(name)).c_str());
        QLabel* out = fixedLine(this, ("lblExist" + std::string(name)).c_str());
        out->setAutoFillBackground(true);
        panel->addWidget(in, line, 1);
        panel->addWidget(out, line, 2);
        m_values.emplace_back(in, out);
        ++line;
    }
    layout->addLayout(panel);

    // The model's caption stays only when there is no second choice; when adding as new is
    // offered, the text is replaced below and both buttons show.
    QPushButton* append = platform::button(this, "cmdAppend", qtText(m_model.firstButtonCaption()));
    if (m_model.addAsNewVisible())
        append->setText(QStringLiteral("&Append Orders to this customer"));
    QPushButton* addNew =
        platform::button(this, "cmdAddNew", QStringLiteral("Add as &New customer"));
    addNew->setVisible(m_model.addAsNewVisible());
    platform::addButtonRow(*layout, {append, addNew});
    connectCommand(append, m_model, &CustDups::appendOrders);
    connectCommand(addNew, m_model, &CustDups::addAsNew);
    // Qt passes -1 when the list has no current row, and that value goes on to highlight.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { command([this, row] { m_model.highlight(row); }); });
    // No row is passed: the first click has already made the row current, and so highlighted it in
    // the model.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { command([this] { m_model.appendOrders(); }); });
    m_list->installEventFilter(
        new EnterFilter(this, [this] { command([this] { m_model.appendOrders(); }); }));
    refresh();
}

// A custnum of 0 stands for no candidate to compare: the number is left blank and the colours are
// cleared. Otherwise each existing value turns yellow when it equals the imported one and cyan
// when it differs.
void CustDupsView::refresh() {
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    const DupComparison panel = m_model.comparison();
    m_custnum->setText(panel.custnum == 0 ? QString() : QString::number(panel.custnum));
    const std::vector<const ComparedValue*> values = {
        &panel.name,  &panel.company, &panel.addr,  &panel.addr2,  &panel.city,
        &panel.state, &panel.zipcode, &panel.phone, &panel.cardnum};
    // Stops at the shorter list, so a row added in only one place is left unfilled instead of
    // reading past the end.
    for (size_t i = 0; i < values.size() && i < m_values.size(); ++i) {
        m_values[i].first->setText(qtText(values[i]->imported));
        m_values[i].second->setText(qtText(values[i]->existing));
        m_values[i].second->setStyleSheet(
            panel.custnum == 0
                ? QString()
                : QString::fromLatin1(values[i]->same ? kSameStyle : kDifferentStyle));
        m_values[i].second->setProperty("same", values[i]->same);
    }
}

// After a button has answered, the model is already closed and the guard keeps this from giving a
// second answer.
void CustDupsView::closeEvent(QCloseEvent* event) {
    // The close box answers as "Add as New customer".
    if (!m_model.closed())
        m_model.addAsNew();
    FormView::closeEvent(event);
}

// --- shipdups -------------------------------------------------------------------------------

ShipDupsView::ShipDupsView(ShipDups& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // Removing the close box does not stop every close request, such as one from the keyboard, so
    // closeEvent checks again.
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(ShipDups::kHeading)));
    m_list = addCandidateList(this, *layout, m_model.tshipcust());
    QPushButton* select = platform::button(this, "cmdSelect", qtText(ShipDups::kSelectCaption),
                                           qtText(ShipDups::kSelectTip));
    QPushButton* proceed = platform::button(this, "cmdContinue", qtText(ShipDups::kContinueCaption),
                                            qtText(ShipDups::kContinueTip));
    QPushButton* cancel = platform::button(this, "cmdCancel", qtText(ShipDups::kCancelCaption),
                                           qtText(ShipDups::kCancelTip));
    platform::addButtonRow(*layout, {select, proceed, cancel});
    connectCommand(select, m_model, &ShipDups::selectCustomer);
    connectCommand(proceed, m_model, &ShipDups::continueAdding);
    connectCommand(cancel, m_model, &ShipDups::cancelEntry);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { command([this, row] { m_model.highlight(row); }); });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { command([this] { m_model.selectCustomer(); }); });
    m_list->installEventFilter(
        new EnterFilter(this, [this] { command([this] { m_model.selectCustomer(); }); }));
    refresh();
}

void ShipDupsView::refresh() {
    platform::fillList(*m_list, m_model.lines(), m_model.current());
}

void ShipDupsView::closeEvent(QCloseEvent* event) {
    // Left by its buttons only.
    if (!m_model.closed()) {
        // A close event counts as accepted unless it is ignored, so without this the window would
        // go away with no answer given.
        event->ignore();
        return;
    }
    FormView::closeEvent(event);
}

// Ties each model type to its view, so that the screens can build the right dialog for a model.
void registerCustomerDuplicatesViews(platform::QtScreens& screens) {
    screens.addView<CustDups, CustDupsView>();
    screens.addView<ShipDups, ShipDupsView>();
}

}  // namespace quorvane::import
