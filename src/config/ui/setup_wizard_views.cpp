/*
 * Builds the welcome form of the setup wizard and the wizard itself, a form with seven tabs and a
 * foot of buttons. Each page method creates its widgets, keeps those needed later in members and
 * connects them to the model; all pages must exist before the first refresh(), which writes into
 * every one of them. Input goes to the model, and refresh() copies the model back into all pages,
 * shown or not. The m_filling flag marks that copying, for handlers whose signals can also arise
 * from it. Tabs count from 0 and wizard pages from 1, so the index is converted in both
 * directions.
 */
#include "config/ui/setup_wizard_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::qtText;
using platform::stdText;

namespace {

QLabel* label(const QString& caption, const char* name, QWidget* parent) {
    auto* made = new QLabel(caption, parent);
    made->setObjectName(name);
    return made;
}

// font() gives a copy, so the bold setting takes effect only when the changed font is set on the
// label again.
QLabel* heading(const QString& caption, const char* name, QWidget* parent) {
    QLabel* made = label(caption, name, parent);
    QFont font = made->font();
    font.setBold(true);
    made->setFont(font);
    return made;
}

QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent) {
    auto* made = new QCheckBox(caption, parent);
    made->setObjectName(name);
    return made;
}

QRadioButton* option(const QString& caption, const char* name, QWidget* parent) {
    auto* made = new QRadioButton(caption, parent);
    made->setObjectName(name);
    return made;
}

QLineEdit* edit(const char* name, int characters, QWidget* parent) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    // A count of 0 means no limit. It is used for the folder and form boxes, which are read-only
    // and take their text from the model, where a limit could cut a long path.
    if (characters > 0) {
        platform::limitCharacters(*made, characters);
    }
    return made;
}

QListWidget* fixedList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // The lines are laid out in columns of characters.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // With this hint Qt picks another fixed-width font when the named one is not installed. A
    // proportional font would let the columns of the lines run out of step.
    font.setStyleHint(QFont::Monospace);
    list->setFont(font);
    return list;
}

// Writes only when the text differs. QLineEdit::setText() moves the cursor to the end, so a redraw
// while somebody types in the middle of a company name would otherwise throw the cursor out of
// place.
void setText(QLineEdit* field, const std::string& text) {
    const QString shown = qtText(text);
    if (field->text() != shown) {
        field->setText(shown);
    }
}

// Replaces all lines and then restores the current one. The blocker keeps clear() from reporting a
// lost row to the handlers, which would overwrite the model's choice. A current of -1 leaves no
// line highlighted.
void fillList(QListWidget* list, const std::vector<WizardLine>& lines, int current) {
    const QSignalBlocker block(list);
    list->clear();
    for (const WizardLine& line : lines) {
        list->addItem(qtText(line.text));
    }
    list->setCurrentRow(current);
}

}  // namespace

// --- the welcome screen ---------------------------------------------------------------------

