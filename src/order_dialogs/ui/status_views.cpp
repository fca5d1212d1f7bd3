/*
 * Builds the windows for choosing orders by bucket and age, for paging through the chosen orders
 * one at a time, and for setting up a status report. Check boxes and day spinners write each
 * change straight to the model's setters, and buttons start the model's actions. refresh() carries
 * values the other way; in the setup and report views it raises m_refreshing meanwhile, so that
 * filling a widget is not taken for user input. The paging view draws everything from the model's
 * display(). Each constructor ends with refresh(), which needs all the widgets to exist by then.
 */
#include "order_dialogs/ui/status_views.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::order_dialogs {

using platform::qtText;

namespace {

// Red sits in the lowest byte, then green, then blue. For example 33023 is 255 + 128 * 256, which
// gives red 255, green 128 and blue 0. Qt's own QRgb keeps red and blue the other way round, so
// the number can't be handed to QColor directly.
QColor colorOf(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// Names count from 1 while the index counts from 0: index 0 gives "chkBucket1". The setup and
// report views both use it, so a bucket has the same box name in each.
QString bucketBoxName(size_t index) {
    return QStringLiteral("chkBucket%1").arg(index + 1);
}

// Without its own range a QSpinBox would stop at 99. A value outside the range is pulled to the
// nearest limit, so 12000 would show as 9999.
QSpinBox* daySpinner(QWidget* parent, const char* name) {
    auto* spinner = new QSpinBox(parent);
    spinner->setObjectName(QString::fromLatin1(name));
    // Neither limit goes below 0; 0 switches it off.
    spinner->setRange(0, 9999);
    return spinner;
}

/// "Ordered at least " [n] "Days ago" and the like.
QHBoxLayout* spinnerRow(QWidget* parent, const char* before, QSpinBox* spinner, const char* after) {
    // The row is created without a parent and belongs to the caller until it is added to a layout,
    // which both views do at once. The stretch at the end keeps the texts and the spinner together
    // on the left.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(before), parent));
    row->addWidget(spinner);
    row->addWidget(new QLabel(QString::fromLatin1(after), parent));
    row->addStretch();
    return row;
}

// Shows the text on a background of its own colour. A label doesn't paint its background unless
// auto fill is on, so the palette change alone would not be enough. The palette is copied, changed
// and set again because palette() gives read-only access.
void paintPanel(QLabel& label, const ColoredText& shown) {
    label.setText(qtText(shown.text));
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    platform::setBackground(palette, colorOf(shown.color));
    label.setPalette(palette);
}

// The minimum width keeps the column from collapsing while a panel has no text.
QLabel* panel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(140);
    return label;
}

}  // namespace

// --- the setup ------------------------------------------------------------------------------

OrderQuickReviewSetupView::OrderQuickReviewSetupView(OrderQuickReviewSetup& model, QWidget* parent)
    : FormView(model, parent), m_setup(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Order Quick Review")));
    auto* include = new QLabel(QStringLiteral(" Include all orders that are: "), this);
    include->setObjectName("lblInclude");
    layout->addWidget(include);
    // Box i stands for kBuckets[i], and refresh() relies on the same pairing. The bucket is copied
    // into the handler because the loop variable is gone by the time the user clicks.
    for (size_t i = 0; i < kBucketCount; ++i) {
        const Bucket bucket = kBuckets[i];
        auto* box = new QCheckBox(qtText(setupCaption(bucket)), this);
        box->setObjectName(bucketBoxName(i));
        // toggled is also emitted by setChecked(), so without the flag each refresh would call
        // setBucket() for every box that changes.
        connect(box, &QCheckBox::toggled, this, [this, bucket](bool on) {
            if (!m_refreshing) {
                m_setup.setBucket(bucket, on);
            }
        });
        m_boxes[i] = box;
        layout->addWidget(box);
    }
    m_daysaged = daySpinner(this, "spnDaysaged");
    m_daysinqueue = daySpinner(this, "spnDaysinqueue");
    layout->addLayout(spinnerRow(this, "Ordered at least ", m_daysaged, "Days ago"));
    layout->addLayout(spinnerRow(this, "In Queue at least ", m_daysinqueue, "Days"));
    // By default a spinner reports while digits are being typed: entering 12 over a selected value
    // calls the setter with 1 and then with 12. The model has to accept such passing values.
    connect(m_daysaged, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_refreshing) {
            m_setup.setDaysaged(days);
        }
    });
    connect(m_daysinqueue, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_refreshing) {
            m_setup.setDaysinqueue(days);
        }
    });
    QPushButton* exitButton =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    QPushButton* review =
        platform::button(this, QStringLiteral("cmdReview"), QStringLiteral("Review"));
    connect(review, &QPushButton::clicked, this, [this] { command([this] { m_setup.review(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_setup.exit(); }); });
    platform::addButtonRow(*layout, {exitButton, review});
    // Puts the model's starting values on the screen. The handlers are already connected by now,
    // and m_refreshing keeps them quiet.
    refresh();
}

