/*
 * Builds a one-field dialog over a PcChargeUserEntry and passes what the user does to that model.
 * The typed name goes over on each edit, so OK has no text to collect and merely tells the model.
 * In the other direction refresh() copies the model's name into the box.
 */
#include "payments/ui/pc_charge_user_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::payments {

using platform::qtText;
using platform::stdText;

PcChargeUserEntryView::PcChargeUserEntryView(PcChargeUserEntry& model, QWidget* parent)
    : FormView(model, parent), m_entry(model) {
    setWindowTitle(QStringLiteral("PC Charge User"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("PC Charge user name:"), this);
    label->setObjectName("lblPcchUname");
    layout->addWidget(label);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtPcchUname");
    m_name->setMaxLength(PcChargeUserEntry::kWidth);
    label->setBuddy(m_name);
    layout->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdOk");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    layout->addWidget(buttons);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { command([&] { m_entry.setName(stdText(text)); }); });
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { command([this] { m_entry.ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    refresh();
    m_name->setFocus();
}

void PcChargeUserEntryView::refresh() {
    // The text is replaced only when it differs from the model, because setText() puts the cursor
    // at the end and would disturb someone editing in the middle of the name.
    if (stdText(m_name->text()) != m_entry.name()) {
        const QSignalBlocker block(m_name);
        m_name->setText(qtText(m_entry.name()));
    }
}

// The Cancel button is routed here, so leaving reaches the model as cancel().
void PcChargeUserEntryView::reject() {
    command([this] { m_entry.cancel(); });
}

}  // namespace quorvane::payments