SetupWizardIntroView::SetupWizardIntroView(SetupWizardIntro& model, QWidget* parent)
    : FormView(model, parent) {
    setObjectName("setup_wizard_intro");
    setWindowTitle(model.showsTitle() ? QStringLiteral("Quorvane Setup Wizard") : QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* title = heading(qtText(kWizardIntroHeading), "lblHeading", this);
    // heading() has already made the label bold; working from its font keeps that and adds six
    // points, so a size of 10 becomes 16.
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* welcome = label(qtText(kWizardIntroWelcome), "lblWelcome", this);
    welcome->setWordWrap(true);
    layout->addWidget(welcome);
    QLabel* text = label(qtText(kWizardIntroText), "lblText", this);
    text->setWordWrap(true);
    layout->addWidget(text);
    setMinimumWidth(460);
    // The handler keeps a reference to the model, which must therefore live as long as this form.
    QPushButton* next =
        addCloseButton(*layout, QStringLiteral("Continue"), [&model] { model.continueButton(); });
    next->setObjectName("cmdContinue");
}

// --- the wizard -----------------------------------------------------------------------------

SetupWizardView::SetupWizardView(SetupWizard& model, QWidget* parent)
    : FormView(model, parent), m_wizard(model) {
    setObjectName("setup_wizard");
    setWindowTitle(QStringLiteral("Setup Wizard"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgfWizard");
    const auto& pages = SetupWizard::pages();
    // The order here must match SetupWizard::pages(), since captions are paired with pages by
    // position. The loop runs to the size of that table, so it must not have more entries than the
    // seven widgets made here. Adding a page means changing both.
    QWidget* made[] = {generalPage(),  cardPage(), printingPage(), salesTaxPage(),
                       shippingPage(), skuPage(),  usersPage()};
    for (size_t i = 0; i < pages.size(); ++i) {
        made[i]->setObjectName(QStringLiteral("page%1").arg(i + 1));
        m_pages->addTab(made[i], qtText(pages[i].caption));
    }
    layout->addWidget(m_pages);
    // Connected after the tabs are added, because adding the first one to an empty tab widget
    // already emits currentChanged. The flag does the same for the page change made in refresh().
    // Tab 0 is wizard page 1, hence the added one.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_filling) {
            command([this, index] { m_wizard.showPage(index + 1); });
        }
    });

    auto* foot = new QHBoxLayout;
    m_runSetup = checkBox(QStringLiteral("Run this setup next time you start Quorvane?"),
                          "chkRunSetup", this);
    // toggled is also emitted by setChecked(), so the flag has to hold back the change that
    // refresh() makes.
    connect(m_runSetup, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_wizard.setRunSetup(on);
        }
    });
    foot->addWidget(m_runSetup);
    foot->addStretch();
    m_prior = platform::button(this, "cmdPrior", QStringLiteral("&Prior"));
    m_next = platform::button(this, "cmdNext", QStringLiteral("&Next"));
    QPushButton* finish = platform::button(this, "cmdFinish", QStringLiteral("&Finish"));
    connect(m_prior, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.prior(); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { command([this] { m_wizard.next(); }); });
    connect(finish, &QPushButton::clicked, this, [this] {
        // The percentages reach the model on editingFinished, which needs Enter or a loss of
        // focus. The shortcut of the button can start Finish with the cursor still in a percentage
        // box, so the three values are fetched here before finish() runs.
        takePercentages();
        command([this] { (void)m_wizard.finish(); });
    });
    foot->addWidget(m_prior);
    foot->addWidget(m_next);
    foot->addWidget(finish);
    layout->addLayout(foot);
    resize(840, 540);
    // The first fill has to wait until this point, when all pages and foot buttons have been
    // created. Inside a constructor the call runs this class's own refresh().
    refresh();
}

// The model hears of the closing first, while the form is still open, and the base class handles
// the rest.
void SetupWizardView::reject() {
    // The close box ends the wizard without saving anything.
    m_wizard.closeBox();
    FormView::reject();
}

// F1 asks the model for help and is not passed on; other keys go to the base class. The flag sent
// along tells whether the cursor is in one of the percentage boxes.
void SetupWizardView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // m_percent[0] is null until shippingPage() has run. Page 5 is the shipping page, and the
        // percentage boxes are direct children of the group named grpPercent. That name is also
        // set in shippingPage(), so the two must be changed together, as must the page number if
        // the tabs are reordered.
        const bool percentage = m_percent[0] != nullptr && m_wizard.page() == 5 &&
                                focusWidget() != nullptr &&
                                focusWidget()->parentWidget() != nullptr &&
                                focusWidget()->parentWidget()->objectName() == "grpPercent";
        command([this, percentage] { m_wizard.help(percentage); });
        return;
    }
    FormView::keyPressEvent(event);
}