// The flag must be down again on every way out: a return added between the two assignments would
// leave it up, and later changes by the user would be ignored.
void OrderQuickReviewSetupView::refresh() {
    m_refreshing = true;
    for (size_t i = 0; i < kBucketCount; ++i) {
        m_boxes[i]->setChecked(m_setup.takes(kBuckets[i]));
    }
    m_daysaged->setValue(static_cast<int>(m_setup.daysaged()));
    m_daysinqueue->setValue(static_cast<int>(m_setup.daysinqueue()));
    m_refreshing = false;
}

// --- the quick review -----------------------------------------------------------------------

OrderQuickReviewView::OrderQuickReviewView(OrderQuickReview& model, QWidget* parent)
    : FormView(model, parent), m_review(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Order Quick Review")));

    auto* top = new QHBoxLayout;
    auto* stored = new QFormLayout;
    // Each row gives a field name and its caption, in display order. The field name is also the
    // key that refresh() looks up, so it must match the name used in the display's fields. An
    // empty caption leaves the time as a second row under "Date/Time:". Keep the 21 in step with
    // the rows: with fewer rows the rest would hold null pointers, which can't be appended to the
    // "txt" prefix below.
    static constexpr std::array<std::pair<const char*, const char*>, 21> kLabels = {{
        {"ordernum", "Order #:"},
        {"odr_date", "Date/Time:"},
        {"timeofsale", ""},
        {"fxshipdate", "Ship Date:"},
        {"historical", "Historical:"},
        {"holduntil", "Hold date:"},
        {"holdreason", "Reason"},
        {"advert", "Source Code:"},
        {"sales_id", "Sales_id:"},
        {"odr_comm", "Packing Slip Comments:"},
        {"oth_odrnum", "Alternate Order #:"},
        {"psprtdate", "Batch Print Date:"},
        {"odrstatus", "Order Status Comments: "},
        {"released", "Released:"},
        {"custnum", "Bill To:"},
        {"shiptocust", "Ship To:"},
        {"phone", "Phone:"},
        {"tax", "Tax:"},
        {"shipping", "Shipping:"},
        {"odr_disc", "Odr_disc:"},
        {"odr_total", "Odr_total:"},
    }};
    for (const auto& [field, caption] : kLabels) {
        std::string name = std::string("txt") + field;
        QLineEdit* box = platform::displayBox(this, name.c_str());
        // Kept by field name so that refresh() can fill the boxes in a loop instead of through one
        // member for each.
        m_fields[field] = box;
        stored->addRow(QString::fromLatin1(caption), box);
    }
    top->addLayout(stored);

    // The right-hand column. Its labels are separate members because refresh() treats them
    // differently: some get only text, some a coloured background and one a coloured text.
    auto* derived = new QFormLayout;
    m_status = panel(this, "lblStatus");
    m_type = panel(this, "lblType");
    m_mop = panel(this, "lblMop");
    m_carrier = panel(this, "lblCarrier");
    m_hold = panel(this, "lblHoldStatus");
    m_shipping = panel(this, "lblShippingInfo");
    m_payment = panel(this, "lblPaymentInfo");
    m_misc = panel(this, "lblMisc");
    derived->addRow(QStringLiteral("Status:"), m_status);
    derived->addRow(QStringLiteral("Type:"), m_type);
    derived->addRow(QStringLiteral("Mop:"), m_mop);
    derived->addRow(QStringLiteral("Carrier:"), m_carrier);
    derived->addRow(QStringLiteral("Hold Status:"), m_hold);
    derived->addRow(QStringLiteral("Shipping info: "), m_shipping);
    derived->addRow(QStringLiteral("Payment Info:"), m_payment);
    derived->addRow(QStringLiteral("Misc:"), m_misc);
    m_billTo = panel(this, "lblBillTo");
    m_shipTo = panel(this, "lblShipTo");
    derived->addRow(QStringLiteral("Bill To:"), m_billTo);
    derived->addRow(QStringLiteral("Ship To:"), m_shipTo);
    m_record = panel(this, "lblRecord");
    derived->addRow(QStringLiteral("Record:"), m_record);
    top->addLayout(derived);
    layout->addLayout(top);

    // The column order here is repeated by the cells array in refresh(); change both together.
    m_lines = platform::gridWidget(
        this, "grdLines",
        {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Qty"),
         QStringLiteral("Item total"), QStringLiteral("Gift wrap Group")});
    layout->addWidget(m_lines);

    // The four paging buttons and View Order are members because refresh() changes their state.
    // The other buttons stay as they are and need no member.
    m_top = platform::iconButton(this, "cmdTop", QStyle::SP_MediaSkipBackward, "Top");
    m_previous =
        platform::iconButton(this, "cmdPrevious", QStyle::SP_MediaSeekBackward, "Previous");
    m_next = platform::iconButton(this, "cmdNext", QStyle::SP_MediaSeekForward, "Next");
    m_end = platform::iconButton(this, "cmdEnd", QStyle::SP_MediaSkipForward, "End");
    QPushButton* browse =
        platform::button(this, QStringLiteral("cmdBrowse"), QStringLiteral("Browse"));
    m_viewOrder =
        platform::button(this, QStringLiteral("cmdViewOrder"), QStringLiteral("View Order"));
    QPushButton* settings =
        platform::button(this, QStringLiteral("cmdSettings"), QStringLiteral("Settings"));
    QPushButton* exitButton =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    connect(m_top, &QPushButton::clicked, this, [this] { command([this] { m_review.top(); }); });
    connect(m_previous, &QPushButton::clicked, this,
            [this] { command([this] { m_review.previous(); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { command([this] { m_review.next(); }); });
    connect(m_end, &QPushButton::clicked, this, [this] { command([this] { m_review.end(); }); });
    connect(browse, &QPushButton::clicked, this,
            [this] { command([this] { m_review.browse(); }); });
    connect(m_viewOrder, &QPushButton::clicked, this,
            [this] { command([this] { m_review.viewOrder(); }); });
    // Not wrapped in command() here: chooseColor() first lets the user pick a colour and puts only
    // the model call inside a command.
    connect(settings, &QPushButton::clicked, this, [this] { chooseColor(); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_review.exit(); }); });
    platform::addButtonRow(
        *layout, {m_top, m_previous, m_next, m_end, browse, m_viewOrder, settings, exitButton});
    // Shows a colour the model already holds from the start, not only after a new choice.
    applyBackColor();
    refresh();
}

// The colour dialog opens on the present window colour and blocks until it is closed. Cancelling
// gives an invalid colour, and the model is still called, with kNoColorChosen, so it decides what
// that means. The window is then painted from the model's answer and not from the picked colour.
void OrderQuickReviewView::chooseColor() {
    const QColor start = palette().color(QPalette::Window);
    const QColor chosen = QColorDialog::getColor(start, this);
    const int number =
        chosen.isValid() ? rgb(chosen.red(), chosen.green(), chosen.blue()) : kNoColorChosen;
    command([this, number] { m_review.chooseColor(number); });
    applyBackColor();
}

// When the model has no colour the palette is left as it is, so this does not bring back the
// default look.
void OrderQuickReviewView::applyBackColor() {
    if (const std::optional<int> color = m_review.backColor()) {
        QPalette shown = palette();
        shown.setColor(QPalette::Window, colorOf(*color));
        setPalette(shown);
        setAutoFillBackground(true);
    }
}

// Redraws the whole window for the order the model now stands on, including which buttons can be
// used.
void OrderQuickReviewView::refresh() {
    const QuickReviewDisplay& d = m_review.display();
    for (const auto& [field, text] : d.fields) {
        // A field without a box is skipped, and a box whose field is not in the display keeps the
        // text it had.
        if (auto found = m_fields.find(field); found != m_fields.end()) {
            platform::showText(*found->second, text);
        }
    }
    // A carriage return in the address becomes a newline, so that "A\rB" is shown on two lines.
    // The ship-to text is treated the same way.
    m_billTo->setText(qtText(d.billTo).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    m_shipTo->setText(qtText(d.shipTo).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Record 3 of a total of 12 reads "3 of 12".
    m_record->setText(QStringLiteral("%1 of %2").arg(d.record).arg(m_review.total()));
    m_status->setText(qtText(d.status));
    m_type->setText(qtText(d.type.text));
    // The type's colour goes to the letters, whereas paintPanel() colours the background, which is
    // why this label is handled here.
    QPalette typePalette = m_type->palette();
    typePalette.setColor(QPalette::WindowText, colorOf(d.type.color));
    m_type->setPalette(typePalette);
    m_mop->setText(qtText(d.mop));
    m_carrier->setText(qtText(d.carrier));
    paintPanel(*m_hold, d.hold);
    paintPanel(*m_shipping, d.shipping);
    paintPanel(*m_misc, d.misc);
    m_payment->setText(qtText(d.payment));
    // Fits the table to this order's lines: rows left over from a longer order are removed, and an
    // order without lines empties the table.
    m_lines->setRowCount(static_cast<int>(d.lines.size()));
    for (size_t row = 0; row < d.lines.size(); ++row) {
        const QuickReviewLine& line = d.lines[row];
        const std::array<std::string, 5> cells = {line.item, line.desc, std::to_string(line.quanto),
                                                  line.itTotal, line.giftwrap};
        for (size_t column = 0; column < cells.size(); ++column) {
            // The table takes ownership of the new item and deletes the one that was in the cell,
            // so repeated refreshes do not pile up items.
            m_lines->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(qtText(cells[column])));
        }
    }
    // The model says which moves are possible from the present record; the view does no counting
    // of its own.
    m_top->setEnabled(m_review.topEnabled());
    m_previous->setEnabled(m_review.previousEnabled());
    m_next->setEnabled(m_review.nextEnabled());
    m_end->setEnabled(m_review.endEnabled());
    // Hidden when not offered, unlike the paging buttons, which stay visible but disabled.
    m_viewOrder->setVisible(m_review.viewOrderVisible());
}

// --- the report screen ----------------------------------------------------------------------

OrderStatusReportView::OrderStatusReportView(OrderStatusReport& model, QWidget* parent)
    : FormView(model, parent), m_report(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    // Leaving through the menu makes the same model call as the exit callback given to the report
    // buttons below. The help entry passes on the module name it receives.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_report.exit(); }); },
        [this](const char* module) { command([this, module] { m_report.help(module); }); });
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Order Status Report")));
    auto* include = new QLabel(QStringLiteral(" Include all orders that are: "), this);
    include->setObjectName("lblInclude");
    layout->addWidget(include);
    // Works as in the setup view, with the captions meant for the report.
    for (size_t i = 0; i < kBucketCount; ++i) {
        const Bucket bucket = kBuckets[i];
        auto* box = new QCheckBox(qtText(reportCaption(bucket)), this);
        box->setObjectName(bucketBoxName(i));
        connect(box, &QCheckBox::toggled, this, [this, bucket](bool on) {
            if (!m_refreshing) {
                m_report.setBucket(bucket, on);
            }
        });
        m_boxes[i] = box;
        layout->addWidget(box);
    }
    m_daysold = daySpinner(this, "spnDaysold");
    m_daysqueue = daySpinner(this, "spnDaysqueue");
    layout->addLayout(spinnerRow(this, "Ordered at least ", m_daysold, "Days ago"));
    layout->addLayout(spinnerRow(this, "In Queue at least ", m_daysqueue, "Days"));
    // The age and queue limits are two separate setters on the model, each called with whatever
    // its spinner shows.
    connect(m_daysold, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_refreshing) {
            m_report.setDaysold(days);
        }
    });
    connect(m_daysqueue, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_refreshing) {
            m_report.setDaysqueue(days);
        }
    });
    m_summonly = new QCheckBox(QStringLiteral("Summary Only"), this);
    m_summonly->setObjectName("chkSummonly");
    m_setsonly = new QCheckBox(QStringLiteral("Only include orders with SET Sku's"), this);
    m_setsonly->setObjectName("chkSetsonly");
    auto* archived = new QCheckBox(QStringLiteral("Include archived orders?"), this);
    archived->setObjectName("chkArchived");
    archived->setEnabled(false);
    m_export = new QCheckBox(QStringLiteral("Export Report to Excel?"), this);
    m_export->setObjectName("chkExporttoexcel");
    for (QCheckBox* box : {m_summonly, m_setsonly, archived, m_export}) {
        layout->addWidget(box);
    }
    // These options use toggled as well, so each handler needs the same check of m_refreshing as
    // the buckets.
    connect(m_summonly, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setSummonly(on);
        }
    });
    connect(m_setsonly, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setSetsonly(on);
        }
    });
    connect(m_export, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setExporttoexcel(on);
        }
    });
    // The callbacks are told apart by position alone: preview, print, exit. Swapping two of them
    // would still compile and give the buttons the wrong action.
    addReportButtons(
        *layout, [this] { m_report.preview(); }, [this] { m_report.print(); },
        [this] { m_report.exit(); });
    refresh();
}

