/*
 * Takes an item in a text field, has the OutOfStk model check it and lets the user process it.
 * Leaving the field or pressing Enter sends the text to leaveItem(), and Process does so first if
 * the field still differs from the model's item. refresh() then shows the item and description as
 * the model holds them, which is what Process compares against.
 */
#include "release/ui/out_of_stock_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::release {

using platform::qtText;

namespace {

/// Turns what is typed into upper case as it is typed.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place, so "ab1" shows as "AB1". Everything is Acceptable, the empty
    // field included; this matters because QLineEdit holds back editingFinished while its
    // validator does not accept the text.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

OutOfStkView::OutOfStkView(OutOfStk& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOutOfStkHeading), "lblHeading"));

    auto* fields = new QGridLayout;
    auto* itemLabel = new QLabel(QStringLiteral("&Item:"), this);
    itemLabel->setObjectName("lblItem");
    m_item = new QLineEdit(this);
    m_item->setObjectName("tmpitem");
    // setValidator() does not take ownership, so the field is made the validator's parent and
    // deletes it.
    m_item->setValidator(new UpperCase(m_item));
    itemLabel->setBuddy(m_item);
    auto* descriptionLabel = new QLabel(QStringLiteral("Description:"), this);
    descriptionLabel->setObjectName("lblDescription");
    m_description = platform::displayBox(this, "txtDescription");
    fields->addWidget(itemLabel, 0, 0);
    fields->addWidget(m_item, 0, 1);
    fields->addWidget(descriptionLabel, 1, 0);
    fields->addWidget(m_description, 1, 1);
    layout->addLayout(fields);

    QPushButton* select = platform::button(this, "cmdSelectItem", QStringLiteral("Select Item"));
    QPushButton* process = platform::button(this, "cmdProcess", QStringLiteral("Process"),
                                            qtText(kOutOfStkProcessTip));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {select, process, exit});
    platform::chainTabOrder({m_item, select, process, exit});

    connect(m_item, &QLineEdit::editingFinished, this, [this] { leaveItem(); });
    connectCommand(select, m_screen, &OutOfStk::selectItem);
    connect(process, &QPushButton::clicked, this, [this] {
        // The entry still in the field counts, as on leaving it.
        if (m_item->text() != qtText(m_screen.item())) {
            leaveItem();
        }
        command([this] { m_screen.process(); });
        if (m_screen.itemFocus()) {
            m_item->setFocus();
        }
    });
    connectCommand(exit, m_screen, &OutOfStk::exit);
    refresh();
    m_item->setFocus();
}

void OutOfStkView::leaveItem() {
    // A message shown on leaving takes the focus and would finish the editing once more.
    if (m_leaving) {
        return;
    }
    // Set before the command starts, since the repeated signal can arrive while the command is
    // still running.
    m_leaving = true;
    const std::string typed = platform::stdText(m_item->text());
    bool known = true;
    // known is written by reference and read straight afterwards, so the action has to run before
    // command() returns. It starts as true, so the cursor goes back only when the model refuses
    // the entry.
    command([this, typed, &known] { known = m_screen.leaveItem(typed); });
    if (!known) {
        m_item->setFocus();
    }
    // Cleared last, after the focus has been put back; if it stayed set, later entries would not
    // be checked.
    m_leaving = false;
}

void OutOfStkView::refresh() {
    platform::showText(*m_item, m_screen.item());
    platform::showText(*m_description, m_screen.description());
}

void addOutOfStockViews(platform::QtScreens& screens) {
    screens.addView<OutOfStk, OutOfStkView>();
}

}  // namespace quorvane::release