QWidget* SetupWizardView::generalPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Company Information:"), "lblCompanyInfo", page));
    layout->addWidget(
        label(QStringLiteral("This will be used for the return address on the packing slip and on "
                             "reports."),
              "lblCompanyNote", page));
    auto* form = new QFormLayout;
    // Makes one company box, limits it to the width the model gives for that field, and files it
    // in m_company under the field name. refresh() walks that map, so a box added through this
    // helper is refilled without further code. The handler keeps just the name's pointer, which is
    // sound for string literals because they last as long as the program.
    auto field = [this, page](const char* name, const char* objectName) {
        QLineEdit* made = edit(objectName, m_wizard.companyWidth(name), page);
        m_company[name] = made;
        // No m_filling test is needed: textEdited is not emitted when refresh() sets the text.
        connect(made, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            m_wizard.setCompanyField(name, stdText(text));
        });
        return made;
    };
    form->addRow(QStringLiteral("Company Name"), field("co_name", "txtCo_name"));
    form->addRow(QStringLiteral("Address"), field("co_addr", "txtCo_addr"));
    form->addRow(QStringLiteral("Address 2"), field("co_addr2", "txtCo_addr2"));
    auto* city = new QHBoxLayout;
    city->addWidget(field("co_city", "txtCo_city"));
    city->addWidget(field("co_state", "txtCo_state"));
    city->addWidget(field("co_zipcode", "txtCo_zipcode"));
    form->addRow(QStringLiteral("City, state, ZIP"), city);
    form->addRow(QStringLiteral("Phone:"), field("co_phone", "txtCo_phone"));
    form->addRow(QStringLiteral("Fax:"), field("co_fax", "txtCo_fax"));
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* SetupWizardView::cardPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_useccsoft = checkBox(QStringLiteral("  I am using credit card processing software (PC "
                                          "Charge, XCharge,  ICVerify)"),
                           "chkUseccsoft", page);
    // clicked comes from the user and not from setChecked(), so the check boxes on this page can
    // be redrawn without a m_filling test. Changing such a handler to toggled would make one
    // necessary.
    connect(m_useccsoft, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_wizard.setUseCardSoftware(on); }); });
    layout->addWidget(m_useccsoft);

    // Holds everything below the first check box, so that refresh() can grey it all with a single
    // setEnabled(). Widgets created with the page as parent are moved under this container when
    // their rows join its layout.
    m_cardControls = new QWidget(page);
    m_cardControls->setObjectName("cntCardControls");
    auto* controls = new QVBoxLayout(m_cardControls);
    controls->setContentsMargins(0, 0, 0, 0);
    auto* processorRow = new QHBoxLayout;
    processorRow->addWidget(
        label(QStringLiteral("Credit card processing software:"), "lblCcprocess", page));
    m_processor = new QComboBox(page);
    m_processor->setObjectName("cboCcprocess");
    for (const std::string& name : m_wizard.processors()) {
        m_processor->addItem(qtText(name));
    }
    // activated reports a choice by the user, not the setCurrentIndex() of a redraw. The name is
    // copied out of the box first, and the model is given this text rather than the index.
    connect(m_processor, &QComboBox::activated, this, [this](int index) {
        const std::string name = stdText(m_processor->itemText(index));
        command([this, name] { m_wizard.chooseProcessor(name); });
    });
    processorRow->addWidget(m_processor);
    processorRow->addStretch();
    controls->addLayout(processorRow);

    m_icverify = new QGroupBox(QStringLiteral("Icverify Settings"), page);
    m_icverify->setObjectName("grpIcverify");
    auto* icv = new QVBoxLayout(m_icverify);
    m_addrful = checkBox(QStringLiteral("Send Entire Address 1 line  for Verification?"),
                         "chkCc_addrful", m_icverify);
    m_add3 = checkBox(QStringLiteral("Add order no., blank field and tax amount to request file?"),
                      "chkAdd_3_flds", m_icverify);
    m_add3->setToolTip(QStringLiteral(
        "Add order no., blank field and tax amount to end of existing request file format"));
    connect(m_addrful, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_wizard.setSendWholeAddress(on); }); });
    connect(m_add3, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_wizard.setAddThreeFields(on); }); });
    icv->addWidget(m_addrful);
    icv->addWidget(m_add3);
    controls->addWidget(m_icverify);

    m_pcCharge = new QGroupBox(QStringLiteral("PC Charge Settings"), page);
    m_pcCharge->setObjectName("grpPcCharge");
    auto* pcc = new QFormLayout(m_pcCharge);
    m_merchant = edit("txtPcch_tid", 32, m_pcCharge);
    m_pcProcessor = edit("txtPcch_procs", 4, m_pcCharge);
    // editingFinished arrives on Enter and again when the field loses the focus, even if nothing
    // was typed. Comparing with the model passes on real changes only. The flag covers a loss of
    // focus caused by refresh() itself, for instance when it switches pages or hides this group.
    connect(m_merchant, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling && stdText(m_merchant->text()) != m_wizard.merchantId()) {
            m_wizard.setMerchantId(stdText(m_merchant->text()));
        }
    });
    connect(m_pcProcessor, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling && stdText(m_pcProcessor->text()) != m_wizard.pcChargeProcessor()) {
            m_wizard.setPcChargeProcessor(stdText(m_pcProcessor->text()));
        }
    });
    pcc->addRow(QStringLiteral("Merchant ID"), m_merchant);
    pcc->addRow(QStringLiteral("Processor"), m_pcProcessor);
    controls->addWidget(m_pcCharge);

    m_applyPoa =
        checkBox(QStringLiteral("Authorize released back-orders using customer account dollars?"),
                 "chkApply_poa", page);
    connect(m_applyPoa, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_wizard.setApplyPoa(on); }); });
    controls->addWidget(m_applyPoa);

    auto* holdRow = new QHBoxLayout;
    holdRow->addWidget(label(QStringLiteral("Place order on hold for "), "lblHold1", page));
    m_holdDays = new QSpinBox(page);
    m_holdDays->setObjectName("spnHoldccdecl");
    // The model's own upper limit is used, so the box cannot offer a number of days beyond it.
    // Zero is allowed and stands for no hold at all.
    m_holdDays->setRange(0, static_cast<int>(SetupWizard::kMaxHoldDays));
    m_holdDays->setGroupSeparatorShown(true);
    m_holdDays->setToolTip(QStringLiteral("A value of zero prevents any hold from occurring"));
    // Waiting for editingFinished keeps half-typed numbers from the model: 30 is sent once, not
    // first as 3 and then as 30.
    connect(m_holdDays, &QSpinBox::editingFinished, this, [this] {
        if (!m_filling && m_holdDays->value() != m_wizard.holdDays()) {
            m_wizard.setHoldDays(m_holdDays->value());
        }
    });
    holdRow->addWidget(m_holdDays);
    holdRow->addWidget(label(QStringLiteral("days if credit card is declined."), "lblHold2", page));
    holdRow->addStretch();
    controls->addLayout(holdRow);

    auto* dirRow = new QHBoxLayout;
    m_requestDir = edit("txtIcverdir", 0, page);
    m_requestDir->setReadOnly(true);
    QPushButton* select =
        platform::button(page, "cmdSelectDir", QStringLiteral("Select Request Directory"));
    connect(select, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.selectRequestFolder(); }); });
    dirRow->addWidget(m_requestDir);
    dirRow->addWidget(select);
    controls->addLayout(dirRow);
    layout->addWidget(m_cardControls);
    layout->addStretch();
    return page;
}

