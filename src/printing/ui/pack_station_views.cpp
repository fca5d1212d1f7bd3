/*
 * Builds the pack station's windows: order number entry, the selected order, the settings and the
 * packer productivity report. Each view keeps a reference to its model, connects its widgets in
 * the constructor and then calls refresh() to show the model's state. Plain choices such as the
 * gift message place and the shipped setting are written straight to the model, while the report's
 * range, dates and selection go through command(). The order number is the exception: it stays in
 * its box until proceed() hands it over.
 */
#include "printing/ui/pack_station_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::printing {

using platform::qtText;
using platform::stdText;

namespace {

// Keeps an empty date from being formatted; the box or field stays blank instead.
std::string dateText(platform::Date date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

/// The date a box holds; empty for a box left blank or holding no calendar date.
platform::Date typedDate(const QLineEdit& box) {
    // A failed parse falls back to an empty date, so the caller can't tell a blank box from an
    // invalid entry: both reach the model as no date.
    return platform::Date::parseMdy(stdText(box.text())).value_or(platform::Date());
}

}  // namespace

// --- order-number entry ----------------------------------------------------------------------

PickstatView::PickstatView(Pickstat& model, QWidget* parent)
    : FormView(model, parent), m_entry(model) {
    setWindowTitle(qtText(kPickstatCaption));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(qtText(kPickstatLabel), this);
    label->setObjectName("lblOrderNo");
    m_number = new QLineEdit(this);
    m_number->setObjectName("txtOrderNo");
    // Allows up to nine digits and no negative number, which fits easily in the long long read by
    // proceed(). Qt doesn't count an empty box as acceptable input, so Return does nothing there,
    // but the Continue button still works.
    m_number->setValidator(new QIntValidator(0, 999'999'999, m_number));
    label->setBuddy(m_number);
    row->addWidget(label);
    row->addWidget(m_number);
    layout->addLayout(row);

    QPushButton* proceedButton = platform::button(this, "cmdContinue", QStringLiteral("&Continue"));
    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    QPushButton* settingsButton =
        platform::button(this, "cmdSettings", QStringLiteral("&Settings"));
    platform::addButtonRow(*layout, {proceedButton, exitButton, settingsButton});
    platform::chainTabOrder({m_number, proceedButton, exitButton, settingsButton});

    // Return and Continue share the view's own proceed() and don't call the model directly,
    // because the typed number has to be copied into the model first.
    connect(m_number, &QLineEdit::returnPressed, this, [this] { proceed(); });
    connect(proceedButton, &QPushButton::clicked, this, [this] { proceed(); });
    connectCommand(exitButton, m_entry, &Pickstat::exit);
    connectCommand(settingsButton, m_entry, &Pickstat::settings);
    refresh();
}

// The number must be set before the model's proceed(), which takes no argument. An empty box is
// converted to 0 by toLongLong().
void PickstatView::proceed() {
    command([this] {
        m_entry.setOrderNumber(m_number->text().toLongLong());
        m_entry.proceed();
    });
    // If the model is still open after the command, the number is focused and selected so that the
    // next one typed replaces it.
    if (!m_entry.closed()) {
        m_number->setFocus();
        m_number->selectAll();
    }
}

void PickstatView::refresh() {
    // Shows the model's number even when it is 0, so the box isn't blank at the start. Selecting
    // it lets the first digit typed overwrite it.
    platform::showText(*m_number, std::to_string(m_entry.orderNumber()));
    m_number->setFocus();
    m_number->selectAll();
}

// --- the selected order ----------------------------------------------------------------------

OosorderView::OosorderView(Oosorder& model, QWidget* parent)
    : FormView(model, parent), m_order(model) {
    setWindowTitle(qtText(kOosorderCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOosorderCaption), "lblSelectedOrder"));
    auto* fields = new QFormLayout;
    // Adds one display row per call. It captures local variables by reference, so it must not be
    // used beyond this constructor. The boxes aren't kept, and refresh() deals only with the gift
    // message buttons.
    const auto shown = [&](const char* caption, const char* name, const std::string& text) {
        QLineEdit* box = platform::displayBox(this, name);
        box->setText(qtText(text));
        fields->addRow(QString::fromLatin1(caption), box);
    };
    shown("First Name", "txtFirstName", m_order.firstName());
    shown("Last Name", "txtLastName", m_order.lastName());
    shown("Customer No.", "txtCustNum", std::to_string(m_order.custnum()));
    shown("Order Date", "txtOrderDate", dateText(m_order.orderDate()));
    shown("Order No.", "txtOrderNum", std::to_string(m_order.ordernum()));
    shown("Order Total", "txtOrderTotal", m_order.orderTotal().toString(2));
    layout->addLayout(fields);

