/*
 * Builds the form that edits one catalog's row and keeps it in step with its CatalogEdit model.
 * The constructor lays out the boxes, connectBoxes() ties them to the model's setters and
 * commands, and refresh() fills them from the model. Commands after which the model may want a
 * certain box go through focusCommand(), and the others go through command() alone. Number boxes
 * are refreshed by value and not by text, so a refresh while the user types does not disturb them.
 */
#include "marketing/ui/catalog_edit_views.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/menu_bars.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// A text box of `characters` characters at most, wide enough to show them.
QLineEdit* textBox(QWidget* parent, const char* name, int characters, bool upperCase) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    if (upperCase) {
        platform::keepUpperCase(*box);
    }
    // The box is made as wide as this many letters W, one of the widest letters, so ordinary text
    // fits easily. A field of 4 characters gets room for 6, while one of 80 is held to 40 and
    // scrolls.
    const int shown = characters > 40 ? 40 : characters + 2;
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(shown, QLatin1Char('W'))));
    return box;
}

// With no buddy given, the label stands alone, as the notes and the banner do. Otherwise a
// mnemonic in the caption moves the focus to the buddy.
QLabel* label(QWidget* parent, const char* name, QString caption, QWidget* buddy = nullptr) {
    auto* made = new QLabel(caption, parent);
    made->setObjectName(name);
    made->setBuddy(buddy);
    return made;
}

/// The number without its thousands commas and a point typed last.
std::optional<platform::Decimal> numberIn(std::string text) {
    // " 1,250. " becomes "1250" before it is parsed. A blank text, or a point alone, counts as
    // zero and not as a bad number.
    text = platform::alltrim(text);
    std::erase(text, ',');
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text.empty() ? std::optional<platform::Decimal>(platform::Decimal())
                        : platform::Decimal::parse(text);
}

/// Shows a number unless the box already holds that number as typed ("12.5" for 12.50, an
/// empty box for 0), so typing is not turned into the stored form under the cursor.
void showNumber(QLineEdit& box, const std::string& shown) {
    // The box is left alone only when both texts are numbers and the numbers are equal. With 1250
    // in the model, a typed "1,250" stays as it is, while a text that is no number is replaced by
    // the model's.
    const std::optional<platform::Decimal> held = numberIn(shown);
    const std::optional<platform::Decimal> inBox = numberIn(stdText(box.text()));
    if (held && inBox && *held == *inBox) {
        return;
    }
    showText(box, shown);
}

}  // namespace