QWidget* SetupWizardView::printingPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Batch Printing Prefences:"), "lblPrinting", page));
    auto* slipType = new QGroupBox(QStringLiteral("When batch printing, print:"), page);
    slipType->setObjectName("grpPckslptype");
    auto* typeRow = new QHBoxLayout(slipType);
    // Radio buttons with the same parent exclude one another. Giving these two their own group box
    // keeps them apart from the three packing slip options further down.
    m_pick = option(QStringLiteral("Picking Tickets"), "optPick", slipType);
    m_pack = option(QStringLiteral("Packing Slips"), "optPack", slipType);
    connect(m_pick, &QRadioButton::clicked, this,
            [this] { command([this] { m_wizard.choosePickingTickets(true); }); });
    connect(m_pack, &QRadioButton::clicked, this,
            [this] { command([this] { m_wizard.choosePickingTickets(false); }); });
    typeRow->addWidget(m_pick);
    typeRow->addWidget(m_pack);
    layout->addWidget(slipType);

    m_barcodes = checkBox(QStringLiteral("Use bar codes (on selected packing slips, etc.)"),
                          "chkUsebcodes", page);
    connect(m_barcodes, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_wizard.setUseBarcodes(on); }); });
    layout->addWidget(m_barcodes);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(QStringLiteral("Max size of print batch:"), "lblPsbatchsiz", page));
    m_batchSize = new QSpinBox(page);
    m_batchSize->setObjectName("spnPsbatchsiz");
    m_batchSize->setRange(0, 99999);
    // valueChanged follows typing and arrows at once, but also the setValue() in refresh(), so the
    // flag is required. If the model holds a number above 99999, the box shows 99999 and the
    // model's own number is not overwritten by the redraw.
    connect(m_batchSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (!m_filling) {
            m_wizard.setPrintBatchSize(size);
        }
    });
    sizeRow->addWidget(m_batchSize);
    sizeRow->addStretch();
    layout->addLayout(sizeRow);

    auto* slip = new QGroupBox(QStringLiteral("Packing slip setup:"), page);
    slip->setObjectName("grpPackslip");
    auto* slipLayout = new QVBoxLayout(slip);
    m_plain = option(QStringLiteral("Standard Quorvane Plain Paper"), "optPlainPaper", slip);
    m_preprinted = option(QStringLiteral("Standard Quorvane Pre-printed"), "optPreprinted", slip);
    m_custom = option(QStringLiteral("Custom form"), "optCustom", slip);
    // Pairs each button with the value it stands for, so that one loop can connect and lay out all
    // three.
    const std::pair<QRadioButton*, PackingSlipChoice> choices[] = {
        {m_plain, PackingSlipChoice::PlainPaper},
        {m_preprinted, PackingSlipChoice::Preprinted},
        {m_custom, PackingSlipChoice::Custom}};
    for (const auto& [button, choice] : choices) {
        // choice = choice makes a plain copy for the handler, since C++17 does not allow a
        // structured binding to be captured by name. The copy also lets the handler outlast the
        // local table.
        connect(button, &QRadioButton::clicked, this, [this, choice = choice] {
            command([this, choice] { m_wizard.choosePackingSlip(choice); });
        });
        slipLayout->addWidget(button);
    }
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(label(QStringLiteral("Packing slip:"), "lblPackslipfm", slip));
    m_slip = edit("txtPackslipfm", 0, slip);
    m_slip->setReadOnly(true);
    formRow->addWidget(m_slip);
    m_selectForm = platform::button(slip, "cmdSelectForm", QStringLiteral("Select form:"));
    connect(m_selectForm, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.selectForm(); }); });
    formRow->addWidget(m_selectForm);
    slipLayout->addLayout(formRow);
    layout->addWidget(slip);
    layout->addStretch();
    return page;
}

