/*
 * Builds the windows for the cross-sell offer and its maintenance, the daily specials, the
 * promotion message, the item pick lists and two notices, and registers each for its model at the
 * end. A view holds a reference to its model: widget signals go into setters or, through
 * `command`, into model actions, and `refresh` writes the model's state back into the widgets. The
 * two offer windows share a template base whose add methods create the widgets that its row
 * display uses, so they must all have run before the first refresh. Where a refresh writes into
 * editable text, signals are blocked so that the model's own text does not return as a user's
 * edit.
 */
#include "order_dialogs/ui/offer_views.h"

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "order_dialogs/cross_sell.h"
#include "order_dialogs/cross_sell_maintenance.h"
#include "order_dialogs/daily_specials.h"
#include "order_dialogs/item_lookups.h"
#include "order_entry/order_lines.h"
#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::stdText;

namespace {

// Formats the prices and totals of both offer windows. The picture has five places before the
// point and two after it, and the blanks around a shorter number are trimmed off.
QString money(platform::Decimal value) {
    return qtText(platform::alltrim(order_entry::pictureNumber(value, "99,999.99")));
}

// Writes only when the text differs, because setPlainText moves the cursor to the start and clears
// the undo history. If the user types "a", textChanged has already passed "a" to the model, so the
// next refresh finds both equal and leaves the cursor in place. The blocker keeps a real rewrite
// from firing textChanged and going back into the model as an edit.
void setPlain(QPlainTextEdit& box, const std::string& text) {
    if (box.toPlainText() != qtText(text)) {
        const QSignalBlocker block(&box);
        box.setPlainText(qtText(text));
    }
}

QPlainTextEdit* textBox(QWidget* parent, const char* name, bool readOnly) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QLabel(caption, parent);
    made->setObjectName(name);
    return made;
}

/// The "Separate each" / "keyword by a single" / "space." hint.
QLabel* keywordHint(QWidget* parent) {
    return label(parent, "lblKeywordHint", "Separate each\nkeyword by a single\nspace.");
}

/// The parts that the cross-sell offer and the daily specials share: the column headings,
/// the list of rows, the boxes of the highlighted row, "All Yes", "All No", "Total:", "Add
/// Item(s) to Order" and "Exit", each wired to the model's command of the same name.
template <typename Model>
class OfferView : public platform::FormView {
protected:
    // Creates no widgets. The derived constructor makes the layout and then calls addList,
    // addRowBoxes and addTotalsAndButtons; leaving out the first or the last would leave showRows
    // with a null list or total box.
    OfferView(Model& model, QWidget* parent) : FormView(model, parent), m_model(model) {}

