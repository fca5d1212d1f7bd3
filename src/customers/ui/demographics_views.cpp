/*
 * Provides four screens around customer demographics: the editor for the list labels and choices,
 * a plain text screen, a customer's own demographics and a longer questionnaire. The three that
 * take input follow one pattern: the constructor builds the widgets, connects their edits to the
 * model and ends with refresh, while Save and Cancel go through command. In place of a flag,
 * signals are blocked around the changes that would otherwise echo back into the model. Lists are
 * numbered from 1 in the model and from 0 in the widget arrays.
 */
#include "customers/ui/demographics_views.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Builds object names for repeated widgets, so "txtList" and 3 give "txtList3".
QString numberedName(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

/// A text box of the questionnaire: its whole content is selected when the cursor enters.
class SelectingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Selecting is put off until the event loop runs again, because a mouse click that gives
        // the focus goes on to place the cursor and would undo a selection made right here.
        // Passing this as the context drops the call if the box is destroyed first.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

// A right-aligned display box, held to the width of ten zeros plus 12 pixels so that it does not
// stretch across the grid.
QLineEdit* shownBox(QWidget* parent, const char* name) {
    QLineEdit* box = platform::displayBox(parent, name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return box;
}

// Sets a memo only when its text differs, which keeps the cursor and undo history of an unchanged
// one. The signals are blocked for the change, so the textChanged handlers do not write the shown
// text back into the model.
void showMemo(QPlainTextEdit& edit, const std::string& text) {
    const QString shown = qtText(text);
    if (edit.toPlainText() != shown) {
        const QSignalBlocker block(&edit);
        edit.setPlainText(shown);
    }
}

using platform::textOf;

}  // namespace

// --- the options screen -------------------------------------------------------------------

DemographicOptionsView::DemographicOptionsView(DemographicOptions& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Demographic Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Demographic Options")));
    auto* grid = new QGridLayout;
    for (int list = 1; list <= kEditedDemographicLists; ++list) {
        // The model counts lists from 1 and the arrays from 0, so list 1 uses slot 0. refresh
        // makes the same shift, and the two must stay alike.
        const size_t at = static_cast<size_t>(list - 1);
        auto* captionLabel = new QLabel(QStringLiteral("Label for list %1:").arg(list), this);
        captionLabel->setObjectName(numberedName("lblCaption", list));
        auto* listLabel = new QLabel(
            QStringLiteral("Options for list %1 (separate options with comma):").arg(list), this);
        listLabel->setObjectName(numberedName("lblList", list));
        m_captions[at] = new QLineEdit(this);
        m_captions[at]->setObjectName(numberedName("txtCaption", list));
        // The limits come from the model, so a caption or a list of choices cannot be typed longer
        // than the width the model gives for it.
        platform::limitCharacters(*m_captions[at], model.captionWidth());
        m_lists[at] = new QLineEdit(this);
        m_lists[at]->setObjectName(numberedName("txtList", list));
        platform::limitCharacters(*m_lists[at], model.choicesWidth());
        m_lists[at]->setMinimumWidth(
            m_lists[at]->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('x'))));
        // Each list takes two grid rows, the label above and the options below: list 1 uses rows 0
        // and 1, list 3 rows 4 and 5.
        const int row = (list - 1) * 2;
        grid->addWidget(captionLabel, row, 0);
        grid->addWidget(m_captions[at], row, 1);
        grid->addWidget(listLabel, row + 1, 0);
        grid->addWidget(m_lists[at], row + 1, 1);
        // The list number is captured by value, because the loop variable is gone by the time the
        // operator types.
        connect(m_captions[at], &QLineEdit::textEdited, this,
                [this, list](const QString& text) { m_model.setCaption(list, stdText(text)); });
        connect(m_lists[at], &QLineEdit::textEdited, this,
                [this, list](const QString& text) { m_model.setChoices(list, stdText(text)); });
    }
    layout->addLayout(grid);
    QPushButton* more = platform::button(this, "cmdMore", QStringLiteral("More Options"));
    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {more, save, cancel});
    connect(more, &QPushButton::clicked, this,
            [this] { command([this] { m_model.moreOptions(); }); });
    // The result of save is dropped; the view takes no step of its own on it and leaves what
    // follows to the model and command.
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Covers the same range of lists as the constructor, so each slot it reads already holds a widget.
void DemographicOptionsView::refresh() {
    for (int list = 1; list <= kEditedDemographicLists; ++list) {
        const size_t at = static_cast<size_t>(list - 1);
        showText(*m_captions[at], m_model.caption(list));
        showText(*m_lists[at], m_model.choices(list));
    }
}

// --- the placeholder ----------------------------------------------------------------------