QWidget* SetupWizardView::salesTaxPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Sales Tax setup:"), "lblSalesTax", page));
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(
        label(QStringLiteral("Are you required to charge any sales tax?"), "lblTaxQuestion", page));
    // These two have the page itself as parent and are its only radio buttons, so Yes and No
    // exclude each other without a group.
    m_taxYes = option(QStringLiteral("Yes"), "optTaxYes", page);
    m_taxNo = option(QStringLiteral("No"), "optTaxNo", page);
    connect(m_taxYes, &QRadioButton::clicked, this,
            [this] { command([this] { m_wizard.answerSalesTax(true); }); });
    connect(m_taxNo, &QRadioButton::clicked, this,
            [this] { command([this] { m_wizard.answerSalesTax(false); }); });
    answerRow->addWidget(m_taxYes);
    answerRow->addWidget(m_taxNo);
    answerRow->addStretch();
    layout->addLayout(answerRow);
    QLabel* note = label(
        QStringLiteral("Sales Tax in Quorvane will be charged based on the ship-to address of your "
                       "customers and you can setup which states are taxed."),
        "lblTaxNote", page);
    note->setWordWrap(true);
    layout->addWidget(note);

    // Captions, list and both buttons are children of this one widget, so refresh() shows or hides
    // the whole tax list with a single call.
    m_taxList = new QWidget(page);
    m_taxList->setObjectName("cntTaxList");
    auto* list = new QGridLayout(m_taxList);
    list->addWidget(label(QStringLiteral("State Code"), "lblStateCode", m_taxList), 0, 0);
    list->addWidget(label(QStringLiteral("Sales Tax %"), "lblTaxRate", m_taxList), 0, 1);
    m_taxLines = fixedList("lstSalesTax", m_taxList);
    list->addWidget(m_taxLines, 1, 0, 1, 2);
    connect(m_taxLines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_wizard.setSalesTaxCurrent(row);
        }
    });
    // The row is worked out before the command, because fillList() deletes the items whenever the
    // wizard is redrawn. The login list below follows the same pattern.
    connect(m_taxLines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_taxLines->row(item);
        command([this, row] { m_wizard.editSalesTax(row); });
    });
    auto* buttons = new QVBoxLayout;
    QPushButton* add = platform::button(m_taxList, "cmdTaxAdd", QStringLiteral("&Add"));
    QPushButton* del = platform::button(m_taxList, "cmdTaxDel", QStringLiteral("&Del"));
    connect(add, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.addSalesTax(); }); });
    connect(del, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.deleteSalesTax(); }); });
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    list->addLayout(buttons, 1, 2);
    layout->addWidget(m_taxList);
    return page;
}

