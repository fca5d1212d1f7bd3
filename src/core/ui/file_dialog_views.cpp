#include "core/ui/file_dialog_views.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::core {

using platform::addButtonRow;
using platform::qtText;
using platform::stdText;

namespace {

QLineEdit* capitalField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // The font shows capitals while the text keeps its case: a folder's case matters to
    // this file system.
    QFont font = field->font();
    font.setCapitalization(QFont::AllUppercase);
    field->setFont(font);
    field->setMinimumWidth(280);
    return field;
}

/// True for the focus moving to another widget of the form, not the window losing it to
/// a message box or a popup.
bool movesWithinForm(const QEvent& event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

// --- namefile -------------------------------------------------------------------------------

NamefileView::NamefileView(NamefileForm& model, QWidget* parent)
    : FormView(model, parent), m_namefile(model) {
    setWindowTitle(QString());

    auto* layout = new QVBoxLayout(this);
    m_question = new QLabel(this);
    m_question->setObjectName("lblQuestion");
    m_question->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_question);

    auto* yes = new QPushButton("&Yes", this);
    yes->setObjectName("cmdYes");
    yes->setDefault(true);
    auto* no = new QPushButton("&No", this);
    no->setObjectName("cmdNo");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, [this] {
        m_namefile.yes();
        afterCommand();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        m_namefile.no();
        afterCommand();
    });
    yes->setFocus();
}

void NamefileView::refresh() {
    m_question->setText(qtText(m_namefile.question()));
}

// --- nmfilsel -------------------------------------------------------------------------------

NmfilselView::NmfilselView(NmfilselForm& model, QWidget* parent)
    : FormView(model, parent), m_nmfilsel(model) {
    setWindowTitle(kNmfilselTitle);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(kNmfilselHeading, this);
    heading->setObjectName("lblHeading");
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    m_name = capitalField(this, "txtFilename");
    m_directory = capitalField(this, "txtDirlocation");
    auto* nameLabel = new QLabel(kNmfilselNameCaption, this);
    nameLabel->setObjectName("lblName");
    nameLabel->setBuddy(m_name);
    auto* directoryLabel = new QLabel(kNmfilselDirectoryCaption, this);
    directoryLabel->setObjectName("lblDirectory");
    directoryLabel->setBuddy(m_directory);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(directoryLabel, 1, 0);
    grid->addWidget(m_directory, 1, 1);
    layout->addLayout(grid);

    auto* select = new QPushButton("Select", this);
    select->setObjectName("cmdSelect");
    select->setEnabled(m_nmfilsel.selectEnabled());
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    // A click on OK leaves the focus in its field: OK runs that field's check itself, and
    // a focus change would run it a second time.
    ok->setFocusPolicy(Qt::TabFocus);
    addButtonRow(*layout, {select, ok});

    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_nmfilsel.setName(stdText(text)); });
    connect(m_directory, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_nmfilsel.setDirectory(stdText(text)); });
    connect(ok, &QPushButton::clicked, this, [this] {
        m_nmfilsel.ok();
        afterCommand();
        if (!m_nmfilsel.closed()) {
            QLineEdit* field = fieldOf(m_nmfilsel.focus());
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
    });

    m_name->installEventFilter(this);
    m_directory->installEventFilter(this);
    setTabOrder(m_name, m_directory);
    setTabOrder(m_directory, ok);
    m_name->setText(qtText(m_nmfilsel.name()));
    m_directory->setText(qtText(m_nmfilsel.directory()));
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

QLineEdit* NmfilselView::fieldOf(NmfilselField field) const {
    return field == NmfilselField::Name ? m_name : m_directory;
}

void NmfilselView::refresh() {
    // A field being typed into keeps the blanks and case it shows; the model's trimmed
    // text only replaces it once the field has been left.
    if (!m_name->hasFocus()) {
        m_name->setText(qtText(m_nmfilsel.name()));
    }
    if (!m_directory->hasFocus()) {
        m_directory->setText(qtText(m_nmfilsel.directory()));
    }
}

bool NmfilselView::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field != m_name && field != m_directory) {
        return FormView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // The whole text is selected on entry, after the click that gave the focus.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && movesWithinForm(*event)) {
        left(field);
    }
    return FormView::eventFilter(watched, event);
}

void NmfilselView::left(QLineEdit* field) {
    const bool accepted = field == m_name ? m_nmfilsel.leaveName() : m_nmfilsel.leaveDirectory();
    // The model's text (trimmed, in capitals, with its "\", or the folder picked) goes back
    // into the field that was left.
    field->setText(qtText(field == m_name ? m_nmfilsel.name() : m_nmfilsel.directory()));
    if (!accepted) {
        QLineEdit* wanted = fieldOf(m_nmfilsel.focus());
        // After the focus change under way has ended.
        QTimer::singleShot(0, wanted, [wanted] { wanted->setFocus(Qt::OtherFocusReason); });
    }
    afterCommand();
}

// --- registration ---------------------------------------------------------------------------

void registerFileDialogViews(platform::QtScreens& screens) {
    screens.addView<NamefileForm, NamefileView>();
    screens.addView<NmfilselForm, NmfilselView>();
}

}  // namespace quorvane::core
