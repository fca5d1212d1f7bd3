/*
 * Shows fixed warning texts and the update program's path, then lets the user print the changes,
 * leave the program or go on. Everything displayed is read once in the constructor, which is why
 * the view's `refresh()` is empty. Each button calls one method of the `StructureWarning` model
 * and then `afterCommand()`.
 */
#include "maintenance/ui/structure_warning_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

namespace {

// A `string_view` need not end in a zero byte, so the length is passed along with the pointer. The
// bytes are read as UTF-8.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* wrappedLabel(std::string_view text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(qs(text), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

}  // namespace

StructureWarningView::StructureWarningView(StructureWarning& model, QWidget* parent)
    : FormView(model, parent), m_warning(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = platform::headingLabel(this, qs(StructureWarning::kHeading));
    heading->setObjectName("lblHeading");
    layout->addWidget(heading);
    layout->addWidget(wrappedLabel(StructureWarning::kWarningText, "lblWarning", this));
    layout->addWidget(wrappedLabel(StructureWarning::kAdviceText, "lblAdvice", this));
    layout->addWidget(wrappedLabel(StructureWarning::kProgramText, "lblProgram", this));
    // The path is copied here once; a later change in the model would not reach the box.
    auto* path = new QLineEdit(QString::fromStdString(model.programPath()), this);
    path->setObjectName("txtProgram");
    path->setReadOnly(true);
    path->setEnabled(false);
    layout->addWidget(path);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(this);
    print->setObjectName("cmdPrint");
    // The button has no caption, so the tooltip is the sole text that tells what it does.
    print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    print->setToolTip(QStringLiteral("Print the changes"));
    auto* exit = new QPushButton(QStringLiteral("Exit Dravik"), this);
    exit->setObjectName("cmdExit");
    auto* proceed = new QPushButton(QStringLiteral("Continue into Dravik"), this);
    proceed->setObjectName("cmdContinue");
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(exit);
    buttons->addWidget(proceed);
    layout->addLayout(buttons);

    // The model acts first and `afterCommand()` follows, so the form reacts to the state the
    // command left. The other two buttons keep the same order.
    connect(print, &QPushButton::clicked, this, [this] {
        m_warning.print();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_warning.exitProgram();
        afterCommand();
    });
    connect(proceed, &QPushButton::clicked, this, [this] {
        m_warning.continueOn();
        afterCommand();
    });
    // Puts the keyboard on continuing; otherwise the focus could start on the print button, which
    // is created first.
    proceed->setFocus();
}

void registerStructureWarningView(platform::QtScreens& screens) {
    screens.addView<StructureWarning, StructureWarningView>();
}

}  // namespace quorvane::maintenance