    auto* giftRow = new QHBoxLayout;
    auto* giftLabel = new QLabel(qtText(kGiftMessageCaption), this);
    giftLabel->setObjectName("lblGiftMessages");
    giftRow->addWidget(giftLabel);
    auto* group = new QButtonGroup(this);
    // The two arrays run in parallel, and button i gets the id i + 1. That id is cast directly to
    // GiftMessageLocation, so names, captions and the enum's values must stay in the same order.
    // "External Card" is at index 1, gets id 2 and is stored as the location with value 2.
    const char* names[] = {"optPackingSlip", "optExternalCard", "optBoth"};
    const char* captions[] = {"Packing Slip", "External Card", "Both"};
    for (int i = 0; i < 3; ++i) {
        m_places[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        m_places[i]->setObjectName(names[i]);
        group->addButton(m_places[i], i + 1);
        giftRow->addWidget(m_places[i]);
    }
    layout->addLayout(giftRow);

    QPushButton* outOfStock =
        platform::button(this, "cmdOutOfStock", qtText(m_order.outOfStockCaption()));
    QPushButton* print = platform::button(this, "cmdPrintSlip", qtText(kPrintSlipCaption));
    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {outOfStock, print, exitButton});
    platform::chainTabOrder({outOfStock, print, m_places[0], m_places[1], m_places[2], exitButton});

    // idClicked comes from a click and not from setChecked(), so showing the model's choice
    // doesn't write it back.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        m_order.setGiftMessageLocation(static_cast<GiftMessageLocation>(id));
    });
    connectCommand(outOfStock, m_order, &Oosorder::tagOutOfStock);
    connectCommand(print, m_order, &Oosorder::printPackingSlip);
    connectCommand(exitButton, m_order, &Oosorder::exit);
    refresh();
    // Sets the starting focus once the window is filled, which makes the out-of-stock button the
    // first stop.
    outOfStock->setFocus();
}

void OosorderView::refresh() {
    // Reverses the id rule of the constructor: the value 2 gives 1, the "External Card" button. In
    // an exclusive group Qt ignores setChecked(false) on the checked button, so the old choice is
    // cleared when the new one is checked. A value outside 1 to 3 matches no button and leaves the
    // group as it was.
    const int chosen = static_cast<int>(m_order.giftMessageLocation()) - 1;
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_places[i]);
        m_places[i]->setChecked(i == chosen);
    }
}

// --- settings --------------------------------------------------------------------------------

SettingsPackStationView::SettingsPackStationView(SettingsPackStation& model, QWidget* parent)
    : FormView(model, parent), m_settings(model) {
    setWindowTitle(qtText(kSettingsTitle));
    auto* layout = new QVBoxLayout(this);
    m_markShipped = new QCheckBox(qtText(kMarkShippedCaption), this);
    m_markShipped->setObjectName("chkMarkShppd");
    layout->addWidget(m_markShipped);
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});
    platform::chainTabOrder({m_markShipped, save, cancel});
    // The tick goes into the model at once; the Save and Cancel commands then work on the model's
    // value and take nothing from the window.
    connect(m_markShipped, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setMarkShipped(on); });
    connectCommand(save, m_settings, &SettingsPackStation::save);
    connectCommand(cancel, m_settings, &SettingsPackStation::cancel);
    refresh();
}

void SettingsPackStationView::refresh() {
    // Without the blocker a changed tick would emit toggled and call setMarkShipped() during the
    // refresh.
    const QSignalBlocker block(m_markShipped);
    m_markShipped->setChecked(m_settings.markShipped());
}

// --- packer productivity ---------------------------------------------------------------------

