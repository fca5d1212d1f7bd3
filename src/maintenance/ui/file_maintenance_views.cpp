/*
 * Builds the three file maintenance screens: the choice of a year's directory, the list of tables
 * to pack or reindex, and the wait for a later start. The views pass selections and clicks to
 * their models and redraw from them in refresh(), keeping no copy of the data. List positions
 * serve as model indexes, so the lines must be filled in the model's order. The waiting screen is
 * driven by a timer that ticks the model once a second.
 */
#include "maintenance/ui/file_maintenance_views.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

using platform::qtText;

// --- filemtdr ---------------------------------------------------------------------------

FileMaintenanceDirectoryView::FileMaintenanceDirectoryView(FileMaintenanceDirectory& model,
                                                           QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("filemtdr");
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("File Maintenance Directory")));
    layout->addWidget(new QLabel(QStringLiteral("Select directory to Pack/Reindex:"), this));
    m_years = platform::fixedList(this, "lstYears", 12);
    m_years->setToolTip(QStringLiteral(
        "Double click on year (or highlight year and press <ENTER>) to select as directory"));
    layout->addWidget(m_years);
    layout->addWidget(new QLabel(QStringLiteral("Selected Directory:"), this));
    m_folder = platform::displayBox(this, "txtSelectedDirectory");
    layout->addWidget(m_folder);
    QPushButton* current = platform::button(this, "cmdUseCurrent",
                                            QStringLiteral("Use Current Data Directory"));
    QPushButton* next = platform::button(this, "cmdContinue", QStringLiteral("Continue"),
                                         QStringLiteral("Go to Pack/Reindex screen"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen"));
    platform::addButtonRow(*layout, {current, next, exit});

    // Qt reports row -1 when no line is current. Cast to `size_t` it becomes the largest value,
    // which equals `std::string::npos`, the mark refresh() reads as "nothing highlighted".
    connect(m_years, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.highlight(static_cast<size_t>(row)); });
    connect(m_years, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row is worked out before the command runs, because a refresh caused by the command
        // may replace the list items and leave `item` dangling.
        const int row = m_years->row(item);
        command([this, row] { m_model.chooseYear(static_cast<size_t>(row)); });
    });
    connectCommand(current, m_model, &FileMaintenanceDirectory::useCurrentDataDirectory);
    connectCommand(next, m_model, &FileMaintenanceDirectory::continueOn);
    connectCommand(exit, m_model, &FileMaintenanceDirectory::exit);
    refresh();
}

void FileMaintenanceDirectoryView::refresh() {
    std::vector<std::string> lines;
    // One line per year, in the model's order, so that line i stands for years()[i]; the handlers
    // above rely on it.
    for (int year : m_model.years()) {
        lines.push_back(std::to_string(year));
    }
    const size_t current = m_model.highlighted();
    // The mark `npos` is turned back into the list's -1. With three years and a highlight of 2,
    // the third line becomes current.
    platform::fillList(*m_years, lines,
                       current == std::string::npos ? -1 : static_cast<int>(current));
    platform::showText(*m_folder, m_model.selectedDirectory());
}

// --- filemt -----------------------------------------------------------------------------

FileMaintenanceListView::FileMaintenanceListView(FileMaintenanceList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("filemt");
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("File Maintenance")));
    layout->addWidget(new QLabel(QStringLiteral("Select file to reindex or pack:"), this));
    auto* headings = new QHBoxLayout;
    for (const char* heading : {"Table", "Size", "Action?"}) {
        headings->addWidget(new QLabel(QString::fromLatin1(heading), this));
    }
    layout->addLayout(headings);
    // Unlike the copy screens' list, this one shows each row of the model unfiltered, so a line's
    // position is the row number itself.
    m_tables = platform::fixedList(this, "lstTables", 80);
    layout->addWidget(m_tables);

    auto* setAll = new QHBoxLayout;
    setAll->addWidget(new QLabel(QStringLiteral("Set ALL tables to:"), this));
    QPushButton* pack = platform::button(this, "cmdPack", QStringLiteral("Pack"));
    QPushButton* reindex = platform::button(this, "cmdReindex", QStringLiteral("Re-index"));
    QPushButton* nothing = platform::button(this, "cmdNothing", QStringLiteral("Nothing"));
    setAll->addWidget(pack);
    setAll->addWidget(reindex);
    setAll->addWidget(nothing);
    setAll->addStretch();
    layout->addLayout(setAll);

    QPushButton* check = platform::button(this, "cmdCheck", QStringLiteral("Check tables"));
    QPushButton* now = platform::button(this, "cmdNow", QStringLiteral("Reindex or Pack NOW"));
    QPushButton* later =
        platform::button(this, "cmdLater", QStringLiteral("Reindex or Pack LATER"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen"));
    // The support copy's button shows nothing; it is there for the support login.
    QPushButton* support = platform::button(this, "cmdSupportCopy", QString());
    // Without a caption, a flat button has no visible frame either, and the fixed size keeps it
    // from taking the room of a normal button in the row.
    support->setFlat(true);
    support->setFixedSize(12, 12);
    platform::addButtonRow(*layout, {support, check, now, later, exit});

    // Moving the highlight tells the model the current row without going through command(). An
    // emptied list gives -1, which arrives as the largest `size_t`, so setCurrent() must cope with
    // a value beyond the last row.
    connect(m_tables, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(static_cast<size_t>(row)); });
    // Activating a line chooses its row. As in the directory view, the number is captured and not
    // the item, which a refill may delete.
    connect(m_tables, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_tables->row(item);
        command([this, row] { m_model.choose(static_cast<size_t>(row)); });
    });
    connectCommand(pack, m_model, &FileMaintenanceList::setAllPack);
    connectCommand(reindex, m_model, &FileMaintenanceList::setAllReindex);
    connectCommand(nothing, m_model, &FileMaintenanceList::setAllNothing);
    connectCommand(check, m_model, &FileMaintenanceList::checkChosenTables);
    connectCommand(now, m_model, &FileMaintenanceList::runNow);
    connectCommand(later, m_model, &FileMaintenanceList::runLater);
    connectCommand(support, m_model, &FileMaintenanceList::supportCopy);
    connectCommand(exit, m_model, &FileMaintenanceList::exit);
    refresh();
}

