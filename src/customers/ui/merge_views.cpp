/*
 * Builds two merge screens in code and ties their buttons to their models. A click runs a model
 * method through command(), and refresh() copies the model's state back into the boxes. The
 * comparison screen is display only, so nothing flows from its boxes to the model. The entry
 * screen does accept typing, and take() must carry the two numbers over before the model
 * continues. Both constructors end with refresh(), which needs the boxes to exist already.
 */
#include "customers/ui/merge_views.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

// Indexed by line number, and used to form object names: index 4 on the left side gives
// "txtLeftCityStateZip". The order must match the pointer array in fill() and the values of
// MergeLine, because refresh() casts the same index to that type.
constexpr const char* kLineNames[kMergeLineCount] = {"Name",  "Company",      "Addr",
                                                     "Addr2", "CityStateZip", "Phone"};

// Makes a box that only displays: it is read-only and, having no focus policy, is skipped by Tab
// and by clicks. The width is a minimum measured on a run of capital X in the box's own font, plus
// 12 pixels, so longer text is still held but may need scrolling. The parent widget owns the box.
QLineEdit* shownBox(QWidget* parent, const QString& name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(characters, 'X')) + 12);
    return box;
}

QString numberText(int64_t n) {
    return QString::number(n);
}

}  // namespace

CustomerMergeView::CustomerMergeView(CustomerMergeScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName(qtText(CustomerMergeScreen::kFormName));
    setWindowTitle(qtText(CustomerMergeScreen::kCaption));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(CustomerMergeScreen::kHeading)));

    auto* columns = new QHBoxLayout;
    // buildColumn() also fills the pointers in m_left and m_right, so both calls must come before
    // the first refresh().
    columns->addWidget(buildColumn(m_left, "Left", true));
    auto* middle = new QVBoxLayout;
    QPushButton* intoLeft = platform::button(this, "cmdMergeLeft", QStringLiteral("<-- Merge"));
    QPushButton* intoRight = platform::button(this, "cmdMergeRight", QStringLiteral("Merge -->"));
    QPushButton* leave = platform::button(this, "cmdLeave", QStringLiteral("Leave "));
    middle->addStretch();
    middle->addWidget(intoLeft);
    middle->addWidget(intoRight);
    middle->addWidget(leave);
    middle->addStretch();
    columns->addLayout(middle);
    columns->addWidget(buildColumn(m_right, "Right", false));
    layout->addLayout(columns);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Total left to process:"), this));
    m_totalLeft = shownBox(this, QStringLiteral("txtTotalLeft"), 8);
    bottom->addWidget(m_totalLeft);
    bottom->addStretch();
    // The object name and caption are chosen once, while the view is built. The click handler
    // below asks queueMode() again to pick the matching model call.
    QPushButton* end = m_model.queueMode()
                           ? platform::button(this, "cmdStop", QStringLiteral("Stop Processing"))
                           : platform::button(this, "cmdExit", QStringLiteral("Exit"));
    bottom->addWidget(end);
    layout->addLayout(bottom);

    connect(intoLeft, &QPushButton::clicked, this,
            [this] { command([this] { m_model.mergeIntoLeft(); }); });
    connect(intoRight, &QPushButton::clicked, this,
            [this] { command([this] { m_model.mergeIntoRight(); }); });
    connect(leave, &QPushButton::clicked, this, [this] { command([this] { m_model.leave(); }); });
    connect(end, &QPushButton::clicked, this, [this] {
        command([this] {
            if (m_model.queueMode()) {
                m_model.stopProcessing();
            } else {
                m_model.exitScreen();
            }
        });
    });
    platform::chainTabOrder({intoLeft, intoRight, leave, end});
    // Has to stay last: it writes through the box pointers of both columns and through
    // m_totalLeft, which are null until the code above has run.
    refresh();
}

