/*
 * Builds the import wizard's window from Qt widgets and keeps it in step with its model. Ticking a
 * box or pressing a button runs a setter or command on the model, and refresh() copies the model's
 * state back into the boxes. The constructor must create all four boxes before its closing
 * refresh() call, which dereferences them.
 */
#include "importers/ui/import_wizard_data_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::importers {

using platform::qtText;

namespace {

// The parent owns the new box, so nothing here deletes it.
QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption,
                    std::string_view tip) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(qtText(tip));
    return box;
}

}  // namespace

ImportWizardDataView::ImportWizardDataView(ImportWizardData& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    using Form = ImportWizardData;
    setObjectName(QStringLiteral("import_wizard_data"));
    setWindowTitle(qtText(Form::kCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // Ties the window to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_products = checkBox(this, "chkProducts", Form::kProductsCaption, Form::kProductsTip);
    m_duplicates = checkBox(this, "chkDuplicates", Form::kDuplicatesCaption, Form::kDuplicatesTip);
    m_resume = checkBox(this, "chkResume", Form::kResumeCaption, Form::kResumeTip);
    m_matchAll = checkBox(this, "chkMatchAll", Form::kMatchAllCaption, Form::kMatchAllTip);
    for (QCheckBox* box : {m_products, m_duplicates, m_resume, m_matchAll}) {
        layout->addWidget(box);
    }
    // The duplicates box gets no such connection: its tick and its enabled state are set from the
    // model in refresh().
    connect(m_products, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setProducts(on); }); });
    connect(m_resume, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setResume(on); }); });
    connect(m_matchAll, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setMatchAll(on); }); });
    int n = 0;
    for (std::string_view text : {Form::kText1, Form::kText2, Form::kText3, Form::kText4}) {
        auto* label = new QLabel(qtText(text), this);
        label->setObjectName(QStringLiteral("lblText%1").arg(++n));
        label->setWordWrap(true);
        // A word-wrapped label can shrink to a narrow column; this minimum keeps the lines long
        // and so sets the least width of the window.
        label->setMinimumWidth(520);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* import = platform::button(this, "cmdImport", qtText(Form::kImportCaption));
    QPushButton* historical = platform::button(
        this, "cmdHistorical", qtText(Form::kHistoricalCaption), qtText(Form::kHistoricalTip));
    QPushButton* exit = platform::button(this, "cmdExit", qtText(Form::kExitCaption));
    connectCommand(import, m_model, &Form::importButton);
    connectCommand(historical, m_model, &Form::historicalButton);
    connectCommand(exit, m_model, &Form::exit);
    for (QPushButton* pushed : {import, historical, exit}) {
        buttons->addWidget(pushed);
    }
    layout->addLayout(buttons);
    // A virtual call inside a constructor runs this class's own refresh(), not an override in a
    // derived class.
    refresh();
}

void ImportWizardDataView::refresh() {
    const auto show = [](QCheckBox* box, bool on) {
        // setChecked() emits toggled when the state changes, which would send the value just read
        // from the model back to its setter. The blocker lasts until this lambda returns.
        const QSignalBlocker block(box);
        box->setChecked(on);
    };
    show(m_products, m_model.products());
    show(m_duplicates, m_model.duplicates());
    m_duplicates->setEnabled(m_model.duplicatesEnabled());
    show(m_resume, m_model.resume());
    show(m_matchAll, m_model.matchAll());
}

void registerWizardViews(platform::QtScreens& screens) {
    // The Wizard conversion's screen.
    screens.addView<ImportWizardData, ImportWizardDataView>();
}

}  // namespace quorvane::importers
