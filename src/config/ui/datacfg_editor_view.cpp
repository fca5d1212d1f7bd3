/*
 * Builds the tabbed editor of the data-set settings from two tables, kDatacfgPages for the tabs
 * and kDatacfgItems for their contents. buildPage() turns each item of a page into a control,
 * connects it to the model under the item's field name and, for the controls that show a field as
 * text or a check mark, stores a small function in m_refreshers. refresh() runs those functions
 * and then sets the case list and the slip type, which have members of their own. While it runs,
 * m_refreshing tells the handlers to ignore the changes it causes.
 */
#include "config/ui/datacfg_editor_view.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::qtText;
using platform::stdText;
using C = DatacfgControl;

namespace {

// Joins a control prefix and a field name into an object name. The prefix keeps two controls of
// one field apart: a folder item has a "txt" field and a "cmd" button.
QString controlName(const char* prefix, std::string_view field) {
    return QString::fromLatin1(prefix) + qtText(field);
}

/// The validator of a number mask: as many digits before and after the point as its
/// largest value has ("9999.99": four and two).
QRegularExpressionValidator* maskValidator(std::string_view max, QObject* parent) {
    // For "9999.99" the point is at index 4, which gives four whole digits, and 7 - 4 - 1 leaves
    // two decimals. For "99" there is no point, so two digits are allowed and no decimal part can
    // be typed.
    const size_t point = max.find('.');
    const size_t whole = point == std::string_view::npos ? max.size() : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point != std::string_view::npos) {
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(max.size() - point - 1);
    }
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

QLabel* boldLabel(const QString& text, QWidget* parent, int larger = 0) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + larger);
    label->setFont(font);
    return label;
}

}  // namespace

DatacfgEditorView::DatacfgEditorView(DatacfgEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    // A frameless window has no title bar, so the heading label shows the form's name inside it.
    // The window title is still set for the places where the system lists windows.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(qtText(kDatacfgHeading));
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = boldLabel(qtText(kDatacfgHeading), this, 4);
    heading->setObjectName("lblHeading");
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* subheading = new QLabel(qtText(kDatacfgSubheading), this);
    subheading->setObjectName("lblSubheading");
    subheading->setAlignment(Qt::AlignCenter);
    layout->addWidget(subheading);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgfDatacfg");
    // The caption is also the key by which buildPage() finds a page's items, so the text must be
    // identical in both tables. An item whose page matches no caption appears on no tab.
    for (const DatacfgPage& page : kDatacfgPages) {
        const int index = m_pages->addTab(buildPage(page.caption), qtText(page.caption));
        if (!page.tooltip.empty()) {
            m_pages->setTabToolTip(index, qtText(page.tooltip));
        }
    }
    layout->addWidget(m_pages, 1);

    QPushButton* save = platform::button(this, "cmdSave", qtText(kDatacfgSaveCaption));
    QPushButton* cancel = platform::button(this, "cmdCancel", qtText(kDatacfgCancelCaption));
    QPushButton* browse = platform::button(this, "cmdBrowse", qtText(kDatacfgBrowseCaption),
                                           qtText(kDatacfgBrowseTooltip));
    connect(save, &QPushButton::clicked, this, [this] {
        m_editor.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_editor.cancel();
        afterCommand();
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        m_editor.browse();
        afterCommand();
    });
    platform::addButtonRow(*layout, {save, cancel, browse});
    resize(900, 620);
    // This must come after the pages are built, since refresh() can fill only the controls that
    // buildPage() has already recorded.
    refresh();
}

