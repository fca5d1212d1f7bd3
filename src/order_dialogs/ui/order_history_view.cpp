/*
 * Draws the order history as a list of text lines under a matching heading line, with three filter
 * boxes and an exit button. The constructor builds the widgets, wires them to the model and ends
 * with refresh(), which copies lines, current row and filters back out of the model. User input
 * travels the other way: the highlighted row goes to the model directly, while choosing, filtering
 * and leaving go through command(). The view keeps no order data of its own.
 */
#include "order_dialogs/ui/order_history_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;

namespace {

/// The list lines: 63 characters up to the tracking number, then the number itself.
constexpr int kLineCharacters = 90;

/// The column heading over the list, each caption at the column its values start in.
QLabel* columnHeading(QWidget* parent, const QFont& font) {
    struct Column {
        int at;
        const char* caption;
    };
    static constexpr Column kColumns[] = {
        {0, "Order No:"}, {10, "Date"}, {20, "Authorized?"}, {32, "Total"},
        {38, "Status"},   {47, "Type"}, {52, "Ship-Date"},   {63, "Ship-Tracking #"}};
    QString text;
    for (const Column& column : kColumns) {
        // Pads with spaces up to the column's start: "Date" begins at 10 and ends at 14, so six
        // spaces bring "Authorized?" to 20.
        while (text.size() < column.at) {
            text += QLatin1Char(' ');
        }
        // Keeps a space between two captions if one should reach the start of the next, which then
        // moves right. With the present table the padding already leaves that space.
        if (!text.isEmpty() && text.back() != QLatin1Char(' ')) {
            text += QLatin1Char(' ');
        }
        text += QLatin1String(column.caption);
    }
    auto* label = new QLabel(text, parent);
    label->setObjectName("lblColumns");
    label->setFont(font);
    return label;
}

}  // namespace

OrderHistoryView::OrderHistoryView(OrderHistory& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOrderHistoryHeading)));
    m_list = platform::fixedList(this, "lstOrders", kLineCharacters);
    m_list->setToolTip(qtText(kOrderHistoryTip));
    // The heading takes the list's font, so the list has to exist first; in another font the
    // captions would not stand over their columns.
    layout->addWidget(columnHeading(this, m_list->font()));
    layout->addWidget(m_list, 1);

    auto* filters = new QGroupBox(QStringLiteral("Filters"), this);
    filters->setObjectName("fraFilters");
    auto* boxes = new QVBoxLayout(filters);
    m_unprocessed = new QCheckBox(QStringLiteral("Show unprocessed orders only?"), filters);
    m_unprocessed->setObjectName("chkUnprocessedonly");
    m_archived = new QCheckBox(QStringLiteral("Include archived orders?"), filters);
    m_archived->setObjectName("chkInclarchived");
    m_shipped = new QCheckBox(QStringLiteral("Show Shipped Orders?"), filters);
    m_shipped->setObjectName("chkShowshipped");
    for (QCheckBox* box : {m_unprocessed, m_archived, m_shipped}) {
        boxes->addWidget(box);
    }
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Exit"), "exit.bmp");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(filters);
    bottom->addStretch();
    bottom->addWidget(exit, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    platform::chainTabOrder({m_list, m_unprocessed, m_archived, m_shipped, exit});

    // Qt passes -1 here when the list has no current row, so highlight() can receive it.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.highlight(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.choose(row); });
    });
    m_list->installEventFilter(this);
    // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the boxes
    // without calling the model's setters.
    connect(m_unprocessed, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setUnprocessedonly(on); }); });
    connect(m_archived, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setInclarchived(on); }); });
    connect(m_shipped, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setShowshipped(on); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitButton(); }); });
    refresh();
    // With the focus on the list, Enter reaches eventFilter() as soon as the window opens.
    m_list->setFocus();
}

bool OrderHistoryView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            command([this] { m_model.choose(); });
            // Reports the key as handled, so that neither the list nor a default button acts on
            // the same press.
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// Dismissing the window by Escape runs the same model call as the exit button, instead of closing
// behind the model's back.
void OrderHistoryView::reject() {
    command([this] { m_model.exitButton(); });
}

void OrderHistoryView::refresh() {
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    const OrderHistoryFilters& filters = m_model.filters();
    m_unprocessed->setChecked(filters.unprocessedonly);
    m_archived->setChecked(filters.inclarchived);
    m_shipped->setChecked(filters.showshipped);
}

}  // namespace quorvane::order_dialogs