CatalogEditView::CatalogEditView(CatalogEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kCatalogEditTitle));
    auto* layout = new QVBoxLayout(this);
    // The first callback runs the same cancel() as the Cancel button, so leaving by the menu and
    // by the button take one path.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.cancel(); }); },
        [this](const char* module) { m_model.help(module); });
    layout->addWidget(platform::headingLabel(this, qtText(kCatalogEditTitle)));

    // The character limits come from the model's widths, by column name, except for the two cost
    // boxes, which are fixed at 8. Upper case is kept for the title and the two codes only.
    m_title = textBox(this, "txtCattitle", m_model.width("cattitle"), true);
    m_reldate = core::dateBox(this, "txtReldate");
    m_mailed = textBox(this, "txtMailed", m_model.width("mailed"), false);
    m_catcode = textBox(this, "txtCatcode", m_model.width("catcode"), true);
    m_skeyCode = textBox(this, "txtSkey_code", m_model.width("skey_code"), true);
    m_overhead = textBox(this, "txtOverhead", m_model.width("overhead"), false);
    m_spacecost = textBox(this, "txtSpacecost", m_model.width("spacecost"), false);
    m_costInt = textBox(this, "txtCost_int", 8, false);
    m_costExt = textBox(this, "txtCost_ext", 8, false);
    m_active = new QCheckBox(QStringLiteral("Active?"), this);
    m_active->setObjectName("chkActive");
    m_circulation = platform::displayBox(this, "txtTotcirc");
    m_circulation->setAlignment(Qt::AlignRight);
    m_banner = label(this, "lblBanner", QString());
    QPalette palette = m_banner->palette();
    const BannerColour red = kCatalogEditBannerColour;
    // WindowText is the palette role in which a label draws its text, so this colours the words
    // and not the background.
    palette.setColor(QPalette::WindowText, QColor(red.red, red.green, red.blue));
    m_banner->setPalette(palette);
    QFont bold = m_banner->font();
    bold.setBold(true);
    m_banner->setFont(bold);

    auto* grid = new QGridLayout;
    int row = 0;
    // Places one caption and box on the current row and then moves to the next. It shares row with
    // the code around it, so a row placed by hand must advance row as well, or the next line lands
    // on top of it.
    const auto line = [&](const char* name, QString caption, QWidget* box, QLabel* note = nullptr) {
        grid->addWidget(label(this, name, std::move(caption), box), row, 0);
        grid->addWidget(box, row, 1, Qt::AlignLeft);
        if (note != nullptr) {
            grid->addWidget(note, row, 2);
        }
        ++row;
    };
    // The title is wider than the notes' column starts.
    grid->addWidget(label(this, "lblCattitle", QStringLiteral("Catalog Title:"), m_title), row, 0);
    // The box goes on the row of its label, as row is advanced only after its value is taken. It
    // spans columns 1 and 2.
    grid->addWidget(m_title, row++, 1, 1, 2);
    line("lblReldate", QStringLiteral("Mailing Date:"), m_reldate);
    line("lblMailed", qtText(m_model.mailedCaption()), m_mailed);
    line("lblCatcode", QStringLiteral("Catalog Code:"), m_catcode,
         label(this, "lblCatcodeNote",
               QStringLiteral("(Usually the first two characters of the source key)")));
    line("lblSkey_code", QStringLiteral("Source Key Code:"), m_skeyCode,
         label(this, "lblSkeyNote", QStringLiteral("(First four characters of the source key)")));
    line("lblOverhead", QStringLiteral("Overhead:"), m_overhead);
    line("lblSpacecost", QStringLiteral("Space Cost (per sq inch):"), m_spacecost);
    line("lblCost_int", QStringLiteral("Cost (Internal):"), m_costInt);
    line("lblCost_ext", QStringLiteral("Cost (External):"), m_costExt);
    grid->addWidget(m_active, row++, 1, Qt::AlignLeft);
    line("lblTotcirc", QStringLiteral("Total Circulation:"), m_circulation);
    grid->addWidget(m_banner, row++, 0, 1, 3);
    // The last column takes the spare width, which keeps the boxes close to their captions when
    // the window grows.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    m_newKey = platform::button(this, "cmdNewKey", QStringLiteral("Create New Source Key"),
                                qtText(kCatalogEditNewKeyTip));
    m_keyList = platform::button(this, "cmdKeyList", QStringLiteral("Source Key List"),
                                 qtText(kCatalogEditKeyListTip));
    m_shipRates = platform::button(this, "cmdShipRates", QStringLiteral("Add/Edit Shipping Rates"));
    auto* side = new QHBoxLayout;
    side->addWidget(m_newKey);
    side->addWidget(m_keyList);
    side->addWidget(m_shipRates);
    side->addStretch();
    layout->addLayout(side);

    m_save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kCatalogEditSaveTip);
    m_cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                    kCatalogEditCancelTip);
    platform::addButtonRow(*layout, {m_save, m_cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_title, m_reldate, m_mailed, m_catcode, m_skeyCode, m_overhead,
                             m_spacecost, m_costInt, m_costExt, m_active, m_newKey, m_keyList,
                             m_shipRates, m_save, m_cancel});

    // connectBoxes() and refresh() use the widget pointers directly, so both must come after all
    // the boxes and buttons have been made.
    connectBoxes();
    refresh();
    m_title->setFocus();
}

// Used where the model may send the user back to a box after the command, as when saving. Commands
// that do not need this call command() directly.
void CatalogEditView::focusCommand(const std::function<void()>& run) {
    command(run);
    // Once the model is closed there is no form left to steer, so its focus wish is not read.
    if (m_model.closed()) {
        return;
    }
    // A value other than these two leaves the focus where the command left it.
    if (m_model.focus() == CatalogEditFocus::Title) {
        m_title->setFocus();
    } else if (m_model.focus() == CatalogEditFocus::SkeyCode) {
        m_skeyCode->setFocus();
    }
}

