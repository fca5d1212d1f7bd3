/*
 * Shows the question of how far a print run got: three text lines, a box for the last printed
 * number and three answer buttons. Typing goes to the model, and refresh() writes the model's
 * number back into the box. The view can't be dismissed with Escape, so the user has to answer
 * with one of the buttons.
 */
#include "printing/ui/print_confirmation_view.h"

#include <string>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::printing {

using platform::qtText;

namespace {

// The text is read once, when the label is made; refresh() does not update these lines.
QLabel* textLine(QWidget* parent, const char* name, const std::string& text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

PrtPsChkView::PrtPsChkView(PrtPsChk& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLine(this, "lblLine1", m_screen.line1()));
    layout->addWidget(textLine(this, "lblLine2", m_screen.line2()));
    layout->addWidget(textLine(this, "lblLine3", m_screen.line3()));

    auto* grid = new QGridLayout;
    auto* caption = new QLabel(qtText(PrtPsChk::kLastPrintedCaption), this);
    m_lastPrinted = new QLineEdit(this);
    m_lastPrinted->setObjectName("txtLastPrinted");
    m_lastPrinted->setMaxLength(static_cast<int>(PrtPsChk::kNumberDigits));
    // Digits are the only characters accepted, and an empty box is allowed. The pattern's upper
    // limit of 10 works next to setMaxLength, and the smaller of the two wins, so a change to
    // kNumberDigits must be made in both places.
    m_lastPrinted->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_lastPrinted));
    caption->setBuddy(m_lastPrinted);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_lastPrinted, 0, 1);
    grid->addWidget(new QLabel(qtText(PrtPsChk::kMarkCaption), this), 1, 0, 1, 2);
    layout->addLayout(grid);

    QPushButton* all =
        platform::button(this, "cmdAllPrinted", qtText(PrtPsChk::kAllPrintedCaption));
    QPushButton* some =
        platform::button(this, "cmdSomePrinted", qtText(PrtPsChk::kSomePrintedCaption));
    QPushButton* none =
        platform::button(this, "cmdNonePrinted", qtText(PrtPsChk::kNonePrintedCaption));
    platform::addButtonRow(*layout, {all, some, none});
    // This order also decides where Enter leads from the box: focusNextChild() goes to the first
    // button.
    platform::chainTabOrder({m_lastPrinted, all, some, none});

    platform::connectTyping(this, m_lastPrinted, m_screen, &PrtPsChk::setLastPrintedText,
                            [this] { refresh(); });
    // Enter leaves the box for the buttons; it never presses one.
    connect(m_lastPrinted, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connectCommand(all, m_screen, &PrtPsChk::allPrinted);
    connectCommand(some, m_screen, &PrtPsChk::somePrinted);
    connectCommand(none, m_screen, &PrtPsChk::nonePrinted);
    // The number must be in the box before selectAll(), so that the first key typed replaces it.
    refresh();
    m_lastPrinted->setFocus();
    m_lastPrinted->selectAll();
}

void PrtPsChkView::refresh() {
    // An empty box stays empty while the user types; 0 is what it holds then.
    if (!(m_screen.lastPrinted() == 0 && m_lastPrinted->text().isEmpty())) {
        // The text is made from the number, so leading zeros vanish: a model value of 7 is shown
        // as 7, even if the box held 007.
        platform::showText(*m_lastPrinted, std::to_string(m_screen.lastPrinted()));
    }
}

// Left empty on purpose of the screen: the base class's way of closing on Escape would end it
// without an answer.
void PrtPsChkView::reject() {}

void addPrintConfirmationViews(platform::QtScreens& screens) {
    screens.addView<PrtPsChk, PrtPsChkView>();
}

}  // namespace quorvane::printing