DemographicOptionMoreView::DemographicOptionMoreView(DemographicOptionMore& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Demographics_more"));
    auto* layout = new QVBoxLayout(this);
    // The text is read from the model once, while the screen is being built.
    auto* text = new QLabel(qtText(model.text()), this);
    text->setObjectName("lblText");
    text->setWordWrap(true);
    // A word-wrapped label can shrink to a narrow column, so a minimum of 50 characters' width
    // keeps the lines readable.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QString(50, QLatin1Char('x'))));
    layout->addWidget(text);
    addCloseButton(*layout, QStringLiteral("Exit"), [this] { m_model.exit(); });
}

// The base class's reject is deliberately not called, so a request to dismiss the dialog does
// nothing.
void DemographicOptionMoreView::reject() {
    // No close box: the exit button leaves.
}

// --- the demographics screen --------------------------------------------------------------

DemographicsView::DemographicsView(Demographics& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Demographics"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Customer Demographics")));
    auto* grid = new QGridLayout;
    m_custnum = shownBox(this, "txtCustnum");
    auto* custLabel = new QLabel(QStringLiteral("Customer No:"), this);
    custLabel->setObjectName("lblCustnum");
    grid->addWidget(custLabel, 0, 0);
    grid->addWidget(m_custnum, 0, 1, Qt::AlignLeft);
    for (int list = 1; list <= kDemographicLists; ++list) {
        const size_t at = static_cast<size_t>(list - 1);
        m_labels[at] = new QLabel(this);
        m_labels[at]->setObjectName(numberedName("lblList", list));
        m_lists[at] = new QComboBox(this);
        m_lists[at]->setObjectName(numberedName("cboList", list));
        m_lists[at]->setMinimumWidth(
            m_lists[at]->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))));
        // Row 0 holds the customer number, so the 1-based list number serves directly as the grid
        // row.
        grid->addWidget(m_labels[at], list, 0);
        grid->addWidget(m_lists[at], list, 1);
        // This signal reports selections made by code as well as by the operator, so whoever
        // refills a combo box has to block its signals first, as refresh does.
        connect(
            m_lists[at], &QComboBox::currentTextChanged, this,
            [this, list](const QString& text) { (void)m_model.setOption(list, stdText(text)); });
    }
    layout->addLayout(grid);
    m_contact = new QCheckBox(QStringLiteral("Contact With Special Offers"), this);
    m_contact->setObjectName("chkContact");
    layout->addWidget(m_contact);
    auto* notesLabel = new QLabel(QStringLiteral("Notes:"), this);
    notesLabel->setObjectName("lblNotes");
    layout->addWidget(notesLabel);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName("edtNotes");
    // Lets Tab leave the notes for the buttons instead of typing a tab character.
    m_notes->setTabChangesFocus(true);
    layout->addWidget(m_notes);
    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});
    connect(m_contact, &QCheckBox::toggled, this, [this](bool on) { m_model.setContact(on); });
    // Sends the whole text at each change. When refresh shows the notes, showMemo blocks this
    // signal.
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setNotes(stdText(m_notes->toPlainText())); });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

void DemographicsView::refresh() {
    showText(*m_custnum, m_model.custnumText());
    for (int list = 1; list <= kDemographicLists; ++list) {
        const size_t at = static_cast<size_t>(list - 1);
        const DemographicList& shown = m_model.list(list);
        // A list that is not visible is only hidden, label and box alike; its items and selection
        // are still kept up to date below.
        m_labels[at]->setVisible(shown.visible);
        m_lists[at]->setVisible(shown.visible);
        m_labels[at]->setText(qtText(shown.label));
        // Holds until the end of this pass of the loop. Without it, clear() would report an empty
        // text and addItems would report the first item, and both would be stored as the
        // customer's option.
        const QSignalBlocker block(m_lists[at]);
        QStringList items;
        for (const std::string& item : m_model.pickItems(list)) {
            items << qtText(item);
        }
        QStringList present;
        for (int i = 0; i < m_lists[at]->count(); ++i) {
            present << m_lists[at]->itemText(i);
        }
        // The items are replaced only when they differ from those already in the box, so an
        // ordinary refresh does not rebuild it.
        if (present != items) {
            m_lists[at]->clear();
            m_lists[at]->addItems(items);
        }
        // indexOf gives -1 when the stored option is not among the items, and setting index -1
        // leaves the box with nothing selected instead of a wrong entry.
        m_lists[at]->setCurrentIndex(static_cast<int>(items.indexOf(qtText(m_model.option(list)))));
    }
    {
        // The inner braces end the blocking right after the check box is set, so the operator's
        // later clicks are reported again.
        const QSignalBlocker block(m_contact);
        m_contact->setChecked(m_model.contact());
    }
    showMemo(*m_notes, m_model.notes());
}

// --- the questionnaire --------------------------------------------------------------------