    /// The column headings above the list, then the list.
    void addList(QVBoxLayout& layout, const std::vector<const char*>& heads, const char* name,
                 int width) {
        auto* row = new QHBoxLayout;
        for (const char* head : heads) {
            // The headings share one object name, so a search by that name cannot tell them apart.
            // The boxes of the highlighted row carry names of their own.
            row->addWidget(label(this, "lblHead", head));
        }
        layout.addLayout(row);
        m_list = platform::fixedList(this, name, width);
        m_list->setStatusTip(qtText(kSelectStatusText));
        layout.addWidget(m_list);
        // Qt passes -1 when no row is current, and that value goes to the model as it is. The
        // refresh that follows brings the row's boxes into line with the new row at once.
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int current) {
            m_model.setCurrent(current);
            refresh();
        });
        // Activation is a double click or Enter, depending on the platform. `choose` takes no row
        // number, so it depends on the handler above having told the model which row is current.
        connect(m_list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem*) { command([this] { m_model.choose(); }); });
    }

    /// The read-only boxes of the highlighted row: object name and caption of each.
    void addRowBoxes(QVBoxLayout& layout,
                     const std::vector<std::pair<const char*, const char*>>& boxes) {
        auto* fields = new QGridLayout;
        int column = 0;
        for (auto [name, caption] : boxes) {
            fields->addWidget(label(this, "lblField", caption), 0, column);
            QLineEdit* box = platform::displayBox(this, name);
            // The order of the pairs is the order of the boxes, and showRows puts value i into box
            // i. The list of values built in each refresh must therefore follow the same order: in
            // both windows the fourth pair is "Qty", and so is the fourth value.
            m_boxes.push_back(box);
            fields->addWidget(box, 1, column++);
        }
        layout.addLayout(fields);
    }

    /// "All Yes", "All No" and "Total:" (the box `totalName`), then the two buttons below.
    void addTotalsAndButtons(QVBoxLayout& layout, const char* totalName) {
        auto* totals = new QHBoxLayout;
        // The letter after & is the Alt shortcut. Y, N, A and X are taken here and the cross-sell
        // window adds S and L, so a further button needs another letter to keep its shortcut
        // unambiguous.
        m_allYes = platform::button(this, "cmdAllYes", "All &Yes");
        m_allNo = platform::button(this, "cmdAllNo", "All &No");
        totals->addWidget(m_allYes);
        totals->addWidget(m_allNo);
        totals->addStretch();
        totals->addWidget(label(this, "lblTotal", "Total:"));
        m_total = platform::displayBox(this, totalName);
        totals->addWidget(m_total);
        layout.addLayout(totals);

        auto* buttons = new QHBoxLayout;
        m_add = platform::button(this, "cmdAddItems", "&Add Item(s) to Order");
        m_exit = platform::button(this, "cmdExit", "E&xit");
        buttons->addStretch();
        buttons->addWidget(m_add);
        buttons->addWidget(m_exit);
        layout.addLayout(buttons);
        connect(m_allYes, &QPushButton::clicked, this,
                [this] { command([this] { m_model.allYes(); }); });
        connect(m_allNo, &QPushButton::clicked, this,
                [this] { command([this] { m_model.allNo(); }); });
        connect(m_add, &QPushButton::clicked, this,
                [this] { command([this] { m_model.addItems(); }); });
        connect(m_exit, &QPushButton::clicked, this,
                [this] { command([this] { m_model.exit(); }); });
    }

    /// The list, the highlighted row's boxes (empty for none) and the total.
    void showRows(const std::vector<std::string>& shown) {
        platform::fillList(*m_list, m_model.listLines(), m_model.current());
        // Boxes without a value are blanked, so an empty vector clears them all and the former
        // row's figures do not stay on the screen.
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            platform::showText(*m_boxes[i], i < shown.size() ? shown[i] : std::string());
        }
        m_total->setText(money(m_model.total()));
    }

    /// Escape leaves as "Exit" does: the window has no close box.
    void reject() override {
        // Goes through the same model action as the button, so leaving by key and leaving by mouse
        // follow one path.
        command([this] { m_model.exit(); });
    }

    // Held by reference and not owned. The button handlers and refresh all reach through it, so
    // the model must outlive the view.
    Model& m_model;
    QListWidget* m_list = nullptr;
    std::vector<QLineEdit*> m_boxes;
    QLineEdit* m_total = nullptr;
    QPushButton* m_allYes = nullptr;
    QPushButton* m_allNo = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_exit = nullptr;
};

// --- crosssll ----------------------------------------------------------------------------