QWidget* SetupWizardView::shippingPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QLabel* note = label(
        QStringLiteral("Add shipping rates by dollar range, and the amount charged for standard, "
                       "second day, and overnight shipping.  The percent check box tells the "
                       "system to calcuate the rate based on a percentage of total sales."),
        "lblShipNote", page);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The column position is cast to BandColumn both when a cell is read and when it is filled, so
    // the six headers must stay in the order of that enumeration.
    m_bands = new QTableWidget(0, 6, page);
    m_bands->setObjectName("grdBands");
    m_bands->setHorizontalHeaderLabels({QStringLiteral("Min$"), QStringLiteral("Max $"),
                                        QStringLiteral("Description"), QStringLiteral("Standard"),
                                        QStringLiteral("2nd day"), QStringLiteral("Overnight")});
    m_bands->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // itemChanged also follows changes made by the program, hence the test. Row, column and text
    // are copied out before the command, since a redraw may rewrite the item or delete it with its
    // row.
    connect(m_bands, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling) {
            return;
        }
        const auto row = static_cast<size_t>(item->row());
        const auto column = static_cast<BandColumn>(item->column());
        const std::string text = stdText(item->text());
        command([this, row, column, text] { (void)m_wizard.setBandCell(row, column, text); });
    });
    layout->addWidget(m_bands);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = platform::button(page, "cmdBandAdd", QStringLiteral("Add"));
    QPushButton* del = platform::button(page, "cmdBandDelete", QStringLiteral("Delete"));
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_wizard.addBand(); }); });
    connect(del, &QPushButton::clicked, this, [this] {
        const int row = m_bands->currentRow();
        // currentRow() is -1 when no cell is current. Cast to size_t that would become a huge row
        // number, so the press is ignored instead.
        if (row >= 0) {
            command([this, row] { m_wizard.deleteBand(static_cast<size_t>(row)); });
        }
    });
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* percent = new QGroupBox(
        QStringLiteral("Percentage charged for all orders over the highest maximum:"), page);
    percent->setObjectName("grpPercent");
    auto* row = new QHBoxLayout(percent);
    const char* captions[] = {"Standard:", "2nd Day:", "Overnight:"};
    const char* names[] = {"txtPctStandard", "txtPctSecondDay", "txtPctOvernight"};
    // Position 0 is standard, 1 second day and 2 overnight. takePercentages() and refresh() rely
    // on the same order, so captions, names and both of those places have to change together.
    for (int i = 0; i < 3; ++i) {
        row->addWidget(new QLabel(QString::fromLatin1(captions[i]), percent));
        m_percent[i] = new QLineEdit(percent);
        m_percent[i]->setObjectName(names[i]);
        // Up to seven whole digits and two decimals can be typed, such as 1234567.89, while 12.345
        // stops at the third decimal. An empty box is acceptable too, so leaving it still sends
        // editingFinished.
        m_percent[i]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,7}(\\.\\d{0,2})?")), m_percent[i]));
        m_percent[i]->setMaximumWidth(80);
        m_percent[i]->setAlignment(Qt::AlignRight);
        connect(m_percent[i], &QLineEdit::editingFinished, this, [this] { takePercentages(); });
        row->addWidget(m_percent[i]);
        row->addWidget(new QLabel(QStringLiteral("% of the order"), percent));
    }
    layout->addWidget(percent);
    return page;
}

// Sends all three percentages together, even when only one box was left. A text that gives no
// number, such as an emptied box, counts as 0. It returns at once during a redraw, because a page
// change made there can take the focus from a box and send editingFinished before the boxes hold
// the model's values.
void SetupWizardView::takePercentages() {
    if (m_filling) {
        return;
    }
    platform::Decimal values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] =
            platform::Decimal::parse(stdText(m_percent[i]->text())).value_or(platform::Decimal(0));
    }
    m_wizard.setPercentages(values[0], values[1], values[2]);
}

QWidget* SetupWizardView::skuPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Add / Edit SKUs (Items)"), "lblSkus", page));
    m_skus = new QTableWidget(0, 6, page);
    m_skus->setObjectName("grdSkus");
    m_skus->setHorizontalHeaderLabels({QStringLiteral("SKU / Item"), QStringLiteral("Description"),
                                       QStringLiteral("List Price"), QStringLiteral("Cost"),
                                       QStringLiteral("Taxable"), QStringLiteral("Inventory")});
    m_skus->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_skus, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling) {
            return;
        }
        const auto row = static_cast<size_t>(item->row());
        const auto column = static_cast<SkuColumn>(item->column());
        // The Taxable cell has no text, so its tick is turned into T or F. The model thus receives
        // a string for each column and needs one setter for all of them.
        const std::string text = column == SkuColumn::Taxable
                                     ? (item->checkState() == Qt::Checked ? "T" : "F")
                                     : stdText(item->text());
        command([this, row, column, text] { (void)m_wizard.setSkuCell(row, column, text); });
    });
    // A double click hands the row to editSku(), whichever column was hit; the second number of
    // the signal is left unnamed for that reason.
    connect(m_skus, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        command([this, row] { m_wizard.editSku(static_cast<size_t>(row)); });
    });
    layout->addWidget(m_skus);
    QPushButton* add = platform::button(page, "cmdAddSkus", QStringLiteral("Add &SKUs"));
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_wizard.addSkus(); }); });
    platform::addButtonRow(*layout, {add});
    return page;
}