DemografView::DemografView(Demograf& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Demographics"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Customer Demographics")));

    // Makes a text box for one model field and enters it in m_texts, from where refresh fills it.
    // One name serves for the object name, the width and the storing: "artist1" gives
    // "txtartist1". Pass string literals only, since the handler keeps the bare pointer.
    const auto textBox = [this](const char* field) {
        auto* box = new SelectingLineEdit(this);
        box->setObjectName(QStringLiteral("txt") + QString::fromLatin1(field));
        platform::limitCharacters(*box, m_model.width(field));
        m_texts[field] = box;
        // The text is stored when editing ends and not at each key. The refresh afterwards shows
        // the value as the model holds it, which may differ from what was typed.
        connect(box, &QLineEdit::editingFinished, this, [this, box, field] {
            (void)m_model.setText(field, stdText(box->text()));
            refresh();
        });
        return box;
    };
    // The counterpart of textBox for long texts, entered in m_memos. It stores each change at once
    // and does not refresh, so typing is not interrupted.
    const auto memoBox = [this](const char* field) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(field));
        edit->setTabChangesFocus(true);
        m_memos[field] = edit;
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
            (void)m_model.setMemo(field, stdText(edit->toPlainText()));
        });
        return edit;
    };
    // Builds a titled group with one check box for each flag and enters them in m_flags under
    // their field names, which is how refresh finds them.
    const auto flagBoxes = [this](const QString& title, const char* name,
                                  const std::vector<QuestionnaireFlag>& flags) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(name);
        auto* grid = new QGridLayout(group);
        int i = 0;
        for (const QuestionnaireFlag& flag : flags) {
            // A string of its own, so that the handler can hold a copy that does not depend on the
            // flags passed in.
            const std::string field(flag.field);
            auto* box = new QCheckBox(qtText(flag.caption), group);
            box->setObjectName(QStringLiteral("chk") + qtText(field));
            m_flags[field] = box;
            connect(box, &QCheckBox::toggled, this,
                    [this, field](bool on) { (void)m_model.setFlag(field, on); });
            // Fills two columns from left to right: the flag with i = 3 goes to row 1, column 1,
            // and the one with i = 4 starts row 2.
            grid->addWidget(box, i / 2, i % 2);
            ++i;
        }
        return group;
    };

    auto* top = new QGridLayout;
    m_custnum = shownBox(this, "txtCustnum");
    top->addWidget(new QLabel(QStringLiteral("Customer No:"), this), 0, 0);
    top->addWidget(m_custnum, 0, 1, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("Selection:"), this), 1, 0);
    top->addWidget(textBox("selection"), 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Artist:"), this), 2, 0);
    top->addWidget(textBox("artist"), 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Media Code"), this), 3, 0);
    top->addWidget(textBox("media"), 3, 1);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    for (const QuestionnaireChoices& group : questionnaireChoices()) {
        const std::string field(group.field);
        auto* box = new QGroupBox(qtText(group.caption), this);
        box->setObjectName(QStringLiteral("grp") + qtText(field));
        auto* row = new QHBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        m_choices[field] = buttons;
        // The button ids start at 1 and are the very numbers stored in the field, so the order of
        // the buttons carries meaning: moving one would change what stored answers show. The id 0
        // belongs to no button and so shows as no choice.
        int number = 1;
        for (std::string_view caption : group.buttons) {
            auto* option = new QRadioButton(qtText(caption), box);
            option->setObjectName(QStringLiteral("opt") + qtText(field) + QString::number(number));
            buttons->addButton(option, number);
            row->addWidget(option);
            ++number;
        }
        // idClicked comes from the operator's clicks and not from setChecked, so refresh can set
        // these buttons without blocking signals.
        connect(buttons, &QButtonGroup::idClicked, this,
                [this, field](int id) { (void)m_model.setChoice(field, id); });
        choices->addWidget(box);
    }
    auto* otherDescription = new QGroupBox(QStringLiteral(" Description "), this);
    auto* otherLayout = new QVBoxLayout(otherDescription);
    otherLayout->addWidget(memoBox("otherdesc"));
    choices->addWidget(otherDescription);
    groups->addLayout(choices);

    auto* flags = new QVBoxLayout;
    flags->addWidget(flagBoxes(QStringLiteral("Purchasing Influence:"), "grpInfluence",
                               questionnaireInfluences()));
    flags->addWidget(
        flagBoxes(QStringLiteral("Genres of Interest"), "grpGenres", questionnaireGenres()));
    groups->addLayout(flags);
    layout->addLayout(groups);

    auto* more = new QGridLayout;
    more->addWidget(new QLabel(QStringLiteral("3 artists who's\nalbums recently\npurchased"), this),
                    0, 0, 3, 1);
    more->addWidget(textBox("artist1"), 0, 1);
    more->addWidget(textBox("artist2"), 1, 1);
    more->addWidget(textBox("artist3"), 2, 1);
    more->addWidget(new QLabel(QStringLiteral("Magazines\nRead"), this), 0, 2, 2, 1);
    more->addWidget(textBox("magazine1"), 0, 3);
    more->addWidget(textBox("magazine2"), 1, 3);
    more->addWidget(new QLabel(QStringLiteral("Favorite\nRadio Stations"), this), 3, 0, 2, 1);
    more->addWidget(textBox("radio1"), 3, 1);
    more->addWidget(textBox("radio2"), 4, 1);
    more->addWidget(new QLabel(QStringLiteral("Favorite\nWeb Sites"), this), 3, 2, 2, 1);
    more->addWidget(textBox("web1"), 3, 3);
    more->addWidget(textBox("web2"), 4, 3);
    m_cds = new SelectingLineEdit(this);
    m_cds->setObjectName("txtCds");
    m_cds->setInputMask(QStringLiteral("999999"));
    more->addWidget(new QLabel(QStringLiteral("# of CDs bought in last 6 months:"), this), 5, 0);
    more->addWidget(m_cds, 5, 1);
    m_birth = new SelectingLineEdit(this);
    m_birth->setObjectName("txtBirth");
    m_birth->setInputMask(QStringLiteral("99/99/9999"));
    more->addWidget(new QLabel(QStringLiteral("Date of Birth"), this), 5, 2);
    more->addWidget(m_birth, 5, 3);
    layout->addLayout(more);

    auto* comments = new QGroupBox(QStringLiteral(" Comments "), this);
    auto* commentsLayout = new QVBoxLayout(comments);
    commentsLayout->addWidget(memoBox("comments"));
    layout->addWidget(comments);

    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save"),
                                         QStringLiteral("Save data and close screen"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"),
                                           QStringLiteral("Close screen without saving"));
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);

    connect(m_cds, &QLineEdit::editingFinished, this, [this] {
        (void)m_model.setCds(stdText(m_cds->text()));
        refresh();
    });
    connect(m_birth, &QLineEdit::editingFinished, this, [this] {
        (void)m_model.setBirth(stdText(m_birth->text()));
        refresh();
    });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    // Comes last because refresh goes through the maps that the builders above have filled and
    // also uses the boxes created outside them.
    refresh();
}

