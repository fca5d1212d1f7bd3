/*
 * Puts three Qt forms over their models: the about box, the list of manual sections, and the text
 * of one section. The forms keep almost no state of their own; they copy text from the model when
 * built, and the about box and manual list buttons call the model and then afterCommand. In the
 * manual list, row numbers are the link between the two sides: moving in the list selects in the
 * model, and refresh moves the list to the model's current entry. A flag keeps that second step
 * from echoing back as a new selection.
 */
#include "shell/ui/about_manual_views.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::shell {

using platform::addButtonRow;
using platform::pictureButton;
using platform::qtText;

namespace {

// The parent owns the label, so callers need not delete it. The object name is what the widget can
// be looked up by.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* made = new QLabel(text, parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

// --- about box ------------------------------------------------------------------------------

AboutView::AboutView(AboutBox& model, QWidget* parent) : FormView(model, parent), m_box(model) {
    setWindowTitle(kAboutTitle);
    auto* layout = new QVBoxLayout(this);
    QLabel* product = label(this, "lblProduct", kAboutProduct);
    QFont big = product->font();
    // Sized relative to the default font, so it follows the desktop's setting: a 9 point default
    // gives a 15 point product name.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(label(this, "lblSlogan", kAboutSlogan));
    layout->addSpacing(8);
    layout->addWidget(label(this, "lblClient", qtText(m_box.clientLine())));
    layout->addWidget(label(this, "lblVersion", qtText(m_box.versionLine())));
    QLabel* build = label(this, "lblBuild", qtText(m_box.buildLine()));
    // A hidden label takes no room in the layout, so without a build line no gap is left; the beta
    // line works the same way.
    build->setVisible(!m_box.buildLine().empty());
    layout->addWidget(build);
    QLabel* beta = label(this, "lblBeta", kAboutBetaText);
    beta->setVisible(m_box.beta());
    layout->addWidget(beta);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    addButtonRow(*layout, {ok});
    connect(ok, &QPushButton::clicked, this, [this] {
        m_box.ok();
        afterCommand();
    });
}

// --- manual viewer --------------------------------------------------------------------------

ManualView::ManualView(ManualViewer& model, QWidget* parent)
    : FormView(model, parent), m_viewer(model) {
    setWindowTitle(kManualHeading);
    platform::useTitleStripWithoutCloseBox(*this);
    // The column heading and the list share this fixed-pitch font, because the columns inside each
    // line are aligned by character count alone.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* layout = new QVBoxLayout(this);
    QLabel* heading = label(this, "lblHeading", kManualHeading);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    layout->addWidget(heading);
    QLabel* columns = label(this, "lblColumns", kManualColumnHeading);
    columns->setFont(fixed);
    layout->addWidget(columns);

    m_list = new QListWidget(this);
    m_list->setObjectName("lstSections");
    m_list->setFont(fixed);
    m_list->setToolTip(kManualListTip);
    m_list->setMinimumSize(420, 300);
    // Rows are added in the model's order and never sorted, so row n is entry n. The select and
    // choose calls below rely on that.
    for (const ManualEntry& entry : m_viewer.entries()) {
        m_list->addItem(qtText(entry.line));
    }
    // Lets eventFilter see Enter before the list or the dialog handles it.
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when nothing is current; cast to size_t that would become a huge index, so
        // it is dropped here.
        if (!m_refreshing && row >= 0) {
            m_viewer.select(static_cast<size_t>(row));
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { chooseCurrent(); });

    QPushButton* print = pictureButton(this, "cmdPrint", "&Print", kManualPrintPicture);
    QPushButton* exit = pictureButton(this, "cmdExit", "E&xit", kManualExitPicture);
    addButtonRow(*layout, {print, exit});
    connect(print, &QPushButton::clicked, this, [this] {
        m_viewer.print();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_viewer.exit();
        afterCommand();
    });
    // Must come after the list exists and is filled, as it sets the current row.
    refresh();
}

// Without the flag, setCurrentRow would fire currentRowChanged and select the same entry in the
// model again. With entry 4 current, row 4 is highlighted and select is not called; with none, -1
// clears the current row.
void ManualView::refresh() {
    m_refreshing = true;
    const std::optional<size_t> current = m_viewer.currentIndex();
    m_list->setCurrentRow(current ? static_cast<int>(*current) : -1);
    m_refreshing = false;
}

void ManualView::chooseCurrent() {
    const int row = m_list->currentRow();
    // An empty list, or one with no current row, has nothing to choose.
    if (row < 0) {
        return;
    }
    m_viewer.choose(static_cast<size_t>(row));
    afterCommand();
}

// Return and the keypad's Enter open the current section, like a double click. Returning true ends
// the key's handling, so it does not travel on and press a default button of the dialog. Other
// keys and other widgets go to the base class.
bool ManualView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// --- section viewer -------------------------------------------------------------------------

ManualSectionView::ManualSectionView(ManualSection& model, QWidget* parent)
    : FormView(model, parent), m_section(model) {
    setWindowTitle(qtText(m_section.heading()));
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = label(this, "lblSection", qtText(m_section.heading()));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("txtSection");
    // Clicking a link must not replace the section's text with another document.
    m_browser->setOpenLinks(false);
    // The text is the installation's own: shown as it is written, never as markup.
    m_browser->setPlainText(qtText(m_section.text()));
    m_browser->setMinimumSize(560, 400);
    layout->addWidget(m_browser, 1);

    (void)addCloseButton(*layout, "&Close", [this] { m_section.exit(); });
}

}  // namespace quorvane::shell
