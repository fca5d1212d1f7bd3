/*
 * Fills the state, item and login lists of the wizard and carries changes to their rows straight
 * into the tables. The read methods copy rows, with their record numbers, into line vectors; the
 * edit and delete methods find a row again by that number, and after a change the list is read
 * afresh. Lines are thus a snapshot, and an index into them holds just until the next read. Table
 * positions and session memory variables are shared with the screens run from here, so they are
 * set before a screen opens and read after it closes.
 */
#include "config/setup_wizard.h"

#include <optional>
#include <string>
#include <utility>

#include "config/sales_tax.h"
#include "config/setup_wizard_values.h"
#include "core/record_locks.h"
#include "shell/logins.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

// The pages of the setup wizard that write at once: sales-tax states, items and logins.

namespace quorvane::config {
namespace {

using namespace wizard_detail;
using platform::Table;

// Indexed by the integer value of SkuColumn, as is kSkuCaptions, so both arrays must keep the
// order of that enum. A swap in one of them would write a cell to the wrong field or name the
// wrong column in a message.
const char* const kSkuFields[] = {"sku", "defaultdsc", "unlist", "uncost", "taxable", "onhand"};
const char* const kSkuCaptions[] = {"SKU / Item", "Description", "List Price",
                                    "Cost",       "Taxable",     "Inventory"};

/// Blank memory copies of every field of a table, as a screen that edits them expects.
void blankCopies(core::Session& session, std::string_view table) {
    const platform::TableSchema* schema = session.store().registry().find(table);
    // An unknown table name sets no variables, so copies left by an earlier screen stay as they
    // are.
    if (schema == nullptr) {
        return;
    }
    const Record blank(*schema);
    for (int i = 0; i < blank.size(); ++i) {
        session.setMemvar(schema->fields()[static_cast<size_t>(i)].name, blank.at(i));
    }
}

/// Memory copies of every field of a row, memo fields included.
void copiesOf(core::Session& session, const Record& row) {
    for (int i = 0; i < row.size(); ++i) {
        session.setMemvar(row.schema().fields()[static_cast<size_t>(i)].name, row.at(i));
    }
}

}  // namespace

// --- page 4 ---------------------------------------------------------------------------------

Table* SetupWizard::salestax() {
    return salestaxTable(m_session);
}

// Rebuilds the lines and highlights the row numbered keepRecno; 0 means the row highlighted so
// far.
void SetupWizard::readSalesTax(int64_t keepRecno) {
    const int64_t wanted =
        keepRecno != 0 ? keepRecno
        : m_salesTaxCurrent >= 0 && m_salesTaxCurrent < static_cast<int>(m_salesTaxLines.size())
            ? m_salesTaxLines[static_cast<size_t>(m_salesTaxCurrent)].recno
            : 0;
    m_salesTaxLines.clear();
    m_salesTaxCurrent = -1;
    Table* tax = salestax();
    if (tax == nullptr) {
        return;
    }
    // The scan moves a position that other users of the open table rely on, so it is put back
    // afterwards.
    const Table::Position position = tax->position();
    for (tax->goTop(); !tax->eof(); tax->skip()) {
        m_salesTaxLines.push_back({tax->recno(), SelPtr(tax->record())});
    }
    tax->restore(position);
    // The first line is the fallback when the wanted record is no longer there; an empty list
    // stays at -1.
    m_salesTaxCurrent = m_salesTaxLines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_salesTaxLines.size(); ++i) {
        if (m_salesTaxLines[i].recno == wanted) {
            m_salesTaxCurrent = static_cast<int>(i);
        }
    }
}

void SetupWizard::setSalesTaxCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_salesTaxLines.size())) {
        m_salesTaxCurrent = index;
    }
}

void SetupWizard::answerSalesTax(bool yes) {
    guarded([&] {
        // Repeating the present answer must not open the add screen or ask the clearing question
        // again.
        if (yes == m_salesTaxYes) {
            return;
        }
        m_salesTaxYes = yes;
        if (yes) {
            addSalesTax();
            return;
        }
        Table* tax = salestax();
        if (tax == nullptr) {
            return;
        }
        tax->goTop();
        if (tax->eof() || !m_session.ui().yesno(std::string(kClearSalesTaxQuestion))) {
            return;
        }
        {
            // Every state goes, or none: a refused row lock leaves the list as it was.
            platform::Transaction transaction(tax->database().connection());
            // The commit is the last step inside the guarded write, so a delete that fails on a
            // lock leaves before reaching it.
            if (!core::writeOrSayBusy(m_session, kRowLockedText, [&] {
                    // Goes back to the top after each delete instead of skipping on from a row
                    // that has just gone; the loop ends when no row is left.
                    for (tax->goTop(); !tax->eof(); tax->goTop()) {
                        tax->deleteRecord();
                    }
                    transaction.commit();
                })) {
                // The states all stay, so the page shows them again.
                m_salesTaxYes = true;
            }
        }
        // Comes after the block so that the transaction is over, committed or not, before the rows
        // are read again.
        tax->refresh();
        readSalesTax(0);
    });
}

