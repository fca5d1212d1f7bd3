#pragma once

#include <functional>

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::platform {

/// The two lists of a picker screen side by side, "lstAllitems" and "lstUseditem", with the
/// move buttons "cmdUse", "cmdDontUse" and "cmdRemoveAll" between them.
struct PickerLists {
    QListWidget* available = nullptr;
    QListWidget* chosen = nullptr;
    QPushButton* use = nullptr;
    QPushButton* dontUse = nullptr;
    QPushButton* removeAll = nullptr;
};

/// The captions above the two lists and the tips of the three move buttons.
struct PickerListTexts {
    QString availableCaption;
    QString chosenCaption;
    QString useTip;
    QString dontUseTip;
    QString removeAllTip;
};

/// Adds a picker's two lists and their move buttons to `layout` (taking the room it has to
/// spare) and wires them to `model`: a list's current row goes to setAvailableCurrent and to
/// `setChosenCurrent`; the buttons, and a double-click on a line, run use, dontUse and
/// removeAll through `run` (the form's command, which brings it up to date afterwards).
template <class Model>
PickerLists addPickerLists(QWidget* form, QBoxLayout& layout, const PickerListTexts& texts,
                           Model& model, void (Model::*setChosenCurrent)(int),
                           const std::function<void(const std::function<void()>&)>& run) {
    PickerLists made;
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(texts.availableCaption, form), 0, 0);
    lists->addWidget(new QLabel(texts.chosenCaption, form), 0, 2);
    made.available = fixedList(form, "lstAllitems", 50);
    made.available->setToolTip(QStringLiteral("Double-click to add to selected list"));
    made.chosen = fixedList(form, "lstUseditem", 50);
    made.chosen->setToolTip(QStringLiteral("Double-click to remove from selected list"));
    lists->addWidget(made.available, 1, 0);
    lists->addWidget(made.chosen, 1, 2);
    auto* moves = new QVBoxLayout;
    made.use = button(form, "cmdUse", QStringLiteral("Use - >"), texts.useTip);
    made.dontUse = button(form, "cmdDontUse", QStringLiteral("<- Don't Use"), texts.dontUseTip);
    made.removeAll =
        button(form, "cmdRemoveAll", QStringLiteral("<- Remove all"), texts.removeAllTip);
    moves->addStretch();
    moves->addWidget(made.use);
    moves->addWidget(made.dontUse);
    moves->addWidget(made.removeAll);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    layout.addLayout(lists, 1);

    QListWidget* available = made.available;
    QListWidget* chosen = made.chosen;
    QObject::connect(available, &QListWidget::currentRowChanged, form,
                     [&model](int row) { model.setAvailableCurrent(row); });
    QObject::connect(chosen, &QListWidget::currentRowChanged, form,
                     [&model, setChosenCurrent](int row) { (model.*setChosenCurrent)(row); });
    QObject::connect(available, &QListWidget::itemDoubleClicked, form,
                     [&model, available, run](QListWidgetItem* item) {
                         run([&model, available, item] {
                             model.setAvailableCurrent(available->row(item));
                             model.use();
                         });
                     });
    QObject::connect(chosen, &QListWidget::itemDoubleClicked, form,
                     [&model, chosen, setChosenCurrent, run](QListWidgetItem* item) {
                         run([&model, chosen, setChosenCurrent, item] {
                             (model.*setChosenCurrent)(chosen->row(item));
                             model.dontUse();
                         });
                     });
    QObject::connect(made.use, &QPushButton::clicked, form,
                     [&model, run] { run([&model] { model.use(); }); });
    QObject::connect(made.dontUse, &QPushButton::clicked, form,
                     [&model, run] { run([&model] { model.dontUse(); }); });
    QObject::connect(made.removeAll, &QPushButton::clicked, form,
                     [&model, run] { run([&model] { model.removeAll(); }); });
    return made;
}

}  // namespace quorvane::platform
