/*
 * Shows any of the shell's button panels with one Qt dialog, driven by the panel model's window
 * settings, groups and buttons. The constructor makes every widget once; refresh then copies text
 * and state from the model and lays the visible buttons out again. A click goes by button name to
 * the model's press, followed by afterCommand. The model can hide the view while a module runs,
 * and exec keeps waiting across such a gap until the panel is really left. The model also decides
 * whether closing is allowed.
 */
#include "shell/ui/button_panel_view.h"

#include <algorithm>
#include <filesystem>

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/batch_processing_panel.h"
#include "shell/import_export_panel.h"
#include "shell/reports_panel.h"
#include "shell/settings_panel.h"
#include "shell/shipping_panel.h"
#include "shell/sku_inventory_panel.h"
#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::shell {

using platform::qtText;
using platform::stdText;

namespace {

/// Buttons per row; a panel of many buttons gets a wider row so it still fits a screen.
constexpr int kColumns = 3;
constexpr int kWideColumns = 4;
// The wide row starts above this count, not at it. In a single group, 30 shown buttons make 10
// rows of three, and 31 make 8 rows of four.
constexpr int kWidePanelButtons = 30;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 40;

/// The file of a picture in the program folder, when it is there.
QString pictureFile(const ButtonPanel& panel, const std::string& picture) {
    // An empty result means no picture, and callers test for that before using it.
    if (picture.empty() || panel.programFolder().empty()) {
        return {};
    }
    const std::filesystem::path file = std::filesystem::path(panel.programFolder()) / picture;
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined counts as a missing
    // picture.
    return std::filesystem::is_regular_file(file, error) ? qtText(file.string()) : QString();
}

}  // namespace

// The order matters: the group frames and buttons must exist before refresh places them, and the
// hide callback is set only once the view is complete.
ButtonPanelView::ButtonPanelView(ButtonPanel& model, QWidget* parent)
    : FormView(model, parent), m_panel(model) {
    const PanelWindow& window = model.window();
    if (!window.titleBar) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else if (window.closeBox) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else {
        platform::useTitleStripWithoutCloseBox(*this, window.movable);
    }
    setWindowTitle(qtText(window.caption));
    if (const QString icon = pictureFile(model, window.icon); !icon.isEmpty()) {
        setWindowIcon(QIcon(icon));
    }
    const QString background = pictureFile(model, window.background);
    if (!background.isEmpty()) {
        // The style rule selects by this name, which keeps the background image on the dialog
        // itself and off its child widgets.
        setObjectName("panelWindow");
        setStyleSheet(
            QString("QDialog#panelWindow { background-image: url(%1); }").arg(background));
    }

    auto* layout = new QVBoxLayout(this);
    if (window.installsGenmenu) {
        // The menu's exit sends an empty name, which press takes as File > Exit.
        core::putUpGenmenu(
            *this, *layout, [this] { press({}); },
            [this](const char* module) {
                m_panel.help(module);
                afterCommand();
            });
    }
    m_title = new QLabel(qtText(model.title()), this);
    m_title->setObjectName("lblTitle");
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);

    // One frame per group label, then the buttons that stand under none.
    std::vector<std::string> groups = model.groups();
    // The empty name goes last in this copy, so ungrouped buttons stand at the bottom. For
    // Shipping the frames are Shipping, Processing and then the one without a heading.
    groups.emplace_back();
    for (const std::string& group : groups) {
        auto* frame = new QFrame(this);
        // refresh reads this property back to learn which buttons belong in the frame.
        frame->setProperty("group", qtText(group));
        frame->setFrameShape(group.empty() ? QFrame::NoFrame : QFrame::StyledPanel);
        auto* inner = new QVBoxLayout(frame);
        if (!group.empty()) {
            auto* label = new QLabel(qtText(group), frame);
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            inner->addWidget(label);
        }
        // Left empty here; refresh finds the grid by its type and fills it.
        inner->addLayout(new QGridLayout);
        layout->addWidget(frame);
        m_groupFrames.push_back(frame);
    }
    for (const PanelButton& button : model.buttons()) {
        const std::string shown = button.caption.empty() ? button.label : button.caption;
        QPushButton* widget = platform::button(this, qtText(button.name), qtText(shown));
        widget->setMinimumHeight(kButtonHeight);
        const QString picture = pictureFile(model, button.picture);
        if (!picture.isEmpty()) {
            widget->setIcon(QIcon(picture));
        }
        if (window.toolTips) {
            widget->setToolTip(qtText(button.toolTip));
        }
        // The handler keeps its own copy of the name, so it does not depend on the loop's
        // reference.
        const std::string name = button.name;
        connect(widget, &QPushButton::clicked, this, [this, name] { press(name); });
        // Names must be unique within a panel: a repeated one would replace the earlier widget
        // here, and refresh could no longer reach it.
        m_buttons[button.name] = widget;
    }
    refresh();

    // The flag records that a hide took place even when the panel is shown again before exec looks
    // at it.
    m_panel.onHiddenChanged = [this](bool hidden) {
        if (hidden) {
            m_hidAroundModule = true;
        }
        setVisible(!hidden);
    };
}

ButtonPanelView::~ButtonPanelView() {
    // The callback points to this view, so the model must not keep it once the view is gone.
    m_panel.onHiddenChanged = nullptr;
}