QWidget* SetupWizardView::usersPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral(" Add/Edit Login IDs"), "lblUsers", page));
    auto* text = new QPlainTextEdit(page);
    text->setObjectName("edtUsersNote");
    text->setReadOnly(true);
    text->setPlainText(
        QStringLiteral("Each user of Quorvane will need a login ID. Passwords are optional.  \n\n"
                       "This feature allows you to also customize the functionality of Quorvane "
                       "for each user individually."));
    text->setMaximumHeight(80);
    layout->addWidget(text);
    // The heading is a separate label in the same font as the list. Name begins at the 14th
    // character, so the spaces in it must be kept in step with the layout of the login lines.
    auto* listHeading = label(QStringLiteral("Login ID     Name"), "lblLoginHeading", page);
    listHeading->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    layout->addWidget(listHeading);
    m_logins = fixedList("lstLogins", page);
    connect(m_logins, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_wizard.setLoginCurrent(row);
        }
    });
    connect(m_logins, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_logins->row(item);
        command([this, row] { m_wizard.editLogin(row); });
    });
    layout->addWidget(m_logins);
    QPushButton* add = platform::button(page, "cmdLoginAdd", QStringLiteral("Add"),
                                        QStringLiteral("Add a new Login ID."));
    QPushButton* del = platform::button(page, "cmdLoginDelete", QStringLiteral("Delete"),
                                        QStringLiteral("Delete current Login ID."));
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_wizard.addLogin(); }); });
    connect(del, &QPushButton::clicked, this,
            [this] { command([this] { m_wizard.deleteLogin(); }); });
    platform::addButtonRow(*layout, {add, del});
    return page;
}