class CrossSellView : public OfferView<CrossSellOffer> {
public:
    CrossSellView(CrossSellOffer& model, QWidget* parent) : OfferView(model, parent) {
        setWindowTitle("Cross Sell Items");
        platform::frameWithoutCloseBox(*this);
        setProperty("helpTopic", 23);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, "Cross Sell Items"));
        // Seven columns in the daily specials, six here: this offer has no discount column. The
        // headings, the row boxes and the values in refresh have to change together when a column
        // is added or removed.
        addList(*layout, {"Select?", "Item", "Description", "Qty", "Price", "Item Total"},
                "lstCsitems", 84);
        addRowBoxes(*layout, {{"txtSelstat", "Select?"},
                              {"txtCsitem", "Item"},
                              {"txtCsdesc", "Description"},
                              {"txtCsqty", "Qty"},
                              {"txtCsprice", "Price"},
                              {"txtCstotal", "Item Total"}});
        auto* middle = new QHBoxLayout;
        auto* comments = new QVBoxLayout;
        comments->addWidget(label(this, "lblComments", "Comments"));
        m_comments = textBox(this, "edtCsmemo", false);
        comments->addWidget(m_comments);
        middle->addLayout(comments, 2);
        auto* search = new QGridLayout;
        search->addWidget(label(this, "lblKeyword", "Keyword Search"), 0, 0, 1, 2);
        m_keyword = new QLineEdit(this);
        m_keyword->setObjectName("txtCskeyword");
        m_keyword->setStatusTip(qtText(kKeywordStatusText));
        search->addWidget(m_keyword, 1, 0, 1, 2);
        search->addWidget(keywordHint(this), 2, 0, 1, 2);
        m_search = platform::button(this, "cmdSearch", "&Search");
        m_clear = platform::button(this, "cmdClear", "C&lear");
        search->addWidget(m_search, 3, 0);
        search->addWidget(m_clear, 3, 1);
        middle->addLayout(search, 1);
        layout->addLayout(middle);

        addTotalsAndButtons(*layout, "txtCsTotalAll");

        // Passes on only what the user types, because refresh fills this box through setPlain with
        // signals blocked. Without that, moving to another row would send its stored text back
        // through setComment as if it had been edited.
        connect(m_comments, &QPlainTextEdit::textChanged, this,
                [this] { m_model.setComment(stdText(m_comments->toPlainText())); });
        // textEdited fires for the user's typing but not for text set by code, so showing the
        // model's keyword does not loop back into setKeyword.
        connect(m_keyword, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_model.setKeyword(stdText(text)); });
        // The box is rewritten from the model after the field is left, so it shows the keyword the
        // model now holds, even where that differs from what was typed.
        connect(m_keyword, &QLineEdit::editingFinished, this, [this] {
            m_model.leaveKeyword();
            platform::showText(*m_keyword, m_model.keyword());
        });
        connect(m_search, &QPushButton::clicked, this,
                [this] { command([this] { m_model.search(); }); });
        connect(m_clear, &QPushButton::clicked, this,
                [this] { command([this] { m_model.clearKeyword(); }); });
        if (m_model.startsInKeyword()) {
            m_keyword->setFocus();
        } else {
            m_list->setFocus();
        }
    }

    void refresh() override {
        // A negative current means that no row is highlighted. It is tested before the cast, since
        // -1 as size_t would become a huge index. The pointer refers into the model's rows and is
        // used only within this call.
        const int current = m_model.current();
        const CrossSellRow* row =
            current >= 0 ? &m_model.rows()[static_cast<size_t>(current)] : nullptr;
        // Same order as the pairs given to addRowBoxes: status, item, description, quantity,
        // price, total.
        showRows(row == nullptr ? std::vector<std::string>{}
                                : std::vector<std::string>{row->selstat, row->csCsitem, row->desc,
                                                           std::to_string(row->qty),
                                                           stdText(money(row->price)),
                                                           stdText(money(row->total))});
        // With no row highlighted the comments box is emptied as well, so text of an earlier row
        // cannot be taken for that of the current one.
        setPlain(*m_comments, row == nullptr ? std::string() : row->memo);
        platform::showText(*m_keyword, m_model.keyword());
        const bool editable = m_model.editable();
        // "Exit" is left out of this list on purpose of use: when nothing may be edited, the
        // window can still be left by its button.
        for (QWidget* widget : std::vector<QWidget*>{m_list, m_comments, m_keyword, m_search,
                                                     m_clear, m_allYes, m_allNo, m_add}) {
            widget->setEnabled(editable);
        }
        // Comes after the enabling above, because Qt does not give the focus to a disabled widget.
        if (m_model.keywordFocus()) {
            m_keyword->setFocus();
        }
    }

private:
    QPlainTextEdit* m_comments = nullptr;
    QLineEdit* m_keyword = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_clear = nullptr;
};

// --- csitemae ----------------------------------------------------------------------------

