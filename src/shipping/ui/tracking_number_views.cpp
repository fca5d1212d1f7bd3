/*
 * Runs the dialog that edits the packages held by a TrackingNumbers model. Typing goes straight
 * into the model, while leaving a box, pressing a button or Esc goes through command(), which
 * makes the model call, runs afterCommand() and then redraws and places the focus if the dialog is
 * still visible. refresh() copies the model back into the widgets; it raises m_filling while it
 * works, so that signals set off by the redraw are not taken for the user's input.
 */
#include "shipping/ui/tracking_number_views.h"

#include <string>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The list line is 18 + 7 + 7 + 7 + 6 + 2 characters and the packer's four.
constexpr int kLineCharacters = 51;
// The weight box takes 9999999.99 and the cost box 999999999.99.
constexpr int kWeightCharacters = 10;
constexpr int kCostCharacters = 12;

QLabel* labelFor(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* field(QWidget* parent, const char* name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    return box;
}

// Two decimals in both uses, so a weight of 1.5 reads 1.50 after a refresh and also when a refused
// entry is put back.
std::string amount(platform::Decimal value) {
    return value.toString(2);
}

}  // namespace

TrackingNumbersView::TrackingNumbersView(TrackingNumbers& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kFdxTitle));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("basic_menu");
    core::basic_menu(*bar, core::BasicMenuActions{
                               .manual = [this] { m_model.help("manual"); },
                               .about = [this] { m_model.help("about"); },
                           });
    layout->setMenuBar(bar);
    layout->addWidget(platform::headingLabel(this, qtText(kFdxTitle)));

    // Made before the headings because their widths come from this list's font, but added to the
    // layout after them so that it stands below.
    m_list = platform::fixedList(this, "lstTrackNos", kLineCharacters);
    // The column labels stand over the list's columns: tracking number, weight, cost.
    auto* headings = new QHBoxLayout;
    const int column = m_list->fontMetrics().horizontalAdvance(QChar(u'9'));
    auto* trackHeading = new QLabel(QStringLiteral("Tracking No."), this);
    trackHeading->setObjectName("lblTrackNo");
    // Widths are counted in digits of the list's font: with a digit 8 pixels wide this heading
    // takes 200 pixels and the weight heading 112, so the captions follow a font change along with
    // the rows.
    trackHeading->setFixedWidth(column * 25);
    auto* weightHeading = new QLabel(QStringLiteral("Weight"), this);
    weightHeading->setObjectName("lblWeight");
    weightHeading->setFixedWidth(column * 14);
    auto* costHeading = new QLabel(QStringLiteral("Shipping Cost"), this);
    costHeading->setObjectName("lblShipCost");
    headings->addWidget(trackHeading);
    headings->addWidget(weightHeading);
    headings->addWidget(costHeading);
    headings->addStretch();
    layout->addLayout(headings);
    layout->addWidget(m_list, 1);

    m_trackno = field(this, "txtFd_trackno", kTrackingNumberWidth);
    m_weight = field(this, "txtFd_weight", kWeightCharacters);
    m_cost = field(this, "txtFd_shpcost", kCostCharacters);
    m_packer = field(this, "txtFd_packer", kPackerWidth);
    auto* boxes = new QGridLayout;
    boxes->addWidget(labelFor(this, "lblFd_trackno", "Tracking No.", m_trackno), 0, 0);
    boxes->addWidget(m_trackno, 1, 0);
    boxes->addWidget(labelFor(this, "lblFd_weight", "Weight", m_weight), 0, 1);
    boxes->addWidget(m_weight, 1, 1);
    boxes->addWidget(labelFor(this, "lblFd_shpcost", "Shipping Cost", m_cost), 0, 2);
    boxes->addWidget(m_cost, 1, 2);
    boxes->addWidget(labelFor(this, "lblFd_packer", "Packer", m_packer), 0, 3);
    boxes->addWidget(m_packer, 1, 3);
    layout->addLayout(boxes);
    // Only these four boxes are watched, so eventFilter() selects text on entry here and nowhere
    // else.
    for (QLineEdit* box : {m_trackno, m_weight, m_cost, m_packer}) {
        box->installEventFilter(this);
    }

    QPushButton* add =
        platform::button(this, "cmdAdd", QStringLiteral("&Add"), qtText(kFdxAddStatusText));
    QPushButton* remove = platform::button(this, "cmdDelete", QStringLiteral("&Delete"),
                                           qtText(kFdxDeleteStatusText));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             qtText(kFdxSaveStatusText), "save");
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               qtText(kFdxCancelStatusText), "cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder(
        {m_list, m_trackno, m_weight, m_cost, m_packer, add, remove, save, cancel});

    // fillList() can change the current row too. Without the m_filling test a redraw would select
    // a row and start another redraw from inside itself.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.select(row);
            refresh();
        }
    });
    // textEdited reports the user's typing only, not text set by code, so the showText() calls in
    // refresh() do not write back into the model.
    connect(m_trackno, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setTrackno(stdText(text)); });
    connect(m_packer, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setPacker(stdText(text)); });
    connect(m_weight, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setWeight(stdText(text))) {
            // A text the box does not take goes back to the weight the row holds.
            showText(*m_weight, amount(m_model.currentPackage().fd_weight));
        }
    });
    connect(m_cost, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setCost(stdText(text))) {
            showText(*m_cost, amount(m_model.currentPackage().fd_shpcost));
        }
    });
    // editingFinished comes on Enter and on loss of focus. Until then the model has the typed
    // value, but the list line still shows the old one; the refresh after leave() brings it up to
    // date.
    connect(m_trackno, &QLineEdit::editingFinished, this,
            [this] { leave(TrackingNumbers::Field::Trackno); });
    connect(m_weight, &QLineEdit::editingFinished, this,
            [this] { leave(TrackingNumbers::Field::Weight); });
    connect(m_cost, &QLineEdit::editingFinished, this,
            [this] { leave(TrackingNumbers::Field::Cost); });
    connect(m_packer, &QLineEdit::editingFinished, this,
            [this] { leave(TrackingNumbers::Field::Packer); });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.add(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { command([this] { m_model.remove(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    // Last in the constructor, since both calls use the list and the boxes created above.
    refresh();
    applyFocus();
}

// Two cases are dropped here. Disabling the focused box during refresh() can make it lose the
// focus and report an end of editing, and so can the closing of the dialog once the model is
// closed; neither is the user leaving a field.
void TrackingNumbersView::leave(TrackingNumbers::Field field) {
    if (m_filling || m_model.closed()) {
        return;
    }
    command([this, field] { m_model.leaveField(field); });
}

// The order matters: afterCommand() must see the model as the command left it, and a dialog that
// is no longer visible is not redrawn. applyFocus() runs with m_filling already off, so taking the
// focus out of a box can enter leave() and this method a second time.
void TrackingNumbersView::command(const std::function<void()>& run) {
    run();
    afterCommand();
    if (isVisible()) {
        refresh();
        applyFocus();
    }
}

// Esc takes the same path as the Cancel button, so the model decides what happens and the base
// class's reject() is not called here.
void TrackingNumbersView::reject() {
    command([this] { m_model.cancel(); });
}

bool TrackingNumbersView::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the event loop because the mouse press that brings the focus also
    // places the cursor, which would clear a selection made at once. The event itself is passed on
    // to the base class.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Typed text replaces what the box shows: it is selected on entry.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return FormView::eventFilter(watched, event);
}

void TrackingNumbersView::applyFocus() {
    switch (m_model.focus()) {
        case TrackingNumbers::Focus::List:
            m_list->setFocus(Qt::OtherFocusReason);
            break;
        case TrackingNumbers::Focus::Trackno:
            m_trackno->setFocus(Qt::OtherFocusReason);
            break;
        // With None the focus stays where the user put it.
        case TrackingNumbers::Focus::None:
            break;
    }
}

void TrackingNumbersView::refresh() {
    m_filling = true;
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    // A current row below zero means that no package is highlighted: weight and cost are then
    // blank instead of 0.00, and the four boxes are disabled so nothing can be typed without a row
    // to hold it.
    const bool row = m_model.current() >= 0;
    const TrackingPackage package = m_model.currentPackage();
    showText(*m_trackno, package.fd_trackno);
    showText(*m_weight, row ? amount(package.fd_weight) : std::string());
    showText(*m_cost, row ? amount(package.fd_shpcost) : std::string());
    showText(*m_packer, package.fd_packer);
    for (QLineEdit* box : {m_trackno, m_weight, m_cost, m_packer}) {
        box->setEnabled(row);
    }
    m_filling = false;
}

}  // namespace quorvane::shipping