// Builds one side of the screen and stores its boxes in the given column. The side text becomes
// part of each object name, which keeps the names of the two columns apart, while the flag tells
// the model which customer the Details button means.
QWidget* CustomerMergeView::buildColumn(Column& column, const char* side, bool left) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    const QString s = QString::fromLatin1(side);
    int row = 0;
    // Adds a full-width row and moves on to the next. The caption sits in grid column 0 and the
    // widget spans columns 1 to 3, which the count rows further down split into box, caption and
    // box.
    const auto add = [&](const QString& caption, QWidget* widget) {
        if (!caption.isEmpty()) {
            grid->addWidget(new QLabel(caption, box), row, 0);
        }
        grid->addWidget(widget, row, 1, 1, 3);
        ++row;
    };
    column.custnum = shownBox(box, "txt" + s + "Custnum", 10);
    add(QStringLiteral("Customer #:"), column.custnum);
    for (int i = 0; i < kMergeLineCount; ++i) {
        column.lines[static_cast<size_t>(i)] =
            shownBox(box, "txt" + s + QString::fromLatin1(kLineNames[i]), 40);
        // Only the last line gets a caption; the empty string makes add() leave column 0 blank for
        // the others.
        add(i == kMergeLineCount - 1 ? QStringLiteral("Phone") : QString(),
            column.lines[static_cast<size_t>(i)]);
    }
    column.revised = shownBox(box, "txt" + s + "Revised", 10);
    add(QStringLiteral("Revised:"), column.revised);
    column.entered = shownBox(box, "txt" + s + "Entered", 10);
    add(QStringLiteral("Entered:"), column.entered);
    column.orders = shownBox(box, "txt" + s + "Orders", 7);
    column.orderShipTo = shownBox(box, "txt" + s + "OrderShipTo", 7);
    column.clubs = shownBox(box, "txt" + s + "Clubs", 7);
    column.clubShipTo = shownBox(box, "txt" + s + "ClubShipTo", 7);
    // These rows hold two caption and box pairs, so they bypass add() and must advance the row
    // counter themselves. With six lines the customer number is in row 0, the lines in 1 to 6, the
    // dates in 7 and 8, the orders in 9 and the clubs in 10.
    grid->addWidget(new QLabel(QStringLiteral("Orders"), box), row, 0);
    grid->addWidget(column.orders, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ship To"), box), row, 2);
    grid->addWidget(column.orderShipTo, row, 3);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Clubs"), box), row, 0);
    grid->addWidget(column.clubs, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ship To"), box), row, 2);
    grid->addWidget(column.clubShipTo, row, 3);
    ++row;
    QPushButton* details = platform::button(box, "cmdDetails" + s, QStringLiteral("Details"));
    grid->addWidget(details, row, 1);
    // The flag is captured by value because the click comes long after this call has returned.
    connect(details, &QPushButton::clicked, this,
            [this, left] { command([this, left] { m_model.details(left); }); });
    return box;
}

// Writes one customer's values into one column. It is static and knows nothing of the other side;
// marking the differences is left to refresh().
void CustomerMergeView::fill(Column& column, const MergeColumn& values) {
    column.custnum->setText(numberText(values.custnum));
    // Pointers avoid copying the strings and are used only within this call. Their order must
    // follow kLineNames, or a value would land in a box with another line's name and be coloured
    // by another line's comparison.
    const std::string* lines[kMergeLineCount] = {&values.name,         &values.company,
                                                 &values.addr,         &values.addr2,
                                                 &values.cityStateZip, &values.phone};
    for (int i = 0; i < kMergeLineCount; ++i) {
        platform::showText(*column.lines[static_cast<size_t>(i)], *lines[i]);
    }
    column.revised->setText(qtText(values.revised));
    column.entered->setText(qtText(values.entered));
    column.orders->setText(numberText(values.counts.orders));
    column.orderShipTo->setText(numberText(values.counts.orderShipTo));
    column.clubs->setText(numberText(values.counts.clubs));
    column.clubShipTo->setText(numberText(values.counts.clubShipTo));
}

// Fills both columns first, then asks the model line by line whether the two customers differ and
// colours the pair of boxes alike.
void CustomerMergeView::refresh() {
    fill(m_left, m_model.left());
    fill(m_right, m_model.right());
    for (int i = 0; i < kMergeLineCount; ++i) {
        const bool differs = m_model.differs(static_cast<MergeLine>(i));
        for (Column* column : {&m_left, &m_right}) {
            QLineEdit* box = column->lines[static_cast<size_t>(i)];
            QPalette palette = box->palette();
            // The normal colour is taken from the view, not from the box, whose own palette may
            // still hold cyan from the previous pair. The qualified call is needed because the
            // local variable hides the palette() method.
            palette.setColor(QPalette::Text,
                             differs ? QColor(Qt::cyan) : QWidget::palette().color(QPalette::Text));
            box->setPalette(palette);
            // Keeps the result as a named property too, so it can be read from the box without
            // comparing colours.
            box->setProperty("differs", differs);
        }
    }
    m_totalLeft->setText(numberText(m_model.totalLeft()));
}

// In a Qt dialog, Escape ends up in reject(). The empty body drops that request, and the model is
// not told of it.
void CustomerMergeView::reject() {
    // No close box: the screen is left by one of its buttons.
}

IndividualMergeEntryView::IndividualMergeEntryView(IndividualMergeEntry& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName(qtText(IndividualMergeEntry::kFormName));
    setWindowTitle(qtText(IndividualMergeEntry::kHeading));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(IndividualMergeEntry::kHeading)));
    auto* grid = new QGridLayout;
    m_customer1 = new QLineEdit(this);
    m_customer1->setObjectName("txtCustomer1");
    m_customer2 = new QLineEdit(this);
    m_customer2->setObjectName("txtCustomer2");
    for (QLineEdit* box : {m_customer1, m_customer2}) {
        // Limits the entry to whole numbers from 0 to 999999999. Each box gets its own validator
        // and owns it.
        box->setValidator(new QIntValidator(0, 999999999, box));
        box->setMaxLength(10);
    }
    grid->addWidget(new QLabel(QStringLiteral("Customer - 1"), this), 0, 0);
    grid->addWidget(m_customer1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Customer - 2"), this), 1, 0);
    grid->addWidget(m_customer2, 1, 1);
    layout->addLayout(grid);
    QPushButton* proceed = platform::button(this, "cmdContinue", QStringLiteral("&Continue"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {proceed, exit});
    platform::chainTabOrder({m_customer1, m_customer2, proceed, exit});
    connect(proceed, &QPushButton::clicked, this, [this] {
        // take() has to run first: the model learns what was typed only there, and
        // continueButton() would otherwise work with the earlier numbers. Exit skips this step, so
        // text typed since then is dropped.
        command([this] {
            take();
            m_model.continueButton();
        });
    });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitButton(); }); });
    refresh();
}

// Copies both boxes into the model as numbers. An empty box converts to 0, which the next
// refresh() shows as "0".
void IndividualMergeEntryView::take() {
    m_model.customer1 = m_customer1->text().trimmed().toLongLong();
    m_model.customer2 = m_customer2->text().trimmed().toLongLong();
}

// Overwrites both boxes with the model's numbers, so typed text that take() has not yet carried
// over is lost.
void IndividualMergeEntryView::refresh() {
    m_customer1->setText(QString::number(m_model.customer1));
    m_customer2->setText(QString::number(m_model.customer2));
    // A focus value of 2 picks the second box, and every other value the first. Selecting the
    // whole text lets the next keystroke replace the old number.
    QLineEdit* focus = m_model.focus() == 2 ? m_customer2 : m_customer1;
    focus->setFocus();
    focus->selectAll();
}

void IndividualMergeEntryView::reject() {
    // No close box: the screen is left by Exit.
}

}  // namespace quorvane::customers