class CrossSellMaintenanceView : public platform::FormView {
public:
    // Lays out the window from top to bottom and then connects the signals, so no handler can run
    // against a widget that does not exist yet. It copies no data from the model; the fields stay
    // blank until refresh runs.
    CrossSellMaintenanceView(CrossSellMaintenance& model, QWidget* parent)
        : FormView(model, parent), m_model(model) {
        setWindowTitle("Add/Edit Cross Sell Items");
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, "Add/Edit Cross Sell Items"));
        auto* item = new QGridLayout;
        item->addWidget(label(this, "lblItem", "Item"), 0, 0);
        m_item = new QLineEdit(this);
        m_item->setObjectName("txtItemfield");
        item->addWidget(m_item, 0, 1);
        m_selectItem = platform::button(this, "cmdSelectItem", "Select &Item");
        item->addWidget(m_selectItem, 0, 2);
        item->addWidget(label(this, "lblDescription", "Description"), 1, 0);
        m_desc = platform::displayBox(this, "txtItemdesc");
        item->addWidget(m_desc, 1, 1, 1, 2);
        layout->addLayout(item);
        m_flag = new QCheckBox("Turn on Cross Sell Items screen", this);
        m_flag->setObjectName("chkCrosssell");
        layout->addWidget(m_flag);
        m_list = platform::fixedList(this, "lstCslist", 45);
        m_list->setStatusTip("List of cross sell items.");
        layout->addWidget(m_list);
        auto* row = new QGridLayout;
        row->addWidget(label(this, "lblCsItem", "Item"), 0, 0);
        m_rowItem = platform::displayBox(this, "txtCsCsitem");
        row->addWidget(m_rowItem, 0, 1);
        row->addWidget(label(this, "lblCsDesc", "Description"), 1, 0);
        m_rowDesc = platform::displayBox(this, "txtCsDesc");
        row->addWidget(m_rowDesc, 1, 1);
        layout->addLayout(row);
        auto* edits = new QHBoxLayout;
        m_selectCs = platform::button(this, "cmdSelectCsItem", "Select &Cross Sell Item");
        m_deleteCs = platform::button(this, "cmdDeleteCsItem", "&Delete Cross Sell Item",
                                      "Delete highlighted cross sell item");
        edits->addWidget(m_selectCs);
        edits->addWidget(m_deleteCs);
        layout->addLayout(edits);
        layout->addWidget(label(this, "lblComments", "Comments"));
        m_memo = textBox(this, "edtCsmemo", false);
        m_memo->setStatusTip("Comments for Cross Sell Items.");
        layout->addWidget(m_memo);
        layout->addWidget(label(this, "lblKeywords", "Keyword(s)"));
        auto* keywords = new QHBoxLayout;
        m_keywords = textBox(this, "edtCskeyword", false);
        m_keywords->setStatusTip("Keywords for selected item (separate by single spaces).");
        keywords->addWidget(m_keywords);
        keywords->addWidget(keywordHint(this));
        layout->addLayout(keywords);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        m_save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                      std::string_view("Save changes and close screen"));
        m_cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                        std::string_view("Close screen"));
        buttons->addWidget(m_save);
        buttons->addWidget(m_cancel);
        layout->addLayout(buttons);

        // QLineEdit has no signal for gaining the focus and none that tells why the focus left.
        // The filter sees both events together with their reason.
        m_item->installEventFilter(this);
        connect(m_item, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_model.setItemField(stdText(text)); });
        // Enter acts like Tab. focusNextChild moves the focus with the Tab reason, so eventFilter
        // counts it as an exit by the user and leaveItemField runs; moving the focus with a plain
        // setFocus would skip that step.
        connect(m_item, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        connect(m_selectItem, &QPushButton::clicked, this,
                [this] { command([this] { m_model.selectItem(); }); });
        connect(m_flag, &QCheckBox::toggled, this, [this](bool on) { m_model.setCrossSell(on); });
        // Moving through the list sets the row in the model and then refreshes, so the item and
        // description boxes below follow the highlight.
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int current) {
            m_model.setCurrent(current);
            refresh();
        });
        // As with the other text boxes, refresh writes here with signals blocked, so these two
        // handlers carry the user's typing alone.
        connect(m_memo, &QPlainTextEdit::textChanged, this,
                [this] { m_model.setMemo(stdText(m_memo->toPlainText())); });
        connect(m_keywords, &QPlainTextEdit::textChanged, this,
                [this] { m_model.setKeywords(stdText(m_keywords->toPlainText())); });
        connect(m_selectCs, &QPushButton::clicked, this,
                [this] { command([this] { m_model.selectCrossSellItem(); }); });
        connect(m_deleteCs, &QPushButton::clicked, this,
                [this] { command([this] { m_model.deleteCrossSellItem(); }); });
        connect(m_save, &QPushButton::clicked, this,
                [this] { command([this] { m_model.save(); }); });
        connect(m_cancel, &QPushButton::clicked, this,
                [this] { command([this] { m_model.cancel(); }); });
    }

    void refresh() override {
        platform::showText(*m_item, m_model.itemField());
        platform::showText(*m_desc, m_model.itemDesc());
        {
            // `toggled` also fires when code changes the box. The blocker keeps the model's own
            // value from returning through setCrossSell during a refresh.
            const QSignalBlocker block(m_flag);
            m_flag->setChecked(m_model.crossSell());
        }
        std::vector<std::string> lines;
        for (const CrossSellListRow& row : m_model.rows()) {
            lines.push_back(row.descline);
        }
        platform::fillList(*m_list, lines, m_model.current());
        // The list above and the two boxes below use the same current row; below zero there is
        // none and both boxes are blank.
        const int current = m_model.current();
        const CrossSellListRow* row =
            current >= 0 ? &m_model.rows()[static_cast<size_t>(current)] : nullptr;
        platform::showText(*m_rowItem, row == nullptr ? std::string() : row->csCsitem);
        platform::showText(*m_rowDesc, row == nullptr ? std::string() : row->desc);
        // Comments and keywords are taken from the model itself and not from the list row.
        // setPlain leaves equal text untouched, so a refresh does not move the cursor while the
        // user is writing.
        setPlain(*m_memo, m_model.memo());
        setPlain(*m_keywords, m_model.keywords());
        // The cursor moves where a command sent it, once.
        const CrossSellMaintenance::Focus focus = m_model.focus();
        // The model goes on reporting the same target until something changes it. If it says List,
        // the first refresh moves the cursor there and the second returns here, so the user can
        // tab away without being pulled back.
        if (focus == m_appliedFocus) {
            return;
        }
        // Remembered even when the target is None. That is what lets the same field be targeted
        // again: List, then None, then List moves the cursor twice, while List reported in two
        // refreshes running moves it once.
        m_appliedFocus = focus;
        switch (focus) {
            case CrossSellMaintenance::Focus::ItemField:
                m_item->setFocus();
                break;
            case CrossSellMaintenance::Focus::SelectItem:
                m_selectItem->setFocus();
                break;
            case CrossSellMaintenance::Focus::SelectCrossSellItem:
                m_selectCs->setFocus();
                break;
            case CrossSellMaintenance::Focus::List:
                m_list->setFocus();
                break;
            case CrossSellMaintenance::Focus::None:
                break;
        }
    }

    // Escape takes the same way out as the cancel button and never the one that saves.
    void reject() override {
        command([this] { m_model.cancel(); });
    }