void CatalogEditView::connectBoxes() {
    // Each setter is a member function of CatalogEdit that takes the typed text and returns a
    // bool. The lambda hands it to connectTyping together with refresh() as the callback, so the
    // eight text boxes are wired alike.
    const auto typing = [this](QLineEdit* box, bool (CatalogEdit::*set)(std::string_view)) {
        platform::connectTyping(this, box, m_model, set, [this] { refresh(); });
    };
    typing(m_title, &CatalogEdit::setTitle);
    typing(m_mailed, &CatalogEdit::setMailed);
    typing(m_catcode, &CatalogEdit::setCatalogCode);
    typing(m_skeyCode, &CatalogEdit::setSkeyCode);
    typing(m_overhead, &CatalogEdit::setOverhead);
    typing(m_spacecost, &CatalogEdit::setSpaceCost);
    typing(m_costInt, &CatalogEdit::setCostInternal);
    typing(m_costExt, &CatalogEdit::setCostExternal);
    // The date is passed on when editing ends, by Enter or by leaving the box, because a date
    // typed halfway is not yet a date. The result is not needed: refresh() shows whatever date the
    // model now holds.
    connect(m_reldate, &QLineEdit::editingFinished, this, [this] {
        (void)m_model.setMailingDate(stdText(m_reldate->text()));
        refresh();
    });
    // toggled also fires when code changes the box, which is why refresh() blocks its signals.
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_model.setActive(on); });

    // The leave tests show messages; the guard keeps the focus change they cause from
    // running them a second time.
    const auto leaving = [this](QLineEdit* box, const std::function<void()>& leave) {
        // The function is captured by copy, since the reference given to leaving() does not
        // outlast that call while the connection does.
        connect(box, &QLineEdit::editingFinished, this, [this, leave] {
            // One flag serves both boxes. If the test of one box moves the focus out of the other,
            // the second test is skipped too.
            if (m_leaving) {
                return;
            }
            m_leaving = true;
            focusCommand(leave);
            m_leaving = false;
        });
    };
    leaving(m_mailed, [this] { m_model.leaveMailed(); });
    leaving(m_skeyCode, [this] { (void)m_model.leaveSkeyCode(); });

    // Creating a key and saving can end with the focus put on the title or the source key code, so
    // both use focusCommand().
    connect(m_newKey, &QPushButton::clicked, this,
            [this] { focusCommand([this] { m_model.createNewSourceKey(); }); });
    connect(m_keyList, &QPushButton::clicked, this,
            [this] { command([this] { m_model.sourceKeyList(); }); });
    connect(m_shipRates, &QPushButton::clicked, this,
            [this] { command([this] { m_model.shippingRates(); }); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { focusCommand([this] { (void)m_model.save(); }); });
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancel(); }); });
}

// Every value is read from the model again, so this may be called at any time after the boxes
// exist, and repeated calls show the same thing.
void CatalogEditView::refresh() {
    showText(*m_title, m_model.text("cattitle"));
    core::showDate(m_reldate, m_model.row().get("reldate").date());
    showNumber(*m_mailed, m_model.text("mailed"));
    showText(*m_catcode, m_model.text("catcode"));
    showText(*m_skeyCode, m_model.text("skey_code"));
    showNumber(*m_overhead, m_model.text("overhead"));
    showNumber(*m_spacecost, m_model.text("spacecost"));
    showNumber(*m_costInt, m_model.text("cost_int"));
    showNumber(*m_costExt, m_model.text("cost_ext"));
    {
        // A value that is not logical shows as unchecked. Without the blocker, showing it could
        // call setActive(false) and change the row merely by displaying it.
        const QSignalBlocker block(m_active);
        const platform::Value& active = m_model.row().get("active");
        m_active->setChecked(active.isLogical() && active.logical());
    }
    showText(*m_circulation, m_model.totalCirculationText());
    m_banner->setText(qtText(m_model.banner()));
    // The two buttons follow the model at each refresh, so a command that changes what is allowed
    // shows here as soon as the form is refreshed.
    m_keyList->setEnabled(m_model.sourceKeyListEnabled());
    m_shipRates->setEnabled(m_model.shippingRatesEnabled());
}

}  // namespace quorvane::marketing
