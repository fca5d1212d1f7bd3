/*
 * Shows the label sheet dialog and keeps its model in step with the widgets. Each change the user
 * makes is written to the model at once, so the print and cancel commands need no values from the
 * window. In the other direction refresh() copies the model into the widgets with their signals
 * blocked.
 */
#include "printing/ui/label_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::printing {

using platform::qtText;

SkipLabsView::SkipLabsView(SkipLabs& model, QWidget* parent)
    : FormView(model, parent), m_dialog(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtText(SkipLabs::kUsedCaption), this));
    layout->addWidget(new QLabel(qtText(SkipLabs::kUsedCaption2), this));
    m_used = new QSpinBox(this);
    m_used->setObjectName("spnNumtoskip");
    // The spin box keeps entries within 0 to 999, so setNumtoskip() receives nothing outside that
    // range from here. Qt would show a larger model value as 999.
    m_used->setMinimum(0);
    m_used->setMaximum(999);
    m_used->setSingleStep(1);
    layout->addWidget(m_used);
    layout->addWidget(new QLabel(qtText(SkipLabs::kSelectCaption), this));
    m_sheets = new QComboBox(this);
    m_sheets->setObjectName("cboLabform");
    // The position in the combo box is the index into kLabelSheets. chooseSheet() receives it and
    // refresh() sets it from sheet(), so the items must keep the table's order.
    for (const LabelSheet& sheet : kLabelSheets) {
        m_sheets->addItem(qtText(sheet.caption));
    }
    layout->addWidget(m_sheets);
    m_preview = new QCheckBox(qtText(SkipLabs::kPreviewCaption), this);
    m_preview->setObjectName("chkPreviewfirst");
    m_two = new QCheckBox(qtText(SkipLabs::kTwoLabelsCaption), this);
    m_two->setObjectName("chkPrinttwolabels");
    layout->addWidget(m_preview);
    layout->addWidget(m_two);
    QPushButton* print =
        platform::iconButton(this, "cmdPrint", QStyle::SP_DialogOkButton, QString(), "print");
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, QString(), "cancel");
    platform::addButtonRow(*layout, {print, cancel});
    platform::chainTabOrder({m_used, m_sheets, m_preview, m_two, print, cancel});

    connect(m_used, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int count) { m_dialog.setNumtoskip(count); });
    connect(m_sheets, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Qt reports -1 when nothing is selected; cast to size_t that would become a huge index.
        if (index >= 0) {
            m_dialog.chooseSheet(static_cast<size_t>(index));
        }
    });
    connect(m_preview, &QCheckBox::toggled, this,
            [this](bool on) { m_dialog.setPreviewfirst(on); });
    connect(m_two, &QCheckBox::toggled, this, [this](bool on) { m_dialog.setPrinttwolabels(on); });
    connectCommand(print, m_dialog, &SkipLabs::print);
    connectCommand(cancel, m_dialog, &SkipLabs::cancel);
    refresh();
}

void SkipLabsView::refresh() {
    // All four blockers hold until the end, so no setter runs while the widgets are only partly
    // updated.
    const QSignalBlocker blockUsed(m_used);
    const QSignalBlocker blockSheets(m_sheets);
    const QSignalBlocker blockPreview(m_preview);
    const QSignalBlocker blockTwo(m_two);
    m_used->setValue(m_dialog.numtoskip());
    m_sheets->setCurrentIndex(static_cast<int>(m_dialog.sheet()));
    m_preview->setChecked(m_dialog.previewfirst());
    m_two->setChecked(m_dialog.printtwolabels());
}

// Dismissing the window runs the same model command as the Cancel button.
void SkipLabsView::reject() {
    command([this] { m_dialog.cancel(); });
}

void addLabelViews(platform::QtScreens& screens) {
    screens.addView<SkipLabs, SkipLabsView>();
}

}  // namespace quorvane::printing