// Covers every widget that has a handler above. An option added to the constructor needs a line
// here too, inside the flagged stretch, or it would not show the model's value.
void OrderStatusReportView::refresh() {
    m_refreshing = true;
    for (size_t i = 0; i < kBucketCount; ++i) {
        m_boxes[i]->setChecked(m_report.takes(kBuckets[i]));
    }
    m_daysold->setValue(static_cast<int>(m_report.daysold()));
    m_daysqueue->setValue(static_cast<int>(m_report.daysqueue()));
    m_summonly->setChecked(m_report.summonly());
    m_setsonly->setChecked(m_report.setsonly());
    m_export->setChecked(m_report.exporttoexcel());
    m_refreshing = false;
}

// Both browse models share the general table grid view, so they need no view class of their own
// here; the other three are paired with the views built above.
void registerStatusViews(platform::QtScreens& screens) {
    screens.addView<OrderQuickReviewSetup, OrderQuickReviewSetupView>();
    screens.addView<OrderQuickReview, OrderQuickReviewView>();
    screens.addView<OrderReviewBrowse, core::TableGridView>();
    screens.addView<OrderRecordBrowse, core::TableGridView>();
    screens.addView<OrderStatusReport, OrderStatusReportView>();
}

}  // namespace quorvane::order_dialogs
