/*
 * Builds the form that adds or edits a SKU department and ties it to its model. Each edit of the
 * code or description goes straight to a model setter, and when the setter refuses, refresh() puts
 * the model's values back into both fields. Save and Cancel run as model commands through
 * command(). Whether the code may be edited is asked once, in the constructor, so the form does
 * not follow a later change of that state.
 */
#include "inventory/ui/department_views.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// A picture button of the form: the style's icon beside its caption, the status text.
QPushButton* formButton(QWidget* parent, const char* name, const char* caption,
                        QStyle::StandardPixmap icon) {
    QPushButton* made =
        platform::button(parent, name, QString::fromLatin1(caption), qtText(kSkuDeptStatusText));
    made->setIcon(parent->style()->standardIcon(icon));
    return made;
}

}  // namespace

SkuDeptView::SkuDeptView(SkuDept& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSkuDeptHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkuDeptHeading)));

    auto* grid = new QGridLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName("txtDept");
    platform::limitCharacters(*m_code, model.codeWidth());
    platform::keepUpperCase(*m_code);
    // The width allows two W's more than the model's code width, so a full code of wide letters
    // still fits inside the frame.
    m_code->setFixedWidth(
        m_code->fontMetrics().horizontalAdvance(QString(model.codeWidth() + 2, QLatin1Char('W'))));
    m_code->setReadOnly(!model.codeEditable());
    if (!model.codeEditable()) {
        // A read-only field could still take the focus. Without it, Tab and the mouse pass over
        // the code even though it stays in the tab chain below, and the text is not greyed as in a
        // disabled field.
        m_code->setFocusPolicy(Qt::NoFocus);
    }
    m_desc = new QLineEdit(this);
    m_desc->setObjectName("txtDept_desc");
    platform::limitCharacters(*m_desc, model.descWidth());
    platform::keepUpperCase(*m_desc);
    // The fallback of 50 serves the measuring only; the character limit above gets the model's
    // width unchanged. A width of 30 gives a minimum of about 15 W's, a width of 0 one of about
    // 25.
    const int descChars = model.descWidth() > 0 ? model.descWidth() : 50;
    m_desc->setMinimumWidth(
        m_desc->fontMetrics().horizontalAdvance(QString(descChars, QLatin1Char('W'))) / 2);
    auto* codeLabel = new QLabel(QStringLiteral("Dept Code:"), this);
    codeLabel->setObjectName("lblDept");
    codeLabel->setBuddy(m_code);
    auto* descLabel = new QLabel(QStringLiteral("Description:"), this);
    descLabel->setObjectName("lblDept_desc");
    descLabel->setBuddy(m_desc);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(m_code, 0, 1, Qt::AlignLeft);
    grid->addWidget(descLabel, 1, 0);
    grid->addWidget(m_desc, 1, 1);
    layout->addLayout(grid);

    QPushButton* save = formButton(this, "cmdSave", "Save", QStyle::SP_DialogSaveButton);
    QPushButton* cancel = formButton(this, "cmdCancel", "Cancel", QStyle::SP_DialogCancelButton);
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_code, m_desc, save, cancel});

    // Qt does not emit textEdited for setText(), so restoring the old text after a refusal does
    // not call the setter again.
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDeptCode(stdText(text))) {
            refresh();
        }
    });
    connect(m_desc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDeptDesc(stdText(text))) {
            refresh();
        }
    });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
    (model.codeEditable() ? m_code : m_desc)->setFocus();
}

void SkuDeptView::refresh() {
    showText(*m_code, m_model.deptCode());
    showText(*m_desc, m_model.deptDesc());
}

}  // namespace quorvane::inventory
