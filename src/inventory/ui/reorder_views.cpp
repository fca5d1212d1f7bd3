/*
 * Builds the form that takes an item and a vendor and starts the reorder report. Typing goes
 * straight to the ReorderCriteria model at each edit, while button clicks go through command. Text
 * travels back to the fields in refresh, and after the item and vendor buttons followFocus puts
 * the cursor where the model asks.
 */
#include "inventory/ui/reorder_views.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// A field as wide as `characters` capital letters, with a tool tip.
QLineEdit* field(QWidget* parent, const char* name, size_t characters, std::string_view tip) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    platform::limitCharacters(*made, static_cast<int>(characters));
    // The width is that of the permitted characters plus two, measured in the field's own font: a
    // limit of 10 gives room for 12 letters W, the extra two leaving space for the frame and
    // margins.
    made->setFixedWidth(made->fontMetrics().horizontalAdvance(
        QString(static_cast<int>(characters) + 2, QLatin1Char('W'))));
    made->setToolTip(qtText(tip));
    made->setStatusTip(qtText(tip));
    return made;
}

}  // namespace

ReorderCriteriaView::ReorderCriteriaView(ReorderCriteria& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kReorderCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kReorderHeading)));

    QPushButton* item =
        platform::button(this, "cmdItem", QStringLiteral("Item:"), qtText(kReorderItemTip));
    m_item = field(this, "txtItem", kReorderItemWidth, kReorderItemTip);
    platform::keepUpperCase(*m_item);
    QPushButton* vendor =
        platform::button(this, "cmdVendor", QStringLiteral("Vendor:"), qtText(kReorderVendorTip));
    m_vendor = field(this, "txtVendor", kReorderVendorWidth, kReorderVendorTip);
    m_vendor->setAlignment(Qt::AlignRight);
    auto* grid = new QGridLayout;
    grid->addWidget(item, 0, 0);
    grid->addWidget(m_item, 0, 1, Qt::AlignLeft);
    grid->addWidget(vendor, 1, 0);
    grid->addWidget(m_vendor, 1, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    QPushButton* process =
        platform::button(this, "cmdProcess", QStringLiteral("Process"), qtText(kReorderProcessTip));
    QPushButton* exit =
        platform::button(this, "cmdExit", QStringLiteral("Exit"), qtText(kReorderExitTip));
    platform::addButtonRow(*layout, {process, exit});
    platform::addStatusBar(*layout, this);
    // Tab visits both fields before their buttons, although the grid places each button to the
    // left of its field.
    platform::chainTabOrder({m_item, m_vendor, item, vendor, process, exit});

    // textEdited reports the user's edits but not setText, so filling the fields from refresh does
    // not call the setters again.
    connect(m_item, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setItem(stdText(text)); });
    connect(m_vendor, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setVendorText(stdText(text)); });
    // Runs on Return or when the field loses focus. The model is told first and the fields are
    // refreshed afterwards, so any change leaveVendor makes to the text is shown.
    connect(m_vendor, &QLineEdit::editingFinished, this, [this] {
        m_model.leaveVendor();
        refresh();
    });
    // The focus is moved only after the command has returned, because the model's answer to
    // takeFocus may depend on what itemButton did.
    connect(item, &QPushButton::clicked, this, [this] {
        command([this] { m_model.itemButton(); });
        followFocus();
    });
    connect(vendor, &QPushButton::clicked, this, [this] {
        command([this] { m_model.vendorButton(); });
        followFocus();
    });
    connect(process, &QPushButton::clicked, this,
            [this] { command([this] { m_model.runreport(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitScreen(); }); });
    refresh();
    m_item->setFocus();
}

void ReorderCriteriaView::refresh() {
    showText(*m_item, m_model.item());
    showText(*m_vendor, m_model.vendorText());
}

// Stay leaves the focus where it is, for instance on the button just clicked.
void ReorderCriteriaView::followFocus() {
    switch (m_model.takeFocus()) {
        case ReorderCriteria::Focus::Item:
            m_item->setFocus();
            break;
        case ReorderCriteria::Focus::Vendor:
            m_vendor->setFocus();
            break;
        case ReorderCriteria::Focus::Stay:
            break;
    }
}

}  // namespace quorvane::inventory
