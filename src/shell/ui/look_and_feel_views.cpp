/*
 * Shows the look-and-feel form and tries its settings out on a sample entry field. Each choice
 * goes to the model, and refresh() restyles the sample and sets the boxes from what the model then
 * holds. The themes of the whole application are switched apart from that, by
 * applyApplicationThemes(), when the user toggles their box. The flag m_refreshing keeps refresh()
 * from being taken for the user's clicks.
 */
#include "shell/ui/look_and_feel_views.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shell {

using platform::button;
using platform::qtText;

namespace {

/// Qt's classic style: the nearest it has to drawing without the visual themes.
constexpr const char* kClassicStyle = "Windows";

QColor qColor(int number) {
    const ColorParts parts = colorParts(number);
    return {parts.red, parts.green, parts.blue};
}

}  // namespace

// --- the form -------------------------------------------------------------------------------

LookAndFeelView::LookAndFeelView(LookAndFeelForm& model, QWidget* parent)
    : FormView(model, parent), m_form(model) {
    setWindowTitle(kLookAndFeelTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // create() gives null for a style Qt does not have, which refresh() tests for. The view owns
    // the style.
    m_classicStyle = QStyleFactory::create(kClassicStyle);
    const QString current = QApplication::style()->name();
    // Remembers the style to return to when themes are switched on. If the application already
    // runs in the classic style, returning to it would change nothing, so Fusion takes its place;
    // a current "fusion" is kept as it is.
    m_themedStyle = current.compare(kClassicStyle, Qt::CaseInsensitive) == 0
                        ? QStringLiteral("Fusion")
                        : current;

    auto* layout = new QVBoxLayout(this);
    auto* sampleRow = new QHBoxLayout;
    auto* sampleLabel = new QLabel(kSampleLabel, this);
    sampleLabel->setObjectName("lblExample");
    m_sample = new QLineEdit(kSampleText, this);
    m_sample->setObjectName("txtSample");
    sampleRow->addWidget(sampleLabel);
    sampleRow->addWidget(m_sample);
    layout->addLayout(sampleRow);

    QPushButton* fore = button(this, "cmdForeColor", kForeColorCaption);
    QPushButton* back = button(this, "cmdBackColor", kBackColorCaption);
    layout->addWidget(fore);
    layout->addWidget(back);

    auto* effectBox = new QGroupBox(this);
    effectBox->setObjectName("optEffect");
    auto* effectLayout = new QVBoxLayout(effectBox);
    auto* effectGroup = new QButtonGroup(this);
    for (int option = 0; option < 3; ++option) {
        m_effects[option] = new QRadioButton(kEffectCaptions[option], effectBox);
        m_effects[option]->setObjectName(QStringLiteral("optEffect%1").arg(option));
        // The button's id is its index, 0 to 2, the number selectEffect() gets and
        // selectedEffect() must return.
        effectGroup->addButton(m_effects[option], option);
        effectLayout->addWidget(m_effects[option]);
    }
    layout->addWidget(effectBox);

    m_themes = new QCheckBox(kThemesCaption, this);
    m_themes->setObjectName("chkThemes");
    m_bold = new QCheckBox(kBoldCaption, this);
    m_bold->setObjectName("chkBold");
    m_applicationThemes = new QCheckBox(kApplicationThemesCaption, this);
    m_applicationThemes->setObjectName("chkAppThemes");
    layout->addWidget(m_themes);
    layout->addWidget(m_bold);
    layout->addWidget(m_applicationThemes);

    auto* buttons = new QHBoxLayout;
    QPushButton* browse = button(this, "cmdBrowse", kBrowseCaption);
    QPushButton* exit = button(this, "cmdExit", kExitCaption);
    buttons->addWidget(browse);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(fore, &QPushButton::clicked, this, [this] { chooseColor(true); });
    connect(back, &QPushButton::clicked, this, [this] { chooseColor(false); });
    // idClicked comes from the user's clicks and not from setChecked(), so it needs no
    // m_refreshing test, unlike the toggled signals below.
    connect(effectGroup, &QButtonGroup::idClicked, this, [this](int option) {
        m_form.selectEffect(option);
        afterCommand();
    });
    connect(m_themes, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_form.setThemes(on);
            afterCommand();
        }
    });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_form.setBold(on);
            afterCommand();
        }
    });
    connect(m_applicationThemes, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_form.setApplicationThemes(on);
            applyApplicationThemes(on);
            afterCommand();
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        m_form.browse();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_form.exit();
        afterCommand();
    });
    refresh();
}

LookAndFeelView::~LookAndFeelView() {
    // The sample must let go of the style before it is deleted.
    m_sample->setStyle(nullptr);
    // setStyle() on a widget does not take ownership, so the delete belongs here. The sample is
    // still alive at this point, as child widgets go later, in the base class's destructor.
    delete m_classicStyle;
}

void LookAndFeelView::chooseColor(bool fore) {
    const int start = fore ? m_form.foreColor() : m_form.backColor();
    const QColor chosen =
        QColorDialog::getColor(qColor(start), this, fore ? kForeColorCaption : kBackColorCaption);
    // Cancelling the dialog returns an invalid color. The model is still called then, with
    // kColorCancelled in place of a color number.
    const int number = chosen.isValid() ? colorNumber(chosen.red(), chosen.green(), chosen.blue())
                                        : kColorCancelled;
    if (fore) {
        m_form.chooseForeColor(number);
    } else {
        m_form.chooseBackColor(number);
    }
    afterCommand();
}

void LookAndFeelView::applyApplicationThemes(bool on) {
    // The style is passed by name because QApplication takes ownership of a style object. Given
    // m_classicStyle, it would delete the style the sample uses and this view deletes.
    QApplication::setStyle(on ? m_themedStyle : QString::fromLatin1(kClassicStyle));
}

void LookAndFeelView::refresh() {
    m_refreshing = true;
    const EntryFieldLook& look = m_form.sample();
    // A null style means the application's own, used when themes are on or the classic style could
    // not be made.
    m_sample->setStyle(look.themes || m_classicStyle == nullptr ? nullptr : m_classicStyle);
    m_sample->setStyleSheet(qtText(entryFieldStyleSheet(look, look.bold)));
    m_effects[m_form.selectedEffect()]->setChecked(true);
    // setChecked() fires toggled when the value changes; without the flag, that would call the
    // model's setters and afterCommand() from inside refresh().
    m_themes->setChecked(look.themes);
    m_bold->setChecked(look.bold);
    m_applicationThemes->setChecked(m_form.applicationThemes());
    m_refreshing = false;
}

// --- the record editor ----------------------------------------------------------------------

}  // namespace quorvane::shell
