/*
 * Shows the archive screen and carries input to its model: the cut-off date goes in through the
 * date box, and the counts come back through refresh(). The archive run is started from a button
 * and works inside that click, so the view gives the model a hook that repaints and handles
 * waiting events between two orders. Escape travels back through that same hook to the model. The
 * model must outlive the view, whose destructor takes the hook away again.
 */
#include "maintenance/ui/archive_views.h"

#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

using platform::qtText;
using platform::stdText;

namespace {

std::string countText(int64_t n) {
    return std::to_string(n);
}

}  // namespace

ArchiveView::ArchiveView(ArchiveScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Archive Data"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Archive Data")));

    auto* cutoff = new QFormLayout;
    m_enddate = new QLineEdit(this);
    m_enddate->setObjectName("txtEnddate");
    // Each 9 in the mask demands a digit. Qt holds `editingFinished` back while digits are
    // missing, so a half-typed date does not reach the model by that signal.
    m_enddate->setInputMask(QStringLiteral("99/99/9999"));
    cutoff->addRow(QStringLiteral("Archive All Completed Orders Entered Thru:"), m_enddate);
    layout->addLayout(cutoff);
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = stdText(m_enddate->text());
        const std::optional<platform::Date> date = platform::Date::parseMdy(typed);
        // Text that does not parse as a date stores a default `Date`, so an earlier cut-off does
        // not stay behind in the model.
        m_model.enddate = date.value_or(platform::Date());
    });

    auto* status = new QGroupBox(QStringLiteral("Processing Status"), this);
    status->setObjectName("grpStatus");
    auto* grid = new QFormLayout(status);
    m_total = platform::displayBox(status, "txtTotalcnt");
    grid->addRow(QStringLiteral("Total Orders:"), m_total);
    m_year = platform::displayBox(status, "txtYear");
    grid->addRow(QStringLiteral("Processing Year:"), m_year);
    auto* counts = new QHBoxLayout;
    m_handled = platform::displayBox(status, "txtCurryrcnt");
    m_of = platform::displayBox(status, "txtYearcnt");
    counts->addWidget(m_handled);
    counts->addWidget(new QLabel(QStringLiteral("Of"), status));
    counts->addWidget(m_of);
    grid->addRow(QStringLiteral("Order Cnt:"), counts);
    m_order = platform::displayBox(status, "txtCurrordernum");
    grid->addRow(QStringLiteral("Current Order #:"), m_order);
    m_hint = new QLabel(status);
    m_hint->setObjectName("lblCancelmsg");
    grid->addRow(m_hint);
    layout->addWidget(status);

    QPushButton* archive =
        platform::button(this, "cmdArchive", QStringLiteral("Archive"),
                         QStringLiteral("Archive Orders data"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    QPushButton* history = platform::button(this, "cmdHistory", QStringLiteral("Browse History"));
    platform::addButtonRow(*layout, {archive, exit, history});
    platform::addStatusBar(*layout, this);
    connect(archive, &QPushButton::clicked, this, [this] {
        // The field's last typing counts even when the button took the click first.
        const std::optional<platform::Date> date =
            platform::Date::parseMdy(stdText(m_enddate->text()));
        m_model.enddate = date.value_or(platform::Date());
        command([this] { m_model.ArchData(); });
        // The model asks for the cut-off to be corrected by setting this flag; it can only be read
        // once ArchData() has returned.
        if (m_model.focusCutoff) {
            m_enddate->setFocus();
        }
    });
    connectCommand(exit, m_model, &ArchiveScreen::exit);
    connectCommand(history, m_model, &ArchiveScreen::browseHistory);
    platform::chainTabOrder({m_enddate, archive, exit, history});

    // Between two orders the status is shown and a pressed Escape gets through.
    m_model.betweenOrders = [this] {
        // The new counts go into the boxes first, so the event pass that follows can paint them.
        // `AllEvents` includes user input, which is what brings a key to keyPressEvent() during
        // the run.
        refresh();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    refresh();
}

ArchiveView::~ArchiveView() {
    // The hook captures this view, so a model that called it after the view was gone would use a
    // dead pointer.
    m_model.betweenOrders = nullptr;
}

void ArchiveView::refresh() {
    // While the user is in the date box its text is left alone; otherwise a refresh would
    // overwrite a date still being typed.
    if (!m_enddate->hasFocus()) {
        m_enddate->setText(
            qtText(m_model.enddate.isEmpty() ? std::string() : m_model.enddate.toMdy()));
    }
    platform::showText(*m_total, countText(m_model.totalcnt));
    // Year 0 means no year is being processed and shows as blank, while the counts beside it show
    // a plain 0.
    platform::showText(*m_year, m_model.year == 0 ? std::string() : std::to_string(m_model.year));
    platform::showText(*m_handled, countText(m_model.curryrcnt));
    platform::showText(*m_of, countText(m_model.yearcnt));
    platform::showText(*m_order, countText(m_model.currordernum));
    m_hint->setText(qtText(m_model.cancelmsg));
}

// Escape is passed to the model only during a run, and is accepted in either case so that it goes
// no further.
void ArchiveView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (m_model.running()) {
            m_model.EscPressed();
        }
        event->accept();  // Escape never closes the screen: Exit or the close box do
        return;
    }
    FormView::keyPressEvent(event);
}

void registerArchiveViews(platform::QtScreens& screens) {
    screens.addView<ArchiveScreen, ArchiveView>();
    screens.addView<ArchiveHistoryBrowse, core::TableGridView>();
}

}  // namespace quorvane::maintenance