// Fills the grid of rate bands in place. Setting the row count first drops surplus rows with their
// items and adds empty ones at the end. The blocker stops the itemChanged signals that setText()
// would cause for each cell.
void SetupWizardView::refreshBands() {
    const QSignalBlocker block(m_bands);
    m_bands->setRowCount(static_cast<int>(m_wizard.bandCount()));
    for (size_t row = 0; row < m_wizard.bandCount(); ++row) {
        for (int column = 0; column < 6; ++column) {
            const QString text = qtText(m_wizard.bandCell(row, static_cast<BandColumn>(column)));
            QTableWidgetItem* item = m_bands->item(static_cast<int>(row), column);
            // A cell in a newly added row has no item yet. Items that do exist are kept and given
            // new text, and the table owns those handed to setItem().
            if (item == nullptr) {
                item = new QTableWidgetItem;
                m_bands->setItem(static_cast<int>(row), column, item);
            }
            item->setText(text);
            // Column 2 is the description and keeps the default alignment; the amounts around it
            // are right-aligned.
            if (column != 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    // When the model names a cell, the grid moves there; otherwise its current cell is left alone.
    // This comes after the fill, because the named cell may lie in a row that was only just added.
    if (const auto focus = m_wizard.bandFocus()) {
        m_bands->setCurrentCell(static_cast<int>(focus->first), static_cast<int>(focus->second));
    }
}

// Unlike the bands, the SKU cells get new items on each redraw, and setItem() deletes the old
// ones. An item pointer taken from this grid therefore does not survive a refresh.
void SetupWizardView::refreshSkus() {
    const QSignalBlocker block(m_skus);
    const auto& lines = m_wizard.skuLines();
    m_skus->setRowCount(static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const SkuLine& line = lines[i];
        // The texts follow the column headers set in skuPage(). The fifth is empty because Taxable
        // is shown as a check box, and the two money columns are written with the argument 2 for
        // their decimals.
        const QString texts[] = {qtText(line.sku),
                                 qtText(line.defaultdsc),
                                 qtText(line.unlist.toString(2)),
                                 qtText(line.uncost.toString(2)),
                                 QString(),
                                 QString::number(line.onhand)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // SKU and inventory are shown for reading only. Taking away the editable flag leaves
            // the cell selectable, so the row can still be double-clicked.
            if (column == 0 || column == 5) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            if (column == 4) {
                // Adds a check box and removes text editing in one step, so the cell can be ticked
                // but not typed in. The handler in skuPage() reads this tick back.
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                item->setCheckState(line.taxable ? Qt::Checked : Qt::Unchecked);
            }
            m_skus->setItem(static_cast<int>(i), column, item);
        }
    }
}

// Copies the whole model into all seven pages. The flag stays up from the first line to the last,
// since page changes, check boxes and spin boxes send signals on the way, and a handler acting on
// one of them would see a half-filled form.
void SetupWizardView::refresh() {
    m_filling = true;
    const int page = m_wizard.page() - 1;
    if (m_pages->currentIndex() != page) {
        m_pages->setCurrentIndex(page);
    }
    m_prior->setEnabled(m_wizard.priorEnabled());
    m_next->setEnabled(m_wizard.nextEnabled());
    m_runSetup->setChecked(m_wizard.runSetup());

    // The map was filled by generalPage(), whose field names serve as the keys for asking the
    // model.
    for (const auto& [field, box] : m_company) {
        setText(box, m_wizard.companyField(field));
    }

    const bool card = m_wizard.cardControlsEnabled();
    m_useccsoft->setChecked(m_wizard.useCardSoftware());
    m_cardControls->setEnabled(card);
    // findText() gives -1 for a name that is not in the list, and the box then shows no choice
    // instead of a wrong one.
    const int processor = m_processor->findText(qtText(m_wizard.processor()));
    m_processor->setCurrentIndex(processor);
    // The settings groups of the two programs are shown or hidden by separate answers from the
    // model, so this form does not compare processor names itself.
    m_icverify->setVisible(m_wizard.icverifyGroupVisible());
    m_pcCharge->setVisible(m_wizard.pcChargeGroupVisible());
    m_addrful->setChecked(m_wizard.sendWholeAddress());
    m_add3->setChecked(m_wizard.addThreeFields());
    setText(m_merchant, m_wizard.merchantId());
    setText(m_pcProcessor, m_wizard.pcChargeProcessor());
    m_applyPoa->setChecked(m_wizard.applyPoa());
    m_holdDays->setValue(static_cast<int>(m_wizard.holdDays()));
    setText(m_requestDir, m_wizard.requestFolder());

    // One of the two gets true. Qt does not let the checked button of an exclusive set be
    // unchecked by setChecked(false), but checking its neighbour clears it, so the pair ends up
    // right whichever was on before.
    m_pick->setChecked(m_wizard.pickingTicketsShown());
    m_pack->setChecked(!m_wizard.pickingTicketsShown());
    m_barcodes->setChecked(m_wizard.useBarcodes());
    m_batchSize->setValue(static_cast<int>(m_wizard.printBatchSize()));
    // The three comparisons turn one value of the model into the state of three buttons; the one
    // that matches is checked and clears the others.
    m_plain->setChecked(m_wizard.packingSlipChoice() == PackingSlipChoice::PlainPaper);
    m_preprinted->setChecked(m_wizard.packingSlipChoice() == PackingSlipChoice::Preprinted);
    m_custom->setChecked(m_wizard.packingSlipChoice() == PackingSlipChoice::Custom);
    setText(m_slip, m_wizard.packingSlip());
    m_selectForm->setEnabled(m_wizard.selectFormEnabled());

    m_taxYes->setChecked(m_wizard.salesTaxAnswer());
    m_taxNo->setChecked(!m_wizard.salesTaxAnswer());
    m_taxList->setVisible(m_wizard.salesTaxListVisible());
    fillList(m_taxLines, m_wizard.salesTaxLines(), m_wizard.salesTaxCurrent());

    refreshBands();
    const platform::Decimal percents[] = {m_wizard.percentStandard(), m_wizard.percentSecondDay(),
                                          m_wizard.percentOvernight()};
    // The order is the one used when the boxes were made. setText() here is the helper above, so a
    // box whose text already matches keeps its cursor.
    for (int i = 0; i < 3; ++i) {
        setText(m_percent[i], percents[i].toString(2));
    }
    refreshSkus();
    fillList(m_logins, m_wizard.loginLines(), m_wizard.loginCurrent());
    m_filling = false;
}

}  // namespace quorvane::config