void ButtonPanelView::refresh() {
    for (const PanelButton& button : m_panel.buttons()) {
        // Only the constructor makes widgets, so a button added to the model after that has no
        // entry here.
        QPushButton* widget = m_buttons.at(button.name);
        const std::string shown = button.caption.empty() ? button.label : button.caption;
        widget->setText(qtText(shown));
        // A fixed least width would let the grid squeeze a long caption; the caption's own
        // width wins.
        widget->setMinimumWidth(std::max(kButtonWidth, widget->sizeHint().width()));
        widget->setEnabled(button.enabled);
        widget->setVisible(button.visible);
    }
    // Lay the shown buttons out afresh in each group, so hidden ones leave no gap. A button
    // whose group the panel does not list stands with those of no group.
    const std::vector<std::string>& groups = m_panel.groups();
    // Counted over the whole panel and not per group, so all frames use the same number of
    // columns.
    const auto shown = std::count_if(m_panel.buttons().begin(), m_panel.buttons().end(),
                                     [](const PanelButton& button) { return button.visible; });
    const int columns = shown > kWidePanelButtons ? kWideColumns : kColumns;
    for (QFrame* frame : m_groupFrames) {
        auto* inner = qobject_cast<QVBoxLayout*>(frame->layout());
        QGridLayout* grid = nullptr;
        // The heading label is a widget item without a layout, so the search passes over it and
        // stops at the grid.
        for (int j = 0; inner != nullptr && j < inner->count(); ++j) {
            if ((grid = qobject_cast<QGridLayout*>(inner->itemAt(j)->layout())) != nullptr) {
                break;
            }
        }
        if (grid == nullptr) {
            continue;
        }
        const std::string group = stdText(frame->property("group").toString());
        int index = 0;
        for (const PanelButton& button : m_panel.buttons()) {
            const bool listed =
                std::find(groups.begin(), groups.end(), button.group) != groups.end();
            // A button with an unlisted group is compared as if its group were empty, so it
            // matches the last frame.
            if ((listed ? button.group : std::string()) != group) {
                continue;
            }
            QPushButton* widget = m_buttons.at(button.name);
            // Taken out first even if hidden, so that no button keeps its old cell when the
            // numbering shifts.
            grid->removeWidget(widget);
            if (button.visible) {
                // With three columns, the fifth shown button has index 4 and lands in row 1,
                // column 1, both counted from zero.
                grid->addWidget(widget, index / columns, index % columns);
                ++index;
            }
        }
        // A group with no visible button disappears together with its heading.
        frame->setVisible(index > 0);
    }
    // Before the dialog is on screen the order is left alone; the show event sorts it then.
    if (isVisible()) {
        platform::sortTabOrderByPosition(*this);
    }
}

int ButtonPanelView::exec() {
    // Hiding a dialog ends its wait; a panel hidden around a module and shown again after
    // it waits on until it ends.
    for (;;) {
        m_hidAroundModule = false;
        const int result = FormView::exec();
        // Waits again only if the panel was hidden during this round and is now both open and
        // shown. When a module hides it and then brings it back, the loop goes round; when it was
        // closed, or is still hidden, the result is returned. Clearing the flag at the top keeps
        // an earlier hide from counting twice.
        if (!m_hidAroundModule || m_panel.closed() || m_panel.hidden()) {
            return result;
        }
    }
}

void ButtonPanelView::press(const std::string& name) {
    if (name.empty()) {
        m_panel.fileExit();
    } else {
        (void)m_panel.press(name);
    }
    // Runs after both paths, so the view catches up with whatever the model did.
    afterCommand();
}

bool ButtonPanelView::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Tab goes through the buttons as they stand, row by row, not as they were made.
        platform::sortTabOrderByPosition(*this);
    }
    // A closed or hidden panel is not activated, since window events can still arrive while it is
    // being left or a module has its place.
    if (event->type() == QEvent::WindowActivate && !m_panel.closed() && !m_panel.hidden()) {
        m_panel.activate();
        afterCommand();
    }
    // The base class still gets every event, including the two handled above.
    return FormView::event(event);
}

void ButtonPanelView::reject() {
    // Escape does not leave a panel; its Exit button or (where there is one) the close box
    // does.
    if (m_panel.closed()) {
        FormView::reject();
    }
}

// The model is asked first and its state checked again afterwards: if it did not close, the event
// is ignored and the window stays. A panel that is already closed is not asked a second time.
void ButtonPanelView::closeEvent(QCloseEvent* event) {
    if (!m_panel.closed()) {
        m_panel.closeBoxPressed();
    }
    if (m_panel.closed()) {
        event->accept();
        FormView::reject();
    } else {
        event->ignore();
    }
}

// The full and compact names of a panel share one model type and this one view. Each name must
// equal the form name the panel gives its base class, as kShippingForm and kShippingCompactForm
// do.
void registerPanelViews(platform::QtScreens& screens) {
    screens.addView<SkuInventoryPanel, ButtonPanelView>(kSkuPanelForm);
    screens.addView<SkuInventoryPanel, ButtonPanelView>(kSkuPanelCompactForm);
    screens.addView<ImportExportPanel, ButtonPanelView>(kImportExportForm);
    screens.addView<ImportExportPanel, ButtonPanelView>(kImportExportCompactForm);
    screens.addView<ReportsPanel, ButtonPanelView>(kReportsPanelForm);
    screens.addView<ReportsPanel, ButtonPanelView>(kReportsPanelCompactForm);
    screens.addView<SettingsPanel, ButtonPanelView>(kSettingsPanelForm);
    screens.addView<SettingsPanel, ButtonPanelView>(kSettingsPanelCompactForm);
    screens.addView<ShippingPanel, ButtonPanelView>(kShippingForm);
    screens.addView<ShippingPanel, ButtonPanelView>(kShippingCompactForm);
    screens.addView<BatchProcessingPanel, ButtonPanelView>();
}

}  // namespace quorvane::shell