protected:
    /// The item field's entry and exit by the user (Tab, a click, a shortcut): a question
    /// box taking the focus away, or giving it back, neither asks nor loads.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_item &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Other reasons, such as a window change or a popup, do not count. Nor does a setFocus
            // call in refresh, since it carries Qt's "other" reason: sending the cursor to the
            // item field from code does not run enterItemField.
            const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
            if (byUser && event->type() == QEvent::FocusIn) {
                command([this] { m_model.enterItemField(); });
            } else if (byUser) {
                command([this] { m_model.leaveItemField(); });
            }
        }
        // The event is passed on in every case, so the field still does its own focus handling.
        // The model's command has run by then, before the field itself sees the event.
        return FormView::eventFilter(watched, event);
    }

private:
    CrossSellMaintenance& m_model;
    // The last target that refresh acted on. It starts as None, so a model that asks for no
    // particular field leaves the initial focus alone.
    CrossSellMaintenance::Focus m_appliedFocus = CrossSellMaintenance::Focus::None;
    QLineEdit* m_item = nullptr;
    QPushButton* m_selectItem = nullptr;
    QLineEdit* m_desc = nullptr;
    QCheckBox* m_flag = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_rowItem = nullptr;
    QLineEdit* m_rowDesc = nullptr;
    QPushButton* m_selectCs = nullptr;
    QPushButton* m_deleteCs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPlainTextEdit* m_keywords = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

// --- dailyspc ----------------------------------------------------------------------------