void FileMaintenanceListView::refresh() {
    std::vector<std::string> lines;
    // The model may have no list, in which case the screen shows no lines.
    if (TableList* list = m_model.list()) {
        for (const TableListRow& row : list->rows()) {
            lines.push_back(row.descline);
        }
    }
    // The current row is read before fillList() starts, so row changes signalled during the refill
    // cannot alter the value passed. It puts the highlight back on the same row after a command,
    // such as row 4 after its action was changed.
    platform::fillList(*m_tables, lines, lines.empty() ? -1 : static_cast<int>(m_model.current()));
}

// --- delay ------------------------------------------------------------------------------

FileMaintenanceDelayView::FileMaintenanceDelayView(FileMaintenanceDelay& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("delay");
    setWindowTitle(QStringLiteral("Delay - Run Process Later"));
    platform::frameWithoutCloseBox(*this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Current Date and Time:"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), this), 1, 0);
    m_date = new QLabel(this);
    m_date->setObjectName("lblCurrentDate");
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time:"), this), 2, 0);
    m_time = new QLabel(this);
    m_time->setObjectName("lblCurrentTime");
    grid->addWidget(m_time, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Date and Time:"), this), 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), this), 4, 0);
    // The start date and time are written once and their labels are not kept, so refresh() leaves
    // them as they were when the screen opened.
    auto* startDate = new QLabel(qtText(m_model.startDateText()), this);
    startDate->setObjectName("lblStartDate");
    grid->addWidget(startDate, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time:"), this), 5, 0);
    auto* startTime = new QLabel(qtText(m_model.startTimeText()), this);
    startTime->setObjectName("lblStartTime");
    grid->addWidget(startTime, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Press Escape to Cancel."), this), 6, 0, 1, 2);

    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrWait");
    m_timer->setInterval(1000);
    // Each tick goes through command() like a click would. The timer belongs to the view and ends
    // with it, so no tick can reach a destroyed view.
    connect(m_timer, &QTimer::timeout, this, [this] { command([this] { m_model.tick(); }); });
    // Ticks arrive only through the event loop, so the first one comes about a second later, after
    // the constructor has finished and both labels are filled.
    m_timer->start();
    refresh();
}

// Rewrites just the current date and time, the two texts that move while the screen waits.
void FileMaintenanceDelayView::refresh() {
    m_date->setText(qtText(m_model.currentDateText()));
    m_time->setText(qtText(m_model.currentTimeText()));
}

void FileMaintenanceDelayView::keyPressEvent(QKeyEvent* event) {
    // F8 cancels in the same way as Escape.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F8) {
        // No tick while the question is open.
        m_timer->stop();
        command([this] { m_model.canceled(); });
        // If the user chose to keep waiting, the timer must run again or the start time would pass
        // unnoticed. start() begins a full interval, so the next tick comes a second after the
        // answer.
        if (!m_model.closed()) {
            m_timer->start();
        }
        // Returning here keeps the key from the general handler in `FormView`, which gets the
        // other keys.
        return;
    }
    FormView::keyPressEvent(event);
}

// Ties each of the three models to its view, so that opening a model's screen finds the right one.
void registerFileMaintenanceViews(platform::QtScreens& screens) {
    screens.addView<FileMaintenanceDirectory, FileMaintenanceDirectoryView>();
    screens.addView<FileMaintenanceList, FileMaintenanceListView>();
    screens.addView<FileMaintenanceDelay, FileMaintenanceDelayView>();
}

}  // namespace quorvane::maintenance
