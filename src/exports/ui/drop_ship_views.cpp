/*
 * Builds two Qt forms over their models: one that picks vendors, dates and a folder for export
 * files, and one that sets up a report for a chosen vendor. Each constructor creates and connects
 * the widgets and ends with refresh(). Input travels from a widget signal through command() into a
 * model method, and refresh() carries the model's values back into the widgets. List and combo
 * rows are tied to model entries by position alone, so both sides must keep the same order.
 */
#include "exports/ui/drop_ship_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::exports {

using platform::qtText;
using platform::stdText;

namespace {

// Turns an empty date into an empty string, so that refresh() shows a blank box and toMdy() is
// called only for a date that is set.
std::string dateText(platform::Date date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

// The parent owns the new box, so callers keep a plain pointer and never delete it.
QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QCheckBox(qtText(caption), parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

DropShipFilesView::DropShipFilesView(DropShipFilesScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(DropShipFilesScreen::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(DropShipFilesScreen::kHeading)));
    // The columns are spaced with blanks because each list line is one ready text from the model,
    // not a set of cells. If the layout of that text changes, this caption has to change with it.
    auto* headings = new QLabel(QStringLiteral("Vendor                                          "
                                               "    Odr Cnt  Send Method:                 Include"),
                                this);
    headings->setObjectName("lblColumns");
    layout->addWidget(headings);
    m_vendors = platform::fixedList(this, "lstVendors", 88);
    layout->addWidget(m_vendors);
    connect(m_vendors, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // refresh() adds one line per entry of vendors(), in order, so the clicked row is also the
        // model's index. Sorting or filtering the list here would toggle the wrong vendor.
        const int row = m_vendors->row(item);
        command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
    });
    auto* toggles = new QHBoxLayout;
    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    toggles->addWidget(allYes);
    toggles->addWidget(allNo);
    toggles->addStretch(1);
    layout->addLayout(toggles);
    connect(allYes, &QPushButton::clicked, this, [this] { command([this] { m_model.allYes(); }); });
    connect(allNo, &QPushButton::clicked, this, [this] { command([this] { m_model.allNo(); }); });

    auto* dates = new QGridLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("Set Date Range"), this);
    m_range = new QComboBox(this);
    m_range->setObjectName("cboDateRange");
    // Combo rows follow kReportRanges, so a row number equals a position in that array. Both the
    // handler below and refresh() depend on it.
    for (core::ReportRange range : core::kReportRanges) {
        m_range->addItem(QString::fromLatin1(core::reportRangeCaption(range)));
    }
    rangeLabel->setBuddy(m_range);
    QPushButton* start = platform::button(this, "cmdStartDate", "Start Date");
    QPushButton* end = platform::button(this, "cmdEndDate", "End Date");
    m_begdate = new QLineEdit(this);
    m_begdate->setObjectName("txtBegdate");
    m_enddate = new QLineEdit(this);
    m_enddate->setObjectName("txtEnddate");
    dates->addWidget(rangeLabel, 0, 0);
    dates->addWidget(m_range, 0, 1);
    dates->addWidget(start, 1, 0);
    dates->addWidget(m_begdate, 1, 1);
    dates->addWidget(end, 2, 0);
    dates->addWidget(m_enddate, 2, 1);
    layout->addLayout(dates);
    // Qt emits activated only when the user picks an entry, so the index set by refresh() does not
    // return here as a new choice.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.chooseRange(core::kReportRanges.at(static_cast<size_t>(index)));
        });
    });
    connect(start, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickBegdate(); }); });
    connect(end, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickEnddate(); }); });
    connect(m_begdate, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter or when the box loses focus, not on each key, so
        // half-typed dates are not parsed. Text that parseMdy() cannot read sends nothing to the
        // model and stays in the box until refresh() writes the model's date over it.
        if (auto date = platform::Date::parseMdy(stdText(m_begdate->text()))) {
            command([this, d = *date] { m_model.setBegdate(d); });
        }
    });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] {
        if (auto date = platform::Date::parseMdy(stdText(m_enddate->text()))) {
            command([this, d = *date] { m_model.setEnddate(d); });
        }
    });

    m_exportAll = checkBox(this, "chkExportAll", DropShipFilesScreen::kExportAllCaption);
    m_includeExported =
        checkBox(this, "chkIncludeExported", DropShipFilesScreen::kIncludeExportedCaption);
    m_includeExported->setToolTip(qtText(DropShipFilesScreen::kIncludeExportedTip));
    layout->addWidget(m_exportAll);
    layout->addWidget(m_includeExported);
    // clicked carries the state after the click, so the model is given the new value and does not
    // have to flip its own.
    connect(m_exportAll, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExportAll(on); }); });
    connect(m_includeExported, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludeExported(on); }); });

    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(QStringLiteral("Export Directory"), this);
    // No handler reads this box. The folder changes through the "Change" button, and refresh()
    // shows the result.
    m_folder = platform::displayBox(this, "txtExportDir");
    QPushButton* change =
        platform::button(this, "cmdChange", "Change", qtText(DropShipFilesScreen::kChangeTip));
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(change);
    layout->addLayout(folderRow);
    connect(change, &QPushButton::clicked, this,
            [this] { command([this] { m_model.changeDirectory(); }); });

    auto* buttons = new QHBoxLayout;
    QPushButton* exportButton =
        platform::button(this, "cmdExport", "Export", qtText(DropShipFilesScreen::kExportTip));
    QPushButton* print = platform::pictureButton(this, "cmdPrint", "Print", "print.bmp");
    QPushButton* report =
        platform::button(this, "cmdDropShipReport", qtText(DropShipFilesScreen::kReportCaption));
    QPushButton* exitButton = platform::button(this, "cmdExit", "Exit");
    // The order of this list is the order of the buttons in the row.
    for (QPushButton* b : {exportButton, print, report, exitButton}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exportOrders(); }); });
    connect(print, &QPushButton::clicked, this,
            [this] { command([this] { m_model.printBatches(); }); });
    connect(report, &QPushButton::clicked, this,
            [this] { command([this] { m_model.printReport(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    // Must stay last: refresh() dereferences the widget pointers set above. Called from a
    // constructor, it runs this class's own version, even if a class derived from it overrides
    // refresh().
    refresh();
}

void DropShipFilesView::refresh() {
    // The lines are collected anew each time, since a toggle changes the model and the list only
    // shows its row texts.
    std::vector<std::string> lines;
    for (const auto& row : m_model.vendors()) {
        lines.push_back(row.text);
    }
    platform::fillList(*m_vendors, lines, -1);
    {
        const QSignalBlocker block(m_range);
        const auto& ranges = core::kReportRanges;
        // The reverse of the lookup in the activated handler. A range found third in the array
        // gives 3 - 1 = 2 as combo row; a range that is not in the array gives -1, which leaves
        // the combo with no entry selected.
        const auto found = std::find(ranges.begin(), ranges.end(), m_model.range());
        m_range->setCurrentIndex(found == ranges.end() ? -1
                                                       : static_cast<int>(found - ranges.begin()));
    }
    platform::showText(*m_begdate, dateText(m_model.begdate()));
    platform::showText(*m_enddate, dateText(m_model.enddate()));
    // Pairs each box with its model value so that both get the same treatment. The pairs must have
    // one common type, or the braced list does not compile.
    for (auto [box, on] : {std::pair{m_exportAll, m_model.exportAll()},
                           std::pair{m_includeExported, m_model.includeExported()}}) {
        // Keeps setChecked() from emitting toggled, so showing a value is never taken for a user
        // action, even if a handler for that signal is added later.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    platform::showText(*m_folder, m_model.exportDirectory());
}

DropShipByVendorView::DropShipByVendorView(DropShipByVendorReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(DropShipByVendorReport::kTitle));
    // Lets the frame run its steps through this view's command(), the same route the vendor combo
    // takes.
    const auto run = [this](const std::function<void()>& step) { command(step); };
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, run, {.heading = DropShipByVendorReport::kTitle}, this);
    layout->addWidget(m_frame);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(qtText(DropShipByVendorReport::kVendorCaption), this);
    m_vendor = new QComboBox(this);
    m_vendor->setObjectName("cboVendor");
    // The vendors are read once, here. refresh() only moves the selection, so a vendor added to
    // the model later does not appear in an open form.
    for (const VendorChoice& vendor : model.vendors()) {
        m_vendor->addItem(qtText(vendor.company));
    }
    label->setBuddy(m_vendor);
    row->addWidget(label);
    row->addWidget(m_vendor, 1);
    m_frame->body()->addLayout(row);
    connect(m_vendor, &QComboBox::activated, this, [this](int index) {
        // The model counts vendors from 1 and the combo from 0: picking the first entry, index 0,
        // calls chooseVendor(1).
        command([this, index] { m_model.chooseVendor(static_cast<size_t>(index) + 1); });
    });
    refresh();
}

void DropShipByVendorView::refresh() {
    m_frame->refresh();
    const QSignalBlocker block(m_vendor);
    // Undoes the shift made in the handler: row 1 selects index 0, and row 0 gives -1, no
    // selection. The cast comes before the subtraction so that an unsigned 0 cannot wrap round.
    m_vendor->setCurrentIndex(static_cast<int>(m_model.vendorRow()) - 1);
}

}  // namespace quorvane::exports
