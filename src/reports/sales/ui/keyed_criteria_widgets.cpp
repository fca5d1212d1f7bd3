/*
 * Supplies two reusable blocks of criteria that report views place inside their frame. Checkboxes
 * and buttons run through the command callback given by the owning view, while typed text goes
 * straight to the model and is followed by the block's own refresh(). The owner calls refresh()
 * again whenever the whole screen is redrawn, so both routes end in showing what the model holds.
 */
#include "reports/sales/ui/keyed_criteria_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::sales {

KeyedCriteriaWidgets::KeyedCriteriaWidgets(KeyedReportScreen& model,
                                           frame::ReportFrameWidget::Command command,
                                           bool salesId, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // When salesId is false, m_salesId stays null, and refresh() relies on that to skip the row.
    if (salesId) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
        m_salesId = new QLineEdit(this);
        m_salesId->setObjectName("txtSalesId");
        m_salesId->setMaxLength(static_cast<int>(kSalesIdWidth));
        row->addWidget(m_salesId);
        row->addStretch();
        layout->addLayout(row);
        // Forced to upper case: the model's text is shown after each key.
        connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
            (void)m_model.setSalesId(platform::stdText(text));
            // Redraws this block only, without going through the owner's command(). It cannot
            // recurse, because putting text into the box from code does not emit textEdited.
            refresh();
        });
    }
    m_processed = new QCheckBox(QStringLiteral("Only Orders Processed"), this);
    m_processed->setObjectName("chkProcessedOnly");
    layout->addWidget(m_processed);
    m_allKeys = new QCheckBox(QStringLiteral("All Source Keys"), this);
    m_allKeys->setObjectName("chkAllKeys");
    m_selectKeys = platform::button(this, "cmdSelectKeys", QStringLiteral("Select Source Keys"));
    auto* keys = new QHBoxLayout;
    keys->addWidget(m_allKeys);
    keys->addWidget(m_selectKeys);
    keys->addStretch();
    layout->addLayout(keys);
    // The callback is copied into each lambda because the constructor's parameter no longer exists
    // when a click arrives.
    connect(m_processed, &QCheckBox::clicked, this,
            [this, command](bool on) { command([this, on] { m_model.setProcessedonly(on); }); });
    connect(m_allKeys, &QCheckBox::clicked, this,
            [this, command](bool on) { command([this, on] { m_model.setAllskeys(on); }); });
    connect(m_selectKeys, &QPushButton::clicked, this,
            [this, command] { command([this] { m_model.selectSourceKeys(); }); });
    refresh();
}

void KeyedCriteriaWidgets::refresh() {
    if (m_salesId != nullptr) {
        platform::showText(*m_salesId, m_model.salesId());
    }
    // The blocker lasts until refresh() returns, so toggled stays silent while the box takes the
    // model's value.
    const QSignalBlocker blockProcessed(m_processed);
    m_processed->setChecked(m_model.processedonly());
    const QSignalBlocker blockKeys(m_allKeys);
    m_allKeys->setChecked(m_model.allskeys());
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
}

TypedKeyWidgets::TypedKeyWidgets(TypedKeyReportScreen& model,
                                 frame::ReportFrameWidget::Command command, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* id = new QHBoxLayout;
    id->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(kSalesIdWidth));
    id->addWidget(m_salesId);
    id->addStretch();
    layout->addLayout(id);
    auto* key = new QHBoxLayout;
    QPushButton* lookUp = platform::button(this, "cmdSourceKey", QStringLiteral("Source Key:"));
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    m_advert->setMaxLength(static_cast<int>(frame::kSourceKeyWidth));
    key->addWidget(lookUp);
    key->addWidget(m_advert);
    key->addStretch();
    layout->addLayout(key);
    // The setter's result is dropped on purpose: whatever the model made of the text, refresh()
    // shows the text it now holds, in both boxes.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setSalesId(platform::stdText(text));
        refresh();
    });
    connect(m_advert, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setAdvert(platform::stdText(text));
        refresh();
    });
    connect(lookUp, &QPushButton::clicked, this, [this, command] {
        command([this] { m_model.lookUpSourceKey(); });
        // Clicking can leave the focus on the button, so it is moved to the key box after
        // command() returns, ready for typing or correcting the key.
        m_advert->setFocus();
    });
    // Fills both boxes from the model at once, so the block is right even before its owner's first
    // refresh.
    refresh();
}

void TypedKeyWidgets::refresh() {
    platform::showText(*m_salesId, m_model.salesId());
    platform::showText(*m_advert, m_model.advert());
}

}  // namespace quorvane::reports::sales
