/*
 * Provides two screens: a list from which an event is added or chosen, and a form that edits one
 * event and its rules. Both draw themselves from their model in refresh() and run user actions
 * through commands. On the form, the name, the active box and the date parameter stay in the
 * widgets until takeFields() copies them to the model, so an action that needs them, or that leads
 * to a redraw, must call it first.
 */
#include "marketing/ui/events_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;

namespace {

/// The width of an events list line (eventLine) in characters.
constexpr int kEventLineWidth = 5 + 7 + 25 + 2 + 3;

}  // namespace

EventsListView::EventsListView(EventsList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kEventsTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.closeScreen(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kEventsTitle)));
    // Created before its heading, although the heading stands above it, because the heading's
    // indent is worked out from the list's frame. The line width comes to 42 characters.
    m_list = platform::fixedList(this, "lstEvents", kEventLineWidth);
    auto* heading = new QLabel(qtText(kEventsHeading), this);
    heading->setObjectName("lblEventsHeading");
    // A fixed-width font keeps the heading's words over the columns of the lines below.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    heading->setIndent(m_list->frameWidth() + 2);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = platform::button(this, "cmdAdd", "Add");
    QPushButton* closeButton = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                                    std::string_view(kEventsCloseTip));
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connectCommand(add, m_model, &EventsList::add);
    connectCommand(closeButton, m_model, &EventsList::closeScreen);
    platform::chainTabOrder({m_list, add, closeButton});
    // A double-click or Enter on a line edits its event.
    connect(m_list, &QListWidget::itemActivated, this, [this] {
        // The row is -1 when no line is current; cast to size_t it would become a huge index, so
        // it is tested first.
        const int row = m_list->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.choose(static_cast<size_t>(row)); });
        }
    });
    refresh();
}

void EventsListView::refresh() {
    std::vector<std::string> lines;
    for (const EventRow& row : m_model.rows()) {
        lines.push_back(row.line);
    }
    const int current = m_list->currentRow();
    platform::fillList(*m_list, lines,
                       current >= 0 && current < static_cast<int>(lines.size())
                           ? current
                           : (lines.empty() ? -1 : 0));
}

EventAddEditView::EventAddEditView(EventAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kEventEditTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.cancel(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kEventEditHeading)));

    auto* fields = new QFormLayout;
    m_number = new QLineEdit(this);
    m_number->setObjectName("txtEventnum");
    // The number is for display: it cannot be typed over, and Tab or a click does not stop on it.
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtEventname");
    // Qt applies this limit to text set by code too, so it also cuts what refresh() puts in the
    // box.
    m_name->setMaxLength(50);
    m_active = new QCheckBox(this);
    m_active->setObjectName("chkActive");
    m_dateParameter = new QComboBox(this);
    m_dateParameter->setObjectName("cboDateParameter");
    fields->addRow(new QLabel("Event #:", this), m_number);
    fields->addRow(new QLabel("Event Name:", this), m_name);
    fields->addRow(new QLabel("Active?:", this), m_active);
    fields->addRow(new QLabel("Date Parameter:", this), m_dateParameter);
    layout->addLayout(fields);

    auto* rulesLabel = new QLabel("Select Event Rules", this);
    rulesLabel->setObjectName("lblRules");
    layout->addWidget(rulesLabel);
    // Wide enough for a line of 56 characters.
    m_rules = platform::fixedList(this, "lstRules", 50 + 3 + 3);
    layout->addWidget(m_rules, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok =
        platform::iconButton(this, "cmdOk", QStyle::SP_DialogOkButton, std::string_view("OK"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               std::string_view("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    platform::chainTabOrder({m_name, m_active, m_dateParameter, m_rules, ok, cancel});

    // The model does not follow the typing, so without takeFields() it would check and store the
    // old values.
    connectCommand(ok, [this] {
        takeFields();
        (void)m_model.ok();
    });
    // The fields are not taken, so what was typed does not reach the model.
    connectCommand(cancel, m_model, &EventAddEdit::cancel);
    connect(m_rules, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = m_rules->currentRow();
        if (row >= 0) {
            // Toggling a rule leads to a redraw that rewrites the boxes from the model. Taking the
            // fields first keeps a name typed just before the double click from being lost.
            command([this, row] {
                takeFields();
                m_model.toggleRule(static_cast<size_t>(row));
            });
        }
    });
    m_filling = true;
    // The blank entry at index 0 stands for no date parameter. The choices must be in place before
    // the first refresh(), which looks the event's parameter up among them.
    m_dateParameter->addItem(QString());
    for (const std::string& desc : m_model.dateParameters()) {
        m_dateParameter->addItem(qtText(desc));
    }
    m_filling = false;
    refresh();
}

void EventAddEditView::takeFields() {
    m_model.setEventname(m_name->text().toStdString());
    m_model.setActive(m_active->isChecked());
    // With the blank entry chosen this hands over an empty string.
    m_model.setDateParameter(m_dateParameter->currentText().toStdString());
}

void EventAddEditView::refresh() {
    m_filling = true;
    m_number->setText(QString::number(m_model.eventnum()));
    m_name->setText(qtText(m_model.eventname()));
    m_active->setChecked(m_model.active());
    // findText gives -1 for a description that is not among the choices, and the blank entry is
    // then shown.
    const int index = m_dateParameter->findText(qtText(m_model.dateParameter()));
    m_dateParameter->setCurrentIndex(index < 0 ? 0 : index);
    std::vector<std::string> lines;
    for (const EventRuleRow& rule : m_model.rules()) {
        lines.push_back(rule.line());
    }
    // The highlighted row is handed back to the list, so the user can go on toggling rules from
    // the same place.
    const int current = m_rules->currentRow();
    platform::fillList(*m_rules, lines, current);
    // The model names the field that needs attention, such as one it has refused. None leaves the
    // focus where it is.
    switch (m_model.focus()) {
        case EventFocus::Name:
            m_name->setFocus();
            break;
        case EventFocus::DateParameter:
            m_dateParameter->setFocus();
            break;
        case EventFocus::None:
            break;
    }
    m_filling = false;
}

// Escape does the same as the Cancel button.
void EventAddEditView::reject() {
    command([this] { m_model.cancel(); });
}

}  // namespace quorvane::marketing