// Works from the maps and not from a list of fields, so a field added through one of the
// constructor's builders is shown without a change here. The customer number, the CD count and the
// birth date are not in the maps and are handled one by one.
void DemografView::refresh() {
    showText(*m_custnum, m_model.custnumText());
    for (const auto& [field, box] : m_texts) {
        showText(*box, textOf(m_model.value(field)));
    }
    for (const auto& [field, edit] : m_memos) {
        showMemo(*edit, m_model.value(field).text());
    }
    for (const auto& [field, box] : m_flags) {
        // Setting the box by code also sends toggled, which would store the flag again; the block
        // lasts for this one box.
        const QSignalBlocker block(box);
        box->setChecked(platform::logicalOf(m_model.value(field)));
    }
    for (const auto& [field, buttons] : m_choices) {
        const int chosen = static_cast<int>(platform::integerOf(m_model.value(field)));
        // button() returns null when no button has the stored number. When there is one, checking
        // it is enough, since the exclusive group unchecks the others.
        if (QAbstractButton* button = buttons->button(chosen)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = buttons->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted for a moment and then restored. Example: button 2 is checked and the field
            // now holds 0; no button has id 0, so button 2 is cleared and none stays checked.
            buttons->setExclusive(false);
            checked->setChecked(false);
            buttons->setExclusive(true);
        }
    }
    const int64_t cds = platform::integerOf(m_model.value("cds"));
    // A count of zero is shown as an empty box, while 12 is shown as "12".
    showText(*m_cds, cds == 0 ? std::string() : std::to_string(cds));
    const platform::Value& birth = m_model.value("birth");
    // A value that is not a date, or is an empty one, clears the box, so toMdy is called only on a
    // real date.
    showText(*m_birth,
             birth.isDate() && !birth.date().isEmpty() ? birth.date().toMdy() : std::string());
}

// Does nothing, as on the plain text screen, so answers are not lost by dismissing the dialog; the
// two buttons call the model instead.
void DemografView::reject() {
    // No close box: Save or Cancel leaves.
}

// Each pair names the model type first and then the view that shows it, whose constructor takes
// that model by reference. A new demographics screen needs its pair added here.
void registerDemographicViews(platform::QtScreens& screens) {
    screens.addView<DemographicOptions, DemographicOptionsView>();
    screens.addView<DemographicOptionMore, DemographicOptionMoreView>();
    screens.addView<Demographics, DemographicsView>();
    screens.addView<Demograf, DemografView>();
}

}  // namespace quorvane::customers