QWidget* DatacfgEditorView::buildPage(std::string_view page) {
    auto* widget = new QWidget(m_pages);
    auto* pageLayout = new QVBoxLayout(widget);
    // Co. Info sets its two address blocks side by side; the other pages stack theirs.
    const bool sideBySide = page == kDatacfgPages[0].caption;
    // The casts give both branches the common base type; the two layout classes do not convert to
    // each other, so the conditional would not compile without them.
    auto* groups = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout)
                              : static_cast<QBoxLayout*>(new QVBoxLayout);
    pageLayout->addLayout(groups);
    QFormLayout* form = nullptr;
    // Returns the form that new rows go into. Items that come before the first heading get a plain
    // form, created on first use; after a heading, "form" points into that heading's box. An
    // unused plain form is thus never added to the page.
    auto currentForm = [&]() -> QFormLayout* {
        if (form == nullptr) {
            form = new QFormLayout;
            form->setRowWrapPolicy(QFormLayout::WrapLongRows);
            groups->addLayout(form);
        }
        return form;
    };

    for (const DatacfgItem& item : kDatacfgItems) {
        if (item.page != page) {
            continue;
        }
        // An own copy of the name, because the handlers and refreshers below capture it and are
        // called long after this loop has ended.
        const std::string field(item.field);
        // Headings and other items without a field name are not looked up, so they pass this test
        // and are shown.
        if (!field.empty() && !m_editor.hasField(field)) {
            continue;  // an older data set without the field
        }
        const QString caption = qtText(item.caption);
        const QString tip = qtText(item.tooltip);
        switch (item.control) {
            // Opens a new group box and makes its form the current one, so the items that follow
            // in the table land in it until the next heading. The order of the table therefore
            // decides the grouping.
            case C::Heading: {
                auto* box = new QGroupBox(caption, widget);
                box->setToolTip(tip);
                form = new QFormLayout(box);
                form->setRowWrapPolicy(QFormLayout::WrapLongRows);
                groups->addWidget(box);
                break;
            }
            case C::Label:
                currentForm()->addRow(new QLabel(caption, widget));
                break;
            case C::Text:
            case C::Number: {
                auto* edit = new QLineEdit(widget);
                edit->setObjectName(controlName("txt", field));
                edit->setToolTip(tip);
                if (item.control == C::Number) {
                    edit->setValidator(maskValidator(item.extra, edit));
                    edit->setAlignment(Qt::AlignRight);
                    edit->setMaximumWidth(120);
                } else {
                    // The field accepts as many characters as the data field is wide, but its
                    // minimum width on screen is capped: a width of 10 asks for room for 12
                    // average characters, a width of 60 for 42.
                    const int characters = m_editor.width(field);
                    platform::limitCharacters(*edit, characters);
                    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() *
                                          std::min(characters + 2, 42));
                }
                // If the model refuses the text, the field goes back to what the model holds.
                // leave() follows in both cases, so it sees the accepted value or the unchanged
                // old one.
                connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
                    if (m_refreshing) {
                        return;
                    }
                    if (!m_editor.setText(field, stdText(edit->text()))) {
                        const QSignalBlocker block(edit);
                        edit->setText(qtText(m_editor.text(field)));
                    }
                    m_editor.leave(field);
                });
                m_refreshers.emplace_back(
                    [this, edit, field] { edit->setText(qtText(m_editor.text(field))); });
                currentForm()->addRow(caption, edit);
                break;
            }
            case C::Check: {
                auto* check = new QCheckBox(caption, widget);
                check->setObjectName(controlName("chk", field));
                check->setToolTip(tip);
                connect(check, &QCheckBox::toggled, this, [this, field](bool on) {
                    if (!m_refreshing) {
                        m_editor.setChecked(field, on);
                    }
                });
                m_refreshers.emplace_back(
                    [this, check, field] { check->setChecked(m_editor.checked(field)); });
                currentForm()->addRow(check);
                break;
            }
            case C::Memo: {
                auto* edit = new QPlainTextEdit(widget);
                edit->setObjectName(controlName("edt", field));
                edit->setMaximumHeight(90);
                // A plain text editor has no editingFinished signal, so the memo is passed on at
                // each change.
                connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
                    if (!m_refreshing) {
                        (void)m_editor.setText(field, stdText(edit->toPlainText()));
                    }
                });
                m_refreshers.emplace_back([this, edit, field] {
                    // setPlainText() resets the cursor and the undo history, so it is called only
                    // when the model holds something else.
                    if (edit->toPlainText() != qtText(m_editor.text(field))) {
                        edit->setPlainText(qtText(m_editor.text(field)));
                    }
                });
                currentForm()->addRow(caption, edit);
                break;
            }
            case C::Folder:
            case C::FolderDisplay: {
                auto* row = new QHBoxLayout;
                auto* edit = new QLineEdit(widget);
                edit->setObjectName(controlName("txt", field));
                // A display-only folder cannot be typed in and gets no edit handler; the button
                // beside it is the way to change it from this row.
                edit->setReadOnly(item.control == C::FolderDisplay);
                if (item.control == C::Folder) {
                    platform::limitCharacters(*edit, m_editor.width(field));
                    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
                        if (!m_refreshing && !m_editor.setText(field, stdText(edit->text()))) {
                            const QSignalBlocker block(edit);
                            edit->setText(qtText(m_editor.text(field)));
                        }
                    });
                }
                QPushButton* pick =
                    platform::button(widget, controlName("cmd", field), qtText(item.extra), tip);
                connect(pick, &QPushButton::clicked, this, [this, field] {
                    m_editor.chooseFolder(field);
                    afterCommand();
                });
                m_refreshers.emplace_back(
                    [this, edit, field] { edit->setText(qtText(m_editor.text(field))); });
                row->addWidget(pick);
                row->addWidget(edit, 1);
                if (caption.isEmpty()) {
                    currentForm()->addRow(row);
                } else {
                    currentForm()->addRow(caption, row);
                }
                break;
            }
            case C::CaseChoice: {
                m_case = new QComboBox(widget);
                m_case->setObjectName(controlName("cbo", field));
                m_case->setToolTip(tip);
                for (const auto& choice : kAddressCaseChoices) {
                    m_case->addItem(qtText(choice.first));
                }
                // "activated" reports a choice by the user and not setCurrentIndex(). The row
                // number equals the index into kAddressCaseChoices, as the entries were added in
                // that order.
                connect(m_case, &QComboBox::activated, this, [this](int row) {
                    if (!m_refreshing) {
                        m_editor.chooseCase(row);
                    }
                });
                auto* label = new QLabel(caption, widget);
                label->setToolTip(tip);
                currentForm()->addRow(label, m_case);
                break;
            }
            case C::SlipType: {
                auto* box = new QGroupBox(caption, widget);
                box->setObjectName(controlName("opg", field));
                auto* options = new QVBoxLayout(box);
                m_slipType = new QButtonGroup(box);
                for (size_t i = 0; i < kSlipTypeOptions.size(); ++i) {
                    auto* option = new QRadioButton(qtText(kSlipTypeOptions[i].first), box);
                    option->setObjectName(controlName("opg", field) + QString::number(i + 1));
                    // Button ids start at 1: the first option has id 1 and the object name ending
                    // in "1". The same numbers are passed to setSlipType() and compared with
                    // slipType() in refresh().
                    m_slipType->addButton(option, static_cast<int>(i) + 1);
                    options->addWidget(option);
                }
                connect(m_slipType, &QButtonGroup::idClicked, this, [this](int id) {
                    if (!m_refreshing) {
                        m_editor.setSlipType(id);
                    }
                });
                currentForm()->addRow(box);
                break;
            }
            case C::CopyButtons: {
                QPushButton* toShipping =
                    platform::button(widget, "cmdCopyToShipping", qtText(kCopyToShippingCaption));
                QPushButton* toBilling =
                    platform::button(widget, "cmdCopyToBilling", qtText(kCopyToBillingCaption));
                connect(toShipping, &QPushButton::clicked, this, [this] {
                    m_editor.copyToShipping();
                    afterCommand();
                });
                connect(toBilling, &QPushButton::clicked, this, [this] {
                    m_editor.copyToBilling();
                    afterCommand();
                });
                // The row is added to the page's own layout and not to the groups, which places it
                // below the address blocks instead of beside them.
                platform::addButtonRow(*pageLayout, {toShipping, toBilling});
                break;
            }
        }
    }
    pageLayout->addStretch(1);
    return widget;
}

void DatacfgEditorView::refresh() {
    m_refreshing = true;
    for (const auto& refresher : m_refreshers) {
        refresher();
    }
    // The pointer stays null when no case list was built, for instance because the data set lacks
    // its field. The slip type is tested for the same reason.
    if (m_case != nullptr) {
        m_case->setCurrentIndex(m_editor.caseChoice());
    }
    if (m_slipType != nullptr) {
        // An exclusive group cannot show neither option: lift it while clearing.
        m_slipType->setExclusive(false);
        // With slipType() at 2 only the second option ends up checked; a value that matches no id
        // leaves them all clear.
        for (QAbstractButton* option : m_slipType->buttons()) {
            option->setChecked(m_slipType->id(option) == m_editor.slipType());
        }
        // Restored at once, or the user could check several options together.
        m_slipType->setExclusive(true);
    }
    m_refreshing = false;
}

}  // namespace quorvane::config
