/*
 * Builds the menu of data repairs and the screen that recalculates on-order quantities. Each
 * button is made by one helper that runs a model command and then lets the view follow up, so the
 * views hold no logic of their own. The menu reads its captions and enabled states once, when it
 * is built, while the on-order screen updates its buttons on refresh().
 */
#include "maintenance/ui/data_update_views.h"

#include <functional>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

namespace {

// The click handler lives as long as `parent` but keeps a bare pointer to `view`, so the view must
// not be destroyed before the parent. The callers here pass the same widget for both.
QPushButton* commandButton(const QString& caption, const char* objectName, QWidget* parent,
                           platform::FormView* view, std::function<void()> command) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(30);
    QObject::connect(button, &QPushButton::clicked, parent, [view, command = std::move(command)] {
        // The order matters: afterCommand() has to see the state the command left behind. The
        // command must also leave the view alive, since it is used right after.
        command();
        view->afterCommand();
    });
    return button;
}

QPushButton* exitButton(QWidget* parent, platform::FormView* view, std::function<void()> command) {
    // The caption is empty because the icon set below takes its place; the tool tip carries the
    // words.
    QPushButton* exit = commandButton(QString(), "cmdExit", parent, view, std::move(command));
    exit->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("Close screen."));
    return exit;
}

}  // namespace

DataEvaluationMenuView::DataEvaluationMenuView(DataEvaluationMenu& model, QWidget* parent)
    : FormView(model, parent), m_menu(model) {
    setWindowTitle(QStringLiteral("Data Evaluation / Updates Menu"));
    // Done in the constructor, before the window is shown, because Qt hides a visible window when
    // its flags change.
    if (!model.showsTitle()) {
        setWindowFlag(Qt::FramelessWindowHint, true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(commandButton(QStringLiteral("'On Order' Evalulation"), "cmdOnOrder", this,
                                    this, [this] { m_menu.onOrderEvaluation(); }));
    layout->addWidget(commandButton(QStringLiteral("Update the Date Expected from open P.O.'s"),
                                    "cmdExpectDates", this, this,
                                    [this] { m_menu.expectedDates(); }));
    QPushButton* carriers =
        commandButton(QString::fromStdString(model.carrierCaption()), "cmdCarriers", this, this,
                      [this] { m_menu.carriers(); });
    // Read once: this view's refresh() does nothing, so a later change in the model's caption or
    // enabled state would not reach the button. The card removal button below works the same way.
    carriers->setEnabled(model.carrierEnabled());
    layout->addWidget(carriers);
    layout->addWidget(commandButton(QStringLiteral("Evaluate Data Structures"), "cmdStructures",
                                    this, this, [this] { m_menu.evaluateStructures(); }));
    QPushButton* cards =
        commandButton(QString::fromStdString(model.cardRemovalCaption()), "cmdCards", this, this,
                      [this] { m_menu.removeCards(); });
    cards->setEnabled(model.cardRemovalEnabled());
    layout->addWidget(cards);
    layout->addWidget(exitButton(this, this, [this] { m_menu.exit(); }), 0, Qt::AlignRight);
}

OnOrderView::OnOrderView(OnOrderScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* heading =
        platform::headingLabel(this, QStringLiteral("Recalculate 'OnOrder' from Open P.O.'s"));
    heading->setObjectName("lblHeading");
    layout->addWidget(heading);
    layout->addWidget(commandButton(QStringLiteral("Evaluate Open P.O.'s"), "cmdEvaluate", this,
                                    this, [this] { m_screen.evaluate(); }));
    // Kept in a member, like the update button, because refresh() switches both on and off.
    m_export = commandButton(QStringLiteral("Export Execptions to Excel"), "cmdExport", this, this,
                             [this] { m_screen.exportExceptions(); });
    layout->addWidget(m_export);
    m_update = commandButton(QStringLiteral("Update 'On Order' values "), "cmdUpdate", this, this,
                             [this] { m_screen.update(); });
    layout->addWidget(m_update);
    layout->addWidget(exitButton(this, this, [this] { m_screen.exit(); }), 0, Qt::AlignRight);
    // Must come after both buttons are made, since refresh() uses their pointers without a check.
    // It also sets their first state, which is disabled unless the model already reports
    // differences.
    refresh();
}

// Export and update both depend on an evaluation that found differences; without one there is
// nothing to list or to correct.
void OnOrderView::refresh() {
    m_export->setEnabled(m_screen.differencesFound());
    m_update->setEnabled(m_screen.differencesFound());
}

// Pairs each model type with the view that shows it. The differences list needs no view of its own
// and uses the general table grid.
void registerDataUpdateViews(platform::QtScreens& screens) {
    screens.addView<DataEvaluationMenu, DataEvaluationMenuView>();
    screens.addView<OnOrderScreen, OnOrderView>();
    screens.addView<OnOrderDifferences, core::TableGridView>();
}

}  // namespace quorvane::maintenance