class DailySpecialsView : public OfferView<DailySpecials> {
public:
    DailySpecialsView(DailySpecials& model, QWidget* parent) : OfferView(model, parent) {
        setWindowTitle("Daily Specials");
        platform::frameWithoutCloseBox(*this);
        setProperty("helpTopic", 22);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QMenuBar(this);
        bar->setObjectName("dsmenu");
        // The menu's exit runs the same model action as the "Exit" button and Escape. The two help
        // entries differ only in the word passed to the model.
        core::dsmenu(*bar, core::DsMenuActions{
                               .exit = [this] { command([this] { m_model.exit(); }); },
                               .manual = [this] { m_model.help("manual"); },
                               .about = [this] { m_model.help("about"); },
                           });
        layout->setMenuBar(bar);
        layout->addWidget(platform::headingLabel(this, "Daily Specials"));
        addList(*layout, {"Select?", "Item", "Description", "Qty", "Price", "Disc.%", "Item Total"},
                "lstDslist", 90);
        // Seven pairs, matched one for one by the seven values in refresh; "Disc.%" sits between
        // price and total in both.
        addRowBoxes(*layout, {{"txtSelstat", "Select?"},
                              {"txtDsitem", "Item"},
                              {"txtDsdesc", "Description"},
                              {"txtQuanto", "Qty"},
                              {"txtDsunlist", "Price"},
                              {"txtDsdisc", "Disc.%"},
                              {"txtItemtotal", "Item Total"}});
        layout->addWidget(label(this, "lblNotes", "Notes"));
        m_notes = textBox(this, "edtDsnotes", false);
        m_notes->setStatusTip(qtText(kDailySpecialsNotesStatusText));
        layout->addWidget(m_notes);
        addTotalsAndButtons(*layout, "txtDstotal");
        // The notes can be edited, and only typing arrives here, because refresh writes them
        // through setPlain.
        connect(m_notes, &QPlainTextEdit::textChanged, this,
                [this] { m_model.setNotes(stdText(m_notes->toPlainText())); });
    }

    void refresh() override {
        const int current = m_model.current();
        const DailySpecialRow* row =
            current >= 0 ? &m_model.rows()[static_cast<size_t>(current)] : nullptr;
        // Follows the order of the row boxes. The item is put in capitals for its box only; the
        // row in the model keeps its own spelling. The discount is a percentage and so does not go
        // through money.
        showRows(row == nullptr ? std::vector<std::string>{}
                                : std::vector<std::string>{row->selstat,
                                                           platform::upper(row->dsitem),
                                                           row->dsdesc,
                                                           std::to_string(row->quanto),
                                                           stdText(money(row->dsunlist)),
                                                           row->dsdisc.toString(1),
                                                           stdText(money(row->itemtotal))});
        // Read from the model and not from the row pointer, so the box is filled from the same
        // place whether or not a row is highlighted.
        setPlain(*m_notes, m_model.notes());
    }

private:
    QPlainTextEdit* m_notes = nullptr;
};

// --- promomsg ----------------------------------------------------------------------------

class PromotionView : public platform::FormView {
public:
    // Title and text are read once, here. The class has no refresh of its own, so it would not
    // show a message that changed while the window was open.
    PromotionView(PromotionMessage& model, QWidget* parent)
        : FormView(model, parent), m_model(model) {
        setWindowTitle(qtText(model.title()));
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        QPlainTextEdit* text = textBox(this, "edtPromomsg", true);
        text->setPlainText(qtText(model.text()));
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        QPushButton* proceed = platform::button(this, "cmdContinue", "&Continue");
        buttons->addWidget(proceed);
        layout->addLayout(buttons);
        connect(proceed, &QPushButton::clicked, this,
                [this] { command([this] { m_model.proceed(); }); });
    }

    // Escape counts as "Continue": the message can only be acknowledged, and both ways run the
    // same model action.
    void reject() override {
        command([this] { m_model.proceed(); });
    }

private:
    PromotionMessage& m_model;
};

// --- size_color_lookup, item_lookup ------------------------------------------------------

