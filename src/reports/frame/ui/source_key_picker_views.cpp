/*
 * Qt view of the source-key picker, plus the registration of the picker views. Buttons and
 * activated lines run Selskeys methods as commands, after which refresh() rebuilds both lists, the
 * match box and the button states from the model. Row changes and typing go to the model directly,
 * without a redraw. `m_filling` is set during a redraw so that the handlers ignore changes the
 * view makes itself.
 */
#include "reports/frame/ui/source_key_picker_views.h"

#include <vector>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/frame_picker_views.h"

namespace quorvane::reports::frame {

using platform::qtText;
using platform::stdText;

namespace {

// A fixed-width font is needed here because the lines are padded text: key, description and date
// form columns only if all characters are equally wide.
QListWidget* keyList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setMinimumSize(300, 280);
    return list;
}

// Stacks a caption over its list. The label and list belong to the dialog, and the column gets its
// owner when the caller adds it to a layout.
QVBoxLayout* captioned(QWidget* parent, std::string_view caption, const char* name,
                       QListWidget* list) {
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(qtText(caption), parent);
    label->setObjectName(name);
    label->setBuddy(list);
    column->addWidget(label);
    column->addWidget(list);
    return column;
}

}  // namespace

// Widgets are created before the tab order and the connections that name them; refresh() follows
// once all of them exist.
SelskeysView::SelskeysView(Selskeys& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSelskeysTitle));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    m_available = keyList(this, "lstAvailable");
    m_selected = keyList(this, "lstSelected");
    lists->addLayout(captioned(this, kSelskeysAvailable, "lblAvailable", m_available));

    auto* middle = new QVBoxLayout;
    m_add = platform::button(this, "cmdAdd", QStringLiteral(" Add Source Key ->"));
    m_match = new QLineEdit(this);
    m_match->setObjectName("txtMatch");
    // The same limit of 9 that Selskeys::setMatch applies, so the box does not accept characters
    // the model would cut off.
    m_match->setMaxLength(static_cast<int>(kSourceKeyWidth));
    // The model also turns the text to upper case; doing it in the box keeps what the user sees
    // equal to what is matched.
    platform::keepUpperCase(*m_match);
    m_moveMatching =
        platform::button(this, "cmdMoveMatching", QStringLiteral("Move All That Match ->"));
    m_moveAll = platform::button(this, "cmdMoveAll", QStringLiteral("Move all ->>"));
    m_remove = platform::button(this, "cmdRemove", QStringLiteral("<- Remove Source Key"));
    m_removeAll = platform::button(this, "cmdRemoveAll", QStringLiteral("<<- Remove all"));
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addSpacing(12);
    middle->addWidget(m_match);
    middle->addWidget(m_moveMatching);
    middle->addSpacing(12);
    middle->addWidget(m_moveAll);
    middle->addSpacing(24);
    middle->addWidget(m_remove);
    middle->addWidget(m_removeAll);
    middle->addStretch();
    lists->addLayout(middle);
    lists->addLayout(captioned(this, kSelskeysSelected, "lblSelected", m_selected));
    layout->addLayout(lists);
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {exit});

    // Each pair starts with the widget that ended the one before, giving a single chain from the
    // available list to Exit. A new control has to split a pair into two, or it falls outside the
    // chain. The order differs from creation order, as both lists were made before the buttons.
    for (auto [from, to] : std::vector<std::pair<QWidget*, QWidget*>>{{m_available, m_add},
                                                                      {m_add, m_match},
                                                                      {m_match, m_moveMatching},
                                                                      {m_moveMatching, m_moveAll},
                                                                      {m_moveAll, m_remove},
                                                                      {m_remove, m_removeAll},
                                                                      {m_removeAll, m_selected},
                                                                      {m_selected, exit}}) {
        setTabOrder(from, to);
    }

    // Stores the row without running a command: no redraw is needed, and the Add button later
    // moves the row stored here.
    connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.setAvailableCurrent(row);
        }
    });
    connect(m_selected, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.setSelectedCurrent(row);
        }
    });
    // Enter and a double-click both activate a line.
    connect(m_available, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // Read before the command, because the refresh that follows a move deletes the list's
        // items and `item` with them.
        const int row = m_available->row(item);
        // chooseAvailable() both makes the row current and moves it, so it needs no separate call
        // to set the row.
        command([this, row] { m_model.chooseAvailable(row); });
    });
    connect(m_selected, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_selected->row(item);
        command([this, row] { m_model.chooseSelected(row); });
    });
    // textEdited() is sent for the user's edits and not for setText(), so the model follows each
    // keystroke. No command runs, and the button states do not change while typing.
    connect(m_match, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            m_model.setMatch(stdText(text));
        }
    });
    connectCommand(m_add, m_model, &Selskeys::add);
    connectCommand(m_moveMatching, m_model, &Selskeys::moveMatching);
    connectCommand(m_moveAll, m_model, &Selskeys::moveAll);
    connectCommand(m_remove, m_model, &Selskeys::remove);
    connectCommand(m_removeAll, m_model, &Selskeys::removeAll);
    connectCommand(exit, m_model, &Selskeys::exit);
    refresh();
    // Opens with the keyboard on the available keys, the first widget of the tab chain.
    m_available->setFocus();
}

// Rebuilds everything from the model instead of patching single rows, so the view cannot drift
// from the picker after a bulk move.
void SelskeysView::refresh() {
    m_filling = true;
    const auto fill = [](QListWidget* list, const std::vector<core::PickerLine>& lines,
                         int current) {
        // Stops clear() from signalling a row change that would overwrite the model's current row
        // before it is read back for the list.
        const QSignalBlocker block(list);
        list->clear();
        for (const core::PickerLine& line : lines) {
            list->addItem(qtText(line.text));
        }
        // The current row is restored after the lines exist; -1 means no line is current.
        list->setCurrentRow(current);
    };
    fill(m_available, m_model.availableLines(), m_model.availableCurrent());
    fill(m_selected, m_model.selectedLines(), m_model.selectedCurrent());
    // Shows the text as the model keeps it, upper case and at most 9 characters.
    platform::showText(*m_match, m_model.match());
    // Right after opening these are enabled even over empty lists, since the model has not yet
    // recorded an action.
    m_add->setEnabled(m_model.addEnabled());
    m_moveMatching->setEnabled(m_model.moveMatchingEnabled());
    m_moveAll->setEnabled(m_model.moveAllEnabled());
    m_remove->setEnabled(m_model.removeEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
    m_filling = false;
}

// Ties three model types to their views, including the two views from frame_picker_views.h. A new
// picker in this folder needs its own pair here to be registered along with them.
void registerReportFrameViews(platform::QtScreens& screens) {
    screens.addView<Selskeys, SelskeysView>();
    screens.addView<SelectSkus, SelectSkusView>();
    screens.addView<Chartype, ChartypeView>();
}

}  // namespace quorvane::reports::frame
