/*
 * Shows a question with one check box and passes the user's choice to the HgOptions model, which
 * holds the real state. A click on the box goes to setFtp(), and the buttons go to ok() and
 * cancel(), while refresh() copies the model's value back into the box. The two directions would
 * feed each other, so refresh() silences the box while it sets it.
 */
#include "card_processors/ui/hg_options_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::card_processors {

using platform::qtText;

HgOptionsView::HgOptionsView(HgOptions& model, QWidget* parent)
    : FormView(model, parent), m_options(model) {
    setWindowTitle(qtText(HgOptions::kCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(qtText(model.question()), this);
    question->setObjectName("lblQuestion");
    question->setAlignment(Qt::AlignCenter);
    layout->addWidget(question);
    auto* ftpRow = new QHBoxLayout;
    m_ftp = new QCheckBox(qtText(HgOptions::kFtpCaption), this);
    m_ftp->setObjectName("chkFtp");
    ftpRow->addWidget(m_ftp);
    auto* pgp = new QLabel(qtText(HgOptions::kPgpNote), this);
    pgp->setObjectName("lblPgp");
    // Read once while the form is built; refresh() does not look at it again.
    pgp->setVisible(model.pgpNoteVisible());
    ftpRow->addWidget(pgp);
    ftpRow->addStretch();
    layout->addLayout(ftpRow);
    QPushButton* ok =
        platform::iconButton(this, "cmdOk", QStyle::SP_DialogOkButton, std::string_view("OK"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               std::string_view("Cancel"));
    ok->setDefault(true);
    platform::addButtonRow(*layout, {ok, cancel});
    platform::chainTabOrder({m_ftp, ok, cancel});
    // toggled also fires when code changes the box, not just on a click, which is why refresh()
    // needs its signal blocker.
    connect(m_ftp, &QCheckBox::toggled, this,
            [this](bool on) { command([&] { m_options.setFtp(on); }); });
    connectCommand(ok, m_options, &HgOptions::ok);
    connectCommand(cancel, m_options, &HgOptions::cancel);
    // Gives the box the model's starting value; until here it is unchecked whatever lftp() says.
    refresh();
    platform::centreWindow(*this);
    ok->setFocus();
}

void HgOptionsView::refresh() {
    if (m_ftp->isChecked() != m_options.lftp()) {
        // Without the blocker, setChecked() would emit toggled and send the model's own value back
        // to it as a new command.
        const QSignalBlocker block(m_ftp);
        m_ftp->setChecked(m_options.lftp());
    }
}

// Dismissing the window takes the same path as the Cancel button, so the model learns of it either
// way.
void HgOptionsView::reject() {
    command([this] { m_options.cancel(); });
}

void registerHarrowgateViews(platform::QtScreens& screens) {
    screens.addView<HgOptions, HgOptionsView>();
}

}  // namespace quorvane::card_processors