class ItemPickListView : public platform::FormView {
public:
    // Serves two forms with one class. Heading and column titles come from the model, while
    // refresh fixes what each column holds, so the titles must come in the order item,
    // description, on hand, reserved.
    ItemPickListView(ItemPickList& model, QWidget* parent)
        : FormView(model, parent), m_model(model) {
        setWindowTitle(QString());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(model.heading())));
        QStringList headings;
        for (const std::string& heading : model.columnHeadings()) {
            headings << qtText(heading);
        }
        m_grid = platform::gridWidget(this, "grdItems", headings);
        layout->addWidget(m_grid);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        QPushButton* select = platform::iconButton(this, "cmdSelect", QStyle::SP_DialogApplyButton,
                                                   std::string_view("Select"));
        QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                                   std::string_view("Cancel"));
        buttons->addWidget(select);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        // Fires on a change of column as well, in which case the same row is set again. With no
        // current cell Qt passes -1 as the row.
        connect(m_grid, &QTableWidget::currentCellChanged, this,
                [this](int row, int, int, int) { m_model.setCurrent(row); });
        // Sets the row once more before selecting, so the item taken is the one under the double
        // click and does not depend on the signal above having come first.
        connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
            m_model.setCurrent(row);
            command([this] { m_model.select(); });
        });
        connect(select, &QPushButton::clicked, this,
                [this] { command([this] { m_model.select(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { m_model.cancel(); }); });
    }

    void refresh() override {
        struct Column {
            bool editable;
            bool number;
        };
        // One entry for each column: none can be edited, and the last two, the quantities, are
        // marked as numbers.
        const std::vector<Column> columns = {
            {false, false}, {false, false}, {false, true}, {false, true}};
        // Filling a grid can change its current cell. Without the blocker those changes would
        // reach setCurrent and could replace the model's row before it is read for the highlight.
        const QSignalBlocker block(m_grid);
        platform::fillGrid(
            *m_grid, static_cast<int>(m_model.rows().size()), columns,
            [this](size_t row, size_t column) {
                const ItemPickRow& shown = m_model.rows()[row];
                // The return type is deduced, so each branch must give a std::string; that is why
                // the quantities are converted here. The default branch serves column 3, the last
                // of the four.
                switch (column) {
                    case 0:
                        return shown.item;
                    case 1:
                        return shown.descrip;
                    case 2:
                        return std::to_string(shown.onhand);
                    default:
                        return std::to_string(shown.reserved);
                }
            },
            m_model.current());
    }

private:
    ItemPickList& m_model;
    QTableWidget* m_grid = nullptr;
};

// --- nla_message, sku_message ------------------------------------------------------------

class NlaNoticeView : public platform::FormView {
public:
    // Reads the model once and builds only what is needed: without notes the window has just the
    // heading and the OK button. It does not override reject, so Escape is left to the base form.
    NlaNoticeView(NlaNotice& model, QWidget* parent) : FormView(model, parent), m_model(model) {
        setWindowTitle(QString());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(model.heading())));
        if (model.showsNotes()) {
            layout->addWidget(label(this, "lblNotes", "Back Order Notes"));
            QPlainTextEdit* notes = textBox(this, "edtBkodrcmts", true);
            notes->setPlainText(qtText(model.notes()));
            layout->addWidget(notes);
            auto* date = new QHBoxLayout;
            date->addWidget(label(this, "lblExpected", "Date Expected:"));
            QLineEdit* expected = platform::displayBox(this, "txtExpectdate");
            // An empty date leaves the box blank and is not formatted; the box itself stays in
            // place under the notes.
            expected->setText(
                qtText(model.expected().isEmpty() ? std::string() : model.expected().toMdy()));
            date->addWidget(expected);
            layout->addLayout(date);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        QPushButton* ok =
            platform::iconButton(this, "cmdOk", QStyle::SP_DialogOkButton, std::string_view("OK"));
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, [this] { command([this] { m_model.ok(); }); });
    }

private:
    NlaNotice& m_model;
};

// Shows a read-only text taken from the model at construction, with a single button that runs the
// model's exit. Like the notice above, it has no refresh of its own.
class SkuNoticeView : public platform::FormView {
public:
    SkuNoticeView(SkuNotice& model, QWidget* parent) : FormView(model, parent), m_model(model) {
        setWindowTitle(QString());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, "SKU Notes"));
        QPlainTextEdit* text = textBox(this, "edtWarning", true);
        text->setPlainText(qtText(model.warning()));
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                                 std::string_view("Exit"));
        buttons->addWidget(exit);
        layout->addLayout(buttons);
        connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    }

private:
    SkuNotice& m_model;
};

}  // namespace

// Ties each model type to the view that shows it. ItemPickList stands here twice because two forms
// share that model and view, so the form name has to tell them apart; the other types need no
// name. A new view in this group needs its own line here, as the classes are local to this file
// and cannot be named elsewhere.
void registerOfferViews(platform::QtScreens& screens) {
    screens.addView<CrossSellOffer, CrossSellView>();
    screens.addView<CrossSellMaintenance, CrossSellMaintenanceView>();
    screens.addView<DailySpecials, DailySpecialsView>();
    screens.addView<PromotionMessage, PromotionView>();
    screens.addView<ItemPickList, ItemPickListView>(ItemPickList::kSizeColorForm);
    screens.addView<ItemPickList, ItemPickListView>(ItemPickList::kSimilarItemsForm);
    screens.addView<NlaNotice, NlaNoticeView>();
    screens.addView<SkuNotice, SkuNoticeView>();
}

}  // namespace quorvane::order_dialogs
