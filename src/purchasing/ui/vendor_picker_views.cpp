/*
 * Implements four vendor dialogs: a two-list picker, a vendor look-up, a vendor SKU list and a
 * small export data form. Their constructors build the widgets, pass user actions to the model and
 * end by filling the widgets through refresh(). Buttons, menu entries and the dialog's own
 * rejection all go through the command helpers, so leaving a form is decided by the model. The two
 * single-list views raise a flag while they refill, which keeps list signals caused by the refill
 * away from the model. The registration function at the end ties model types to views.
 */
#include "purchasing/ui/vendor_picker_views.h"

#include <functional>
#include <string>
#include <vector>

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/picker_lists.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"
#include "purchasing/ui/vendor_genmenu.h"

namespace quorvane::purchasing {

using platform::qtText;

namespace {

// Uses the system's fixed-width font, because a heading typed with blanks between its columns
// lines up with list text only when the characters have equal widths.
QLabel* columnHeadings(QWidget* parent, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName("lblColumns");
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

// --- the two-list picker ----------------------------------------------------------------

VendorPickerView::VendorPickerView(VendorPicker& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    const VendorPickerTexts& texts = m_model.texts();
    setWindowTitle(qtText(m_model.title()));
    // This goes together with reject(), which ignores the request when the same flag is off.
    // Changing only one of the two would leave a close box that does nothing, or a missing one
    // whose action still works through Escape.
    if (!texts.closeBox) {
        platform::useTitleStripWithoutCloseBox(*this);
    }
    auto* layout = new QVBoxLayout(this);
    vendor_genmenu(
        *this, *layout, [this] { command([this] { m_model.exit_form(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    if (!texts.heading.empty()) {
        layout->addWidget(platform::headingLabel(this, qtText(texts.heading)));
    }
    // The helper creates both lists and the three move buttons and hands back their pointers. The
    // last argument lets it run its steps through this form's command(), as the buttons wired here
    // do.
    const platform::PickerLists picker = platform::addPickerLists(
        this, *layout,
        {qtText(texts.availableCaption), qtText(texts.chosenCaption), qtText(texts.useTip),
         qtText(texts.dontUseTip), qtText(texts.removeAllTip)},
        m_model, &VendorPicker::setChosenCurrent,
        [this](const std::function<void()>& step) { command(step); });
    // refresh() uses these five pointers without a null check, so they have to be set before the
    // first refresh at the end of the constructor.
    m_available = picker.available;
    m_chosen = picker.chosen;
    m_use = picker.use;
    m_dontUse = picker.dontUse;
    m_removeAll = picker.removeAll;
    m_available->setToolTip(qtText(texts.availableListTip));
    m_chosen->setToolTip(qtText(texts.chosenListTip));
    QPushButton* exit =
        platform::button(this, "cmdExit", QStringLiteral("Exit"), qtText(texts.exitTip));
    platform::addButtonRow(*layout, {exit});
    connectCommand(exit, [this] { m_model.exit_form(); });
    platform::chainTabOrder({m_available, m_use, m_dontUse, m_removeAll, m_chosen, exit});
    refresh();
}

// Qt calls this for Escape and for the window's close request. The base version is not called, so
// the dialog stays open unless the model's closeBox() leads to its end.
void VendorPickerView::reject() {
    if (m_model.texts().closeBox) {
        command([this] { m_model.closeBox(); });
    }
    // Without a close box only Exit leaves.
}

// Reads both lists with their current rows and the enabled state of the move buttons from the
// model, so the view itself holds no rule about when a move is allowed.
void VendorPickerView::refresh() {
    platform::fillList(*m_available, m_model.availableLines(), m_model.availableCurrent());
    platform::fillList(*m_chosen, m_model.chosenLines(), m_model.chosenCurrent());
    m_use->setEnabled(m_model.useEnabled());
    m_dontUse->setEnabled(m_model.dontUseEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
}

// --- the vendor look-up -----------------------------------------------------------------

VendorLookupView::VendorLookupView(VendorLookup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kVendorLookupTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kVendorLookupHeading)));
    layout->addWidget(columnHeadings(this, kVendorLookupColumns));
    m_lines = platform::fixedList(this, "lstVendor_list", 82);
    layout->addWidget(m_lines, 1);
    QPushButton* select = platform::button(this, "cmdSelect", QStringLiteral("&Select"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"), "cancel");
    // As the default button, Select also answers Enter when the focus is on a widget that does not
    // use the key itself.
    select->setDefault(true);
    platform::addButtonRow(*layout, {select, cancel});
    platform::chainTabOrder({m_lines, select, cancel});

    // Moving the highlight only informs the model; no command is run for it. Row -1 can arrive
    // here when the list loses its current row.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.highlight(row);
        }
    });
    // Enter on the list and a double-click both choose the highlighted vendor.
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row is copied out of the item first, so the command does not depend on the item
        // staying alive. Inside it highlight() comes before select(), because select() takes no
        // row and needs the model to know which one was activated.
        const int row = m_lines->row(item);
        command([this, row] {
            m_model.highlight(row);
            m_model.select();
        });
    });
    connectCommand(select, [this] { m_model.select(); });
    connectCommand(cancel, [this] { m_model.cancel(); });
    refresh();
}

void VendorLookupView::reject() {
    command([this] { m_model.closeBox(); });
}

// Refilling changes the list's current row and so emits currentRowChanged. The flag has to cover
// the whole fill; otherwise passing rows would overwrite the highlight that the model asked for.
void VendorLookupView::refresh() {
    m_filling = true;
    platform::fillList(*m_lines, m_model.lines(), m_model.current());
    m_filling = false;
}

// --- the vendor SKU list ----------------------------------------------------------------

VendorSkuListView::VendorSkuListView(VendorSkuList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kVendorSkusTitle));
    auto* layout = new QVBoxLayout(this);
    vendor_genmenu(
        *this, *layout, [this] { command([this] { m_model.exit_form(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(columnHeadings(this, kVendorSkusColumns));
    m_lines = platform::fixedList(this, "lstVendor_skus", 104);
    layout->addWidget(m_lines, 1);
    QPushButton* edit = platform::button(this, "cmdEditList", QStringLiteral("Edit List"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Exit"), "exit");
    platform::addButtonRow(*layout, {edit, exit});
    platform::chainTabOrder({m_lines, edit, exit});
    // Only changes made by the user pass; those raised while refresh() refills the list are
    // dropped.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.highlight(row);
        }
    });
    connectCommand(edit, [this] { m_model.editList(); });
    connectCommand(exit, [this] { m_model.exit_form(); });
    refresh();
    m_lines->setFocus();
}

// Escape and the close box take the same way out as the Exit button and the menu entry.
void VendorSkuListView::reject() {
    command([this] { m_model.exit_form(); });
}

void VendorSkuListView::refresh() {
    m_filling = true;
    platform::fillList(*m_lines, m_model.lines(), m_model.current());
    m_filling = false;
}

// --- the export data dialog -------------------------------------------------------------

VendorExportDataView::VendorExportDataView(VendorExportData& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kVendorExportHeading)));
    auto* boxes = new QFormLayout;
    m_format = new QLineEdit(this);
    m_format->setObjectName("txtExp_format");
    // Caps what can be typed or pasted at 20 characters; the program box below gets no such limit
    // here.
    m_format->setMaxLength(20);
    m_format->setToolTip(qtText(kExportFormatTip));
    m_format->setStatusTip(qtText(kExportFormatTip));
    m_program = new QLineEdit(this);
    m_program->setObjectName("txtExport_prg");
    m_program->setToolTip(qtText(kExportProgramTip));
    m_program->setStatusTip(qtText(kExportProgramTip));
    boxes->addRow(qtText(kExportFormatCaption), m_format);
    boxes->addRow(qtText(kExportProgramCaption), m_program);
    layout->addLayout(boxes);
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {exit});
    platform::chainTabOrder({m_format, m_program, exit});
    platform::connectTyping(this, m_format, m_model, &VendorExportData::setExpFormat,
                            [this] { refresh(); });
    platform::connectTyping(this, m_program, m_model, &VendorExportData::setExportPrg,
                            [this] { refresh(); });
    // The program is kept in upper case: the box shows it so as it is typed.
    connect(m_program, &QLineEdit::textEdited, this, [this] { refresh(); });
    connectCommand(exit, [this] { m_model.exit(); });
    refresh();
}

void VendorExportDataView::reject() {
    command([this] { m_model.exit(); });
}

// Writing the boxes from here does not emit textEdited, which Qt sends for user edits only. That
// is why the typing handlers can call this function without starting an endless round.
void VendorExportDataView::refresh() {
    platform::showText(*m_format, m_model.exp_format());
    platform::showText(*m_program, m_model.export_prg());
}

// The first two model types share one view class, which works because both can be passed as the
// VendorPicker that its constructor takes. Their differences in text and close box come from the
// model.
void registerVendorPickerViews(platform::QtScreens& screens) {
    screens.addView<SelectVendors, VendorPickerView>();
    screens.addView<VendorSkuPicker, VendorPickerView>();
    screens.addView<VendorLookup, VendorLookupView>();
    screens.addView<VendorSkuList, VendorSkuListView>();
    screens.addView<VendorExportData, VendorExportDataView>();
}

}  // namespace quorvane::purchasing