void SetupWizard::editSalesTax(int index) {
    guarded([&] {
        setSalesTaxCurrent(index);
        Table* tax = salestax();
        if (tax == nullptr || m_salesTaxCurrent != index ||
            !tax->go(m_salesTaxLines[static_cast<size_t>(index)].recno)) {
            return;
        }
        (void)m_session.modules.run(m_session, "salestax_ae", {Value("EDIT")});
        // With 0 the edited line, made current above, stays highlighted even if the edit moved it
        // in the list.
        readSalesTax(0);
    });
}

void SetupWizard::addSalesTax() {
    guarded([&] {
        // Must precede the screen, which would otherwise start with the values of the state
        // handled last.
        blankSalesTaxCopies(m_session);
        (void)m_session.modules.run(m_session, "salestax_ae", {Value("ADD")});
        Table* tax = salestax();
        // The state just added becomes the highlighted line.
        readSalesTax(tax != nullptr && !tax->eof() ? tax->recno() : 0);
    });
}

void SetupWizard::deleteSalesTax() {
    Table* tax = salestax();
    if (tax == nullptr || m_salesTaxCurrent < 0 ||
        !tax->go(m_salesTaxLines[static_cast<size_t>(m_salesTaxCurrent)].recno)) {
        return;
    }
    if (!m_session.ui().yesno(std::string(kDeleteSalesTaxQuestion))) {
        return;
    }
    (void)core::writeOrSayBusy(m_session, kRowLockedText, [&] { tax->deleteRecord(); });
    // With no current line the reread has nothing to look for and highlights the first state.
    m_salesTaxCurrent = -1;
    readSalesTax(0);
}

// --- page 6 ---------------------------------------------------------------------------------

void SetupWizard::readSkus() {
    m_skuLines.clear();
    // Opened on the sku tag, so the scan below yields the items in SKU order.
    Table* skumast =
        core::openedTable(m_session, "skumast", m_session.dataSet.datadir,
                          core::ModeClause::Default, "sku", {}, core::OpenOrder::OnTag);
    if (skumast == nullptr) {
        return;
    }
    const Table::Position position = skumast->position();
    // Text is stripped of trailing blanks for display, and an onhand value that is not numeric
    // counts as 0.
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        m_skuLines.push_back(
            {skumast->recno(), platform::rtrim(skumast->get("sku").display()),
             platform::rtrim(skumast->get("defaultdsc").display()),
             decimalOf(skumast->get("unlist")), decimalOf(skumast->get("uncost")),
             logicalOf(skumast->get("taxable")),
             skumast->get("onhand").isNumeric() ? skumast->get("onhand").integer() : 0});
    }
    skumast->restore(position);
}

// Turns the typed text into a value of the column's type, writes it to the item's row and rereads
// the list. False means that nothing was written; bad text, a missing row and a lock are reported
// to the user.
bool SetupWizard::setSkuCell(size_t row, SkuColumn column, std::string_view text) {
    if (row >= m_skuLines.size() || column == SkuColumn::Sku || column == SkuColumn::Inventory) {
        return false;
    }
    Table* skumast = core::openedTable(m_session, "skumast", m_session.dataSet.datadir);
    if (skumast == nullptr) {
        return false;
    }
    const int index = static_cast<int>(column);
    const char* field = kSkuFields[index];
    // Dereferenced without a test, so skumast must have a field for each name in kSkuFields.
    const platform::FieldDef& def = *skumast->schema().field(field);
    Value value;
    if (column == SkuColumn::Description) {
        value = Value(std::string(text));
    } else if (column == SkuColumn::Taxable) {
        const std::optional<bool> on = platform::logicalFromText(text);
        if (!on) {
            m_session.ui().message(std::string(kBadValueText) + kSkuCaptions[index]);
            return false;
        }
        value = Value(*on);
    } else {
        // "$1,250.50" is parsed as 1250.50. An emptied cell gives 0, not an error, so clearing a
        // price stores zero.
        const std::optional<Decimal> amount = amountOf(text);
        if (!amount) {
            m_session.ui().message(std::string(kBadValueText) + kSkuCaptions[index]);
            return false;
        }
        value = Value(*amount);
    }
    const Table::Position position = skumast->position();
    // The row may have been deleted since the list was read; rereading then drops its line.
    if (!skumast->go(m_skuLines[row].recno)) {
        m_session.ui().message(std::string(kRowMissingText));
        skumast->restore(position);
        readSkus();
        return false;
    }
    bool written = true;
    if (!core::writeOrSayBusy(m_session, kRowLockedText,
                              [&] { skumast->replace(field, Record::normalise(def, value)); })) {
        written = false;
    }
    // Restored before the reread, because readSkus returns the table to whatever position it
    // finds.
    skumast->restore(position);
    // Runs after a refused lock too, so the cell shows the stored value again instead of the typed
    // one.
    readSkus();
    return written;
}

