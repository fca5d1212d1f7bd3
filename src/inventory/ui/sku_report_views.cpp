/*
 * Builds the form that sets the options of a SKU report and starts its output. Each option click
 * is written to the model at once, so the print, preview and export calls need no arguments from
 * the widgets. Those calls and the exit run through command(), while the option setters are called
 * directly. refresh() carries the model's options back to the widgets and runs once at the end of
 * the constructor, which gives the buttons their first checks.
 */
#include "inventory/ui/sku_report_views.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;

namespace {

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclusive among
// themselves. Passing the group box as parent therefore lets the source and the sort order be
// chosen independently; with the form as parent, all four would exclude one another.
QRadioButton* choice(QWidget* parent, const char* name, const char* caption) {
    auto* made = new QRadioButton(QString::fromLatin1(caption), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

SkuReportView::SkuReportView(SkuReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSkuReportHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkuReportHeading)));

    auto* choices = new QHBoxLayout;
    auto* source = new QGroupBox(QStringLiteral("Report On:"), this);
    source->setObjectName("grpSource");
    auto* sourceLayout = new QVBoxLayout(source);
    m_all = choice(source, "optAll", "All Records");
    m_filtered = choice(source, "optFiltered", "FIltered Records");
    sourceLayout->addWidget(m_all);
    sourceLayout->addWidget(m_filtered);
    auto* sort = new QGroupBox(QStringLiteral("Sort Order"), this);
    sort->setObjectName("grpSort");
    auto* sortLayout = new QVBoxLayout(sort);
    m_byLocation = choice(sort, "optLocation", "Location, then SKU");
    m_bySku = choice(sort, "optSku", "SKU (CLIENT SKU)");
    sortLayout->addWidget(m_byLocation);
    sortLayout->addWidget(m_bySku);
    choices->addWidget(source);
    choices->addWidget(sort);
    layout->addLayout(choices);

    m_notes = new QCheckBox(QStringLiteral("Item Notes (or Back order notes)?"), this);
    m_notes->setObjectName("chkItemNotes");
    layout->addWidget(m_notes);

    QPushButton* print = platform::button(this, "cmdPrint", QStringLiteral("Print"));
    QPushButton* preview = platform::button(this, "cmdPreview", QStringLiteral("Preview"));
    QPushButton* excel = platform::button(this, "cmdExport", QStringLiteral("Export to\nExcel"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {print, preview, excel, exit});
    // Keyboard order follows the layout: source, sort, notes, then the buttons. A new widget needs
    // its place in this list.
    platform::chainTabOrder(
        {m_all, m_filtered, m_byLocation, m_bySku, m_notes, print, preview, excel, exit});

    // clicked is not emitted by setChecked(), so refresh() can set these buttons without calling
    // the setters. With toggled it would write to the model while reading from it.
    connect(m_all, &QRadioButton::clicked, this,
            [this] { m_model.setSource(SkuReportSource::All); });
    connect(m_filtered, &QRadioButton::clicked, this,
            [this] { m_model.setSource(SkuReportSource::Filtered); });
    connect(m_byLocation, &QRadioButton::clicked, this,
            [this] { m_model.setSort(SkuReportSort::Location); });
    connect(m_bySku, &QRadioButton::clicked, this,
            [this] { m_model.setSort(SkuReportSort::PosSku); });
    // checked is the state after the click, so it can be stored as it is.
    connect(m_notes, &QCheckBox::clicked, this,
            [this](bool checked) { m_model.setItemNotes(checked); });
    connect(print, &QPushButton::clicked, this, [this] { command([this] { m_model.print(); }); });
    connect(preview, &QPushButton::clicked, this,
            [this] { command([this] { m_model.preview(); }); });
    connect(excel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exportToExcel(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void SkuReportView::refresh() {
    // Qt ignores unchecking the checked button of an exclusive set. Going from All to Filtered,
    // the first line changes nothing and the second checks Filtered, which unchecks All. Both
    // lines are needed, so that whichever source the model holds gets its check.
    m_all->setChecked(m_model.source() == SkuReportSource::All);
    m_filtered->setChecked(m_model.source() == SkuReportSource::Filtered);
    m_byLocation->setChecked(m_model.sort() == SkuReportSort::Location);
    m_bySku->setChecked(m_model.sort() == SkuReportSort::PosSku);
    m_notes->setChecked(m_model.itemNotes());
}

}  // namespace quorvane::inventory