PackerProdView::PackerProdView(PackerProd& model, QWidget* parent)
    : FormView(model, parent), m_report(model) {
    setWindowTitle(qtText(kPackerProdTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kPackerProdHeading), "lblHeading"));

    auto* rangeRow = new QHBoxLayout;
    auto* rangeLabel = new QLabel(qtText(kSetDateRangeCaption), this);
    rangeLabel->setObjectName("lblSetDateRange");
    m_begin = core::dateBox(this, "txtBegDate");
    m_end = core::dateBox(this, "txtEndDate");
    QPushButton* pickBegin = platform::button(this, "cmdStartDate", QStringLiteral("Start Date"));
    QPushButton* pickEnd = platform::button(this, "cmdEndDate", QStringLiteral("End Date"));
    m_range = core::reportRangeBox(this);
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(m_range);
    rangeRow->addWidget(pickBegin);
    rangeRow->addWidget(m_begin);
    rangeRow->addWidget(pickEnd);
    rangeRow->addWidget(m_end);
    layout->addLayout(rangeRow);

    auto* listHeading = new QLabel(qtText(kPackerListHeading), this);
    listHeading->setObjectName("lblPackerList");
    // The packers are listed as one string per row, so the heading needs a fixed-width font to
    // line up with them.
    listHeading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(listHeading);
    m_list = platform::fixedList(this, "lstPackers", 70);
    layout->addWidget(m_list);
    m_onlySelected = new QCheckBox(qtText(kOnlySelectedCaption), this);
    m_onlySelected->setObjectName("chkOnlySelected");
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    platform::addButtonRow(*layout, {allYes, allNo, m_onlySelected});
    // The callbacks are given in the order preview, print, exit. Only the first button is
    // returned, and it ends the tab chain set below.
    QPushButton* preview = addReportButtons(
        *layout, [this] { m_report.preview(); }, [this] { m_report.print(); },
        [this] { m_report.exit(); });
    platform::chainTabOrder({m_range, pickBegin, m_begin, pickEnd, m_end, m_list, allYes, allNo,
                             m_onlySelected, preview});

    // QComboBox::activated fires when the user picks an entry, even the one already shown, and not
    // when code changes the selection. The index goes straight into kReportRanges, so the box must
    // list the ranges in that order; at() rejects an index beyond the table.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_report.chooseRange(core::kReportRanges.at(static_cast<size_t>(index)));
        });
    });
    // editingFinished comes on Return or when the box loses the focus, so a half-typed date isn't
    // parsed at every keystroke.
    connect(m_begin, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_report.setBegdate(typedDate(*m_begin)); }); });
    connect(m_end, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_report.setEnddate(typedDate(*m_end)); }); });
    connectCommand(pickBegin, m_report, &PackerProd::pickBegdate);
    connectCommand(pickEnd, m_report, &PackerProd::pickEnddate);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row is looked up before the command starts, so nothing in the command relies on the
        // item after the list has been refilled.
        const int row = m_list->row(item);
        command([this, row] { m_report.toggle(row); });
    });
    connectCommand(allYes, m_report, &PackerProd::allYes);
    connectCommand(allNo, m_report, &PackerProd::allNo);
    connect(m_onlySelected, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_report.setOnlySelected(on); }); });
    // The focus is set after the first fill, so the list already has its rows when it receives the
    // keyboard.
    refresh();
    m_list->setFocus();
}

// Redraws the whole window from the model. The list is rebuilt each time, because the rows in
// shownRows() can differ after any command.
void PackerProdView::refresh() {
    {
        // The inner block ends the blocking as soon as both dates are written.
        const QSignalBlocker blockBegin(m_begin);
        const QSignalBlocker blockEnd(m_end);
        m_begin->setText(qtText(dateText(m_report.begdate())));
        m_end->setText(qtText(dateText(m_report.enddate())));
    }
    core::showReportRange(m_range, m_report.range());
    std::vector<std::string> lines;
    for (const PackerRow& row : m_report.shownRows()) {
        lines.push_back(PackerProd::rowText(row));
    }
    // Keeps the cursor near its place, and has to read the row before fillList() replaces the
    // items. With row 5 current and 3 lines left, min(5, 2) gives 2. With no current row, -1
    // becomes 0 if there are lines. An empty list gives -1, no row; the cast to int before
    // subtracting keeps that from wrapping around.
    const int current = std::min(m_list->currentRow(), static_cast<int>(lines.size()) - 1);
    platform::fillList(*m_list, lines, current < 0 && !lines.empty() ? 0 : current);
    {
        // Setting the box would otherwise emit toggled and start another setOnlySelected() command
        // from within the refresh.
        const QSignalBlocker block(m_onlySelected);
        m_onlySelected->setChecked(m_report.onlySelected());
    }
    // The focus moves only when the model asks for it, so an ordinary refresh doesn't pull the
    // user out of a date box.
    if (m_report.focusOnList()) {
        m_list->setFocus();
    }
}

// Return and the keypad's Enter flip the current packer only while the list has the focus.
// Elsewhere they go to the base class, so that a date box or button keeps its normal handling.
void PackerProdView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == m_list) {
        const int row = m_list->currentRow();
        command([this, row] { m_report.toggle(row); });
        return;
    }
    FormView::keyPressEvent(event);
}

// Pairs each model type with its view. A window added above needs its own line here before the
// host can build it for its model.
void addPackStationViews(platform::QtScreens& screens) {
    screens.addView<Pickstat, PickstatView>();
    screens.addView<Oosorder, OosorderView>();
    screens.addView<SettingsPackStation, SettingsPackStationView>();
    screens.addView<PackerProd, PackerProdView>();
}

}  // namespace quorvane::printing