void SetupWizard::editSku(size_t row) {
    guarded([&] {
        if (row >= m_skuLines.size()) {
            return;
        }
        Table* skumast = core::openedTable(m_session, "skumast", m_session.dataSet.datadir);
        if (skumast == nullptr || !skumast->go(m_skuLines[row].recno)) {
            return;
        }
        // What the item screen expects of its caller: every item shown from the first
        // department, blank bin-location copies, the item's own copies.
        m_session.setMemvar("viewall", Value(true));
        m_session.setMemvar("deptptr", Value(1));
        m_session.setMemvar("aemode", Value("EDIT"));
        blankCopies(m_session, "itemlots");
        // Takes the values from the row that go() reached above, so nothing may move the table in
        // between.
        copiesOf(m_session, skumast->record());
        (void)m_session.modules.run(m_session, "sku_easy_entry", {Value("EDIT")});
        readSkus();
    });
}

void SetupWizard::addSkus() {
    guarded([&] {
        m_session.setMemvar("viewall", Value(true));
        m_session.setMemvar("deptptr", Value(1));
        m_session.setMemvar("aemode", Value("ADD"));
        blankCopies(m_session, "itemlots");
        // Unlike in editSku, the item's own copies are blanked too, so a new item does not start
        // with those of an item edited before.
        blankCopies(m_session, "skumast");
        (void)m_session.modules.run(m_session, "sku_easy_entry", {Value("ADD")});
        readSkus();
    });
}

// --- page 7 ---------------------------------------------------------------------------------

void SetupWizard::readLogins(int64_t standOn) {
    const int64_t wanted =
        standOn != 0 ? standOn
        : m_loginCurrent >= 0 && m_loginCurrent < static_cast<int>(m_loginLines.size())
            ? m_loginLines[static_cast<size_t>(m_loginCurrent)].recno
            : 0;
    m_loginLines.clear();
    m_loginCurrent = -1;
    Table* logins = shell::loginsOnId(m_session);
    if (logins == nullptr) {
        return;
    }
    const Table::Position position = logins->position();
    // Ids are trimmed before eight blanks are added, so "AB" puts the name at offset 10 and "ABC"
    // at 11.
    for (logins->goTop(); !logins->eof(); logins->skip()) {
        m_loginLines.push_back(
            {logins->recno(), platform::rtrim(logins->get("sales_id").display()) +
                                  std::string(8, ' ') +
                                  platform::rtrim(logins->get("salesname").display())});
    }
    logins->restore(position);
    m_loginCurrent = m_loginLines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_loginLines.size(); ++i) {
        if (m_loginLines[i].recno == wanted) {
            m_loginCurrent = static_cast<int>(i);
        }
    }
}

void SetupWizard::setLoginCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_loginLines.size())) {
        m_loginCurrent = index;
    }
}

void SetupWizard::editLogin(int index) {
    guarded([&] {
        setLoginCurrent(index);
        Table* logins = shell::loginsOnId(m_session);
        if (logins == nullptr || m_loginCurrent != index ||
            !logins->go(m_loginLines[static_cast<size_t>(index)].recno)) {
            return;
        }
        (void)shell::loginae(m_session, "EDIT");
        readLogins(0);
    });
}

void SetupWizard::addLogin() {
    guarded([&] {
        const bool saved = shell::loginae(m_session, "ADD");
        Table* logins = shell::loginsOnId(m_session);
        // A cancelled entry passes 0, which keeps the login highlighted before; a saved one
        // highlights the row the table stands on.
        readLogins(saved && logins != nullptr && !logins->eof() ? logins->recno() : 0);
    });
}

void SetupWizard::deleteLogin() {
    guarded([&] {
        if (m_loginCurrent < 0) {
            return;
        }
        // When the row was not deleted, the lines and the highlight stay untouched.
        if (!shell::deleteLoginRow(m_session,
                                   m_loginLines[static_cast<size_t>(m_loginCurrent)].recno)) {
            return;
        }
        Table* logins = shell::loginsOnId(m_session);
        m_loginCurrent = -1;
        // Highlights the row the table stands on after the delete, or the first line if it is at
        // the end.
        readLogins(logins != nullptr && !logins->eof() ? logins->recno() : 0);
    });
}

}  // namespace quorvane::config
