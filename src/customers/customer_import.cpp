#include "customers/customer_import.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include "config/settings.h"
#include "core/folders.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "customers/customer_file.h"
#include "customers/duplicates_on_entry.h"
#include "customers/lookup_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Large enough that a commit's writes of the index pages it touched are spread over many
// rows, small enough that other sessions wait for a second at most.
constexpr size_t kChunkRows = kImportChunkRows;
// The fields of a new customer the import sets itself, whatever the row holds; the CVV
// never comes from a file.
constexpr std::string_view kOwnFields[] = {
    "custnum", "altcustnum", "importdate", "custtype", "active",   "custadvert",
    "importcode", "entdate", "revdate",   "sales_id", "cvv2",     "cvv2_enc",
};

bool ownField(std::string_view name) {
    for (std::string_view own : kOwnFields) {
        if (own == name) {
            return true;
        }
    }
    return false;
}

/// A field of an import row as text without trailing blanks; "" when the row lacks it.
std::string textOf(const Record& row, std::string_view field) {
    if (!row.has(field)) {
        return {};
    }
    const Value& value = row.get(field);
    return platform::rtrim(value.isText() ? value.text() : value.display());
}

/// A value of an import row as the field of another table holds it; nullopt when it cannot
/// be (text that is no number or date for such a field).
std::optional<Value> convertTo(const platform::FieldDef& field, const Value& value) {
    try {
        if ((field.type == 'C' || field.type == 'M') && !value.isText()) {
            return Value(platform::alltrim(value.display()));
        }
        return value.as(field.kind());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string withCommas(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

/// A field of a written row and the field of the import row it takes.
struct FieldCopy {
    int to = 0;
    int from = 0;
    const platform::FieldDef* field = nullptr;
};

/// The fields of `to` that `from` has too, as far as `wanted` takes them.
template <class Wanted>
std::vector<FieldCopy> fieldCopies(const platform::TableSchema& from,
                                   const platform::TableSchema& to, Wanted wanted) {
    std::vector<FieldCopy> copies;
    for (size_t i = 0; i < to.fields().size(); ++i) {
        const platform::FieldDef& field = to.fields()[i];
        const int at = from.fieldIndex(field.name);
        if (at >= 0 && wanted(field.name)) {
            copies.push_back({static_cast<int>(i), at, &field});
        }
    }
    return copies;
}

/// Copies the fields; the name of the first whose value does not suit it, else "".
std::string copyFields(const Record& row, const std::vector<FieldCopy>& copies, Record& out) {
    for (const FieldCopy& copy : copies) {
        std::optional<Value> value = convertTo(*copy.field, row.at(copy.from));
        if (!value) {
            return copy.field->name;
        }
        out.setAt(copy.to, *value);
    }
    return {};
}

ImportPerson personOf(const Record& row) {
    auto up = [&](std::string_view field) { return platform::upper(textOf(row, field)); };
    return {up("firstname"), up("lastname"), up("company"), up("addr"),
            up("addr2"),     up("city"),     up("state"),   up("zipcode")};
}

}  // namespace

std::string importCountText(int64_t count) {
    const std::string text = withCommas(count);
    return (text.size() < 7 ? std::string(7 - text.size(), ' ') : std::string()) + text + " ";
}

// --- the duplicate dialog ----------------------------------------------------------------------

ImportDuplicates::ImportDuplicates(core::Session& session, const Record& row, Table& dupcusts)
    : m_session(session), m_attempting(personOf(row)) {
    int place = 0;
    for (dupcusts.goTop(); !dupcusts.eof(); dupcusts.skip()) {
        const std::string number = std::to_string(++place);
        m_lines.push_back(std::string(10 - std::min<size_t>(10, number.size()), ' ') + number +
                          dupLine(dupcusts.record()));
        m_found.push_back(personOf(dupcusts.record()));
    }
    m_current = m_lines.empty() ? -1 : 0;
}

void ImportDuplicates::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

ImportPerson ImportDuplicates::detail() const {
    return m_current < 0 ? ImportPerson{} : m_found[static_cast<size_t>(m_current)];
}

void ImportDuplicates::answerWith(Answer answer, std::string_view question) {
    guarded([&] {
        if (!question.empty() && !m_session.ui().yesno(std::string(question), true)) {
            return;
        }
        m_answer = answer;
        close();
    });
}

void ImportDuplicates::importThis() {
    answerWith(Answer::ImportThis, {});
}

void ImportDuplicates::skipThis() {
    answerWith(Answer::SkipThis, {});
}

void ImportDuplicates::skipAll() {
    answerWith(Answer::SkipAll, kSkipAllQuestion);
}

void ImportDuplicates::importAll() {
    answerWith(Answer::ImportAll, kImportAllQuestion);
}

void ImportDuplicates::cancelImport() {
    answerWith(Answer::Cancel, kCancelImportQuestion);
}

// --- Browse -------------------------------------------------------------------------------------

ImportBrowse::ImportBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kCustomerFileAlias)) {
    core::TableGridRules rules;
    rules.hideSafeForms = true;
    rules.masked = {"cardnum"};
    rules.write = [&session](Table& table, const std::string& field, const std::string& typed) {
        return field == "cardnum" && storeCustomerCard(session, table, typed);
    };
    setRules(std::move(rules));
}

// --- one import run -------------------------------------------------------------------------------

/// The tables and statements of one run, and the rows of its open chunk: new customers and
/// set-aside rows are written together, one transaction a chunk.
class CustomerImport::Run {
public:
    explicit Run(core::Session& session) : m_session(session) {
        m_cust = core::openDataSetApart(session, "cust", "_import");
        m_custdups = core::openDataSetApart(session, "custdups", "_import");
        if (m_cust == nullptr || m_custdups == nullptr) {
            return;
        }
        for (const platform::CompiledTag& tag : m_cust->schema().tags()) {
            if (tag.def.name == "impdup") {
                m_tag = &tag;
            }
        }
        if (m_tag == nullptr) {
            m_cust.reset();
            return;
        }
        // The key compares as stored, case and all, on both engines.
        m_where = " FROM " + lookup_tables::sourceOf(*m_cust) + " c WHERE c." + m_tag->column +
                  " = ?";
        m_count = "SELECT COUNT(*)" + m_where;
    }
    ~Run() { (void)m_session.closeArea("dupcusts"); }

    bool ready() const { return m_cust != nullptr && m_custdups != nullptr; }
    Table& cust() { return *m_cust; }
    Table& custdups() { return *m_custdups; }
    platform::Connection& connection() { return m_cust->database().connection(); }

    /// The key of the duplicate rule for a row (ZIP5, last name, five address characters),
    /// made as the store makes the tag's key.
    Value key(const Record& row) {
        if (!m_keyRow) {
            m_keyRow = std::make_unique<Record>(m_cust->schema());
        }
        for (const char* field : {"zipcode", "lastname", "addr"}) {
            const auto width = static_cast<size_t>(m_cust->schema().field(field)->width);
            m_keyRow->set(field, Value(platform::cutToWidth(textOf(row, field), width)));
        }
        return m_tag->key->evaluate(*m_keyRow);
    }
    /// The customers the rule finds for the key, the run's own new ones included (those
    /// still in the open chunk are written first when one of them matches).
    int64_t countFound(const Value& key) {
        if (m_pendingKeys.count(key.text()) > 0 && !flush()) {
            return 0;
        }
        platform::Statement& statement = connection().cached(m_count);
        statement.reset();
        statement.bind(1, key);
        int64_t found = statement.step() ? statement.columnInt(0) : 0;
        statement.reset();
        return found;
    }
    Table& buildDupcusts(const Value& key) {
        const std::string select =
            "SELECT " +
            lookup_tables::columnList(*m_session.store().registry().layout("dupcusts"), "c.") +
            m_where + " ORDER BY c.lastname, c._recno";
        return lookup_tables::rebuildWorkArea(m_session, "dupcusts", select, {key});
    }

    /// A new customer for the chunk.
    void addCustomer(Record row, const Value& key, int64_t ordinal) {
        m_pendingKeys.insert(key.text());
        m_customers.rows.push_back(std::move(row));
        m_customers.ordinals.push_back(ordinal);
    }
    /// A set-aside row for the chunk.
    void addSetAside(Record row, int64_t ordinal) {
        m_setAside.rows.push_back(std::move(row));
        m_setAside.ordinals.push_back(ordinal);
    }
    size_t pending() const { return m_customers.rows.size() + m_setAside.rows.size(); }

    /// Writes the open chunk in one transaction; the customers written are counted in
    /// `written`. False after a row that cannot be stored: the rows before it are written,
    /// and `failure` names it.
    bool flush() {
        if (!m_failure.empty()) {
            return false;
        }
        if (pending() == 0) {
            return true;
        }
        try {
            platform::Transaction chunk(connection());
            m_cust->appendAll(m_customers.rows);
            m_custdups->appendAll(m_setAside.rows);
            chunk.commit();
            m_written += static_cast<int64_t>(m_customers.rows.size());
        } catch (const platform::StoreError&) {
            writeOneByOne();
        }
        m_customers = {};
        m_setAside = {};
        m_pendingKeys.clear();
        return m_failure.empty();
    }
    int64_t written() const { return m_written; }
    const std::string& failure() const { return m_failure; }
    int64_t failedRow() const { return m_failedRow; }

private:
    /// Rows waiting for a table, with their places in the file.
    struct Pending {
        std::vector<Record> rows;
        std::vector<int64_t> ordinals;
    };
    /// The chunk again, row by row in file order, up to the first row that cannot be stored.
    void writeOneByOne() {
        struct One {
            const Record* row;
            int64_t ordinal;
            Table* table;
        };
        std::vector<One> order;
        for (size_t i = 0; i < m_customers.rows.size(); ++i) {
            order.push_back({&m_customers.rows[i], m_customers.ordinals[i], m_cust.get()});
        }
        for (size_t i = 0; i < m_setAside.rows.size(); ++i) {
            order.push_back({&m_setAside.rows[i], m_setAside.ordinals[i], m_custdups.get()});
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const One& a, const One& b) { return a.ordinal < b.ordinal; });
        platform::Transaction chunk(connection());
        for (const One& one : order) {
            Table* table = one.table;
            try {
                // The batch's own checks, one row at a time.
                table->appendAll({*one.row});
            } catch (const platform::StoreError& error) {
                m_failure = error.what();
                m_failedRow = one.ordinal;
                break;
            }
            if (table == m_cust.get()) {
                ++m_written;
            }
        }
        chunk.commit();
    }

    core::Session& m_session;
    std::unique_ptr<Table> m_cust;
    std::unique_ptr<Table> m_custdups;
    const platform::CompiledTag* m_tag = nullptr;
    std::unique_ptr<Record> m_keyRow;
    std::string m_where;
    std::string m_count;
    Pending m_customers;
    Pending m_setAside;
    std::set<std::string> m_pendingKeys;
    int64_t m_written = 0;
    std::string m_failure;
    int64_t m_failedRow = 0;
};

// --- the screen ------------------------------------------------------------------------------------

CustomerImport::CustomerImport(core::Session& session) : m_session(session) {}

CustomerImport::~CustomerImport() {
    if (m_loaded) {
        closeCustomerFile(m_session);
    }
}

void CustomerImport::chooseFile() {
    guarded([&] {
        const std::string program = m_session.dataSet.originaldir;
        std::string folder = config::rowText(m_session, "cfg", "importdir");
        if (platform::alltrim(folder).empty()) {
            folder = program;
        } else if (std::error_code ec;
                   !std::filesystem::is_directory(core::localFolder(m_session, folder), ec)) {
            m_session.ui().timedNotice(" Warning: " + folder + " does not exsist. ",
                                       std::chrono::seconds(2));
            folder = program;
        }
        std::vector<platform::FileFilter> filters;
        std::string title;
        if (m_fromCsv) {
            title = std::string(kDonnelleyFileTitle);
            filters = {{"CSV", "*.csv"}};
        } else {
            title = std::string(kImportFileTitle);
            filters = {m_kind == Kind::Dbf ? platform::FileFilter{"DBF", "*.dbf"}
                                           : platform::FileFilter{"TXT", "*.txt"}};
        }
        m_startFolder = core::localFolder(m_session, folder);
        const std::string chosen =
            m_session.ui().openFile(title, m_startFolder, filters).value_or(std::string());
        if (Table* cfg = m_session.area("cfg"); cfg != nullptr && !cfg->eof()) {
            try {
                cfg->replace("importdir", Value(core::GetFileDir(chosen)));
            } catch (const platform::StoreError&) {
                // Another workstation holds the settings row: the folder is not remembered.
            }
        }
        if (m_fromCsv) {
            (void)m_session.modules.run(m_session, "import_from_donnelley", {Value(chosen)});
            return;
        }
        m_path = chosen;
    });
}

void CustomerImport::evaluate() {
    guarded([&] {
        if (m_loaded) {
            closeCustomerFile(m_session);
        }
        m_loaded = false;
        m_rows = 0;
        CustomerFileFormat format;
        if (m_kind == Kind::Dbf) {
            format.kind = CustomerFileFormat::Kind::Dbf;
        } else {
            format.columns = customerImportColumns();
        }
        std::optional<int64_t> count = loadCustomerFile(m_session, m_path, format);
        if (!count) {
            return;
        }
        Table* impfile = m_session.area(kCustomerFileAlias);
        if (impfile == nullptr || (impfile->schema().field("lastname") == nullptr &&
                                   impfile->schema().field("company") == nullptr)) {
            closeCustomerFile(m_session);
            m_session.ui().message(m_path +
                                   " has neither a lastname nor a company field: none of its "
                                   "rows could be imported.");
            return;
        }
        m_rows = *count;
        m_loaded = true;
    });
}

std::string CustomerImport::countText() const {
    return m_rows == 0 ? std::string() : withCommas(m_rows);
}

void CustomerImport::browse() {
    guarded([&] {
        if (!m_loaded || m_session.area(kCustomerFileAlias) == nullptr) {
            return;
        }
        ImportBrowse grid(m_session);
        m_session.screens().show(grid);
    });
}

void CustomerImport::setImportCode(std::string_view code) {
    m_importCode = platform::cutToWidth(code, 3);
}

void CustomerImport::sourceLookup() {
    guarded([&] {
        m_session.setMemvar("itemvalue", Value(std::string()));
        if (!m_session.modules.run(m_session, "advtlkup")) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        if (chosen != nullptr && !platform::alltrim(chosen->display()).empty()) {
            setDefaultSource(platform::alltrim(chosen->display()));
        }
    });
}

void CustomerImport::setDefaultSource(std::string_view key) {
    m_defaultSource = platform::upper(platform::cutToWidth(key, 9));
}

bool CustomerImport::leaveDefaultSource() {
    const std::string key = platform::alltrim(m_defaultSource);
    if (key.empty()) {
        return true;
    }
    std::unique_ptr<Table> adverts = core::openDataSetApart(m_session, "adverts", "_import",
                                                            "advert");
    if (adverts != nullptr && adverts->seek(Value(key), platform::SeekMode::Exact)) {
        return true;
    }
    m_session.ui().message(std::string(kNoSourceKeyText));
    m_focus = "txtAdvert";
    return false;
}

void CustomerImport::import() {
    guarded([&] {
        if (!m_loaded || !leaveDefaultSource()) {
            return;
        }
        (void)ImportValidBtn();
    });
}

void CustomerImport::exit() {
    guarded([&] {
        closeCustomerFile(m_session);
        m_loaded = false;
        close();
    });
}

CustomerImport::Verdict CustomerImport::Duplicate(const Record& row) {
    const Value key = m_run->key(row);
    if (m_run->countFound(key) == 0) {
        return Verdict::Import;
    }
    if (!m_viewEach) {
        return Verdict::SetAside;
    }
    // Nothing waits unwritten while the operator decides, and the list shows the run's own
    // new customers too.
    if (!m_run->flush()) {
        return Verdict::Cancel;
    }
    Table& dupcusts = m_run->buildDupcusts(key);
    ImportDuplicates dialog(m_session, row, dupcusts);
    m_session.screens().show(dialog);
    (void)m_session.closeArea("dupcusts");
    switch (dialog.answer()) {
        case ImportDuplicates::Answer::ImportThis:
            return Verdict::Import;
        case ImportDuplicates::Answer::SkipThis:
            return Verdict::SetAside;
        case ImportDuplicates::Answer::SkipAll:
            m_viewEach = false;
            return Verdict::SetAside;
        case ImportDuplicates::Answer::ImportAll:
            m_importAll = true;
            return Verdict::Import;
        case ImportDuplicates::Answer::Cancel:
            m_cancel = true;
            return Verdict::Cancel;
    }
    return Verdict::SetAside;
}

int CustomerImport::ImportValidBtn() {
    if (!m_session.ui().yesno(std::string(kImportDataQuestion), true)) {
        return 0;
    }
    m_importAll = false;
    m_cancel = false;
    Table* impfile = m_session.area(kCustomerFileAlias);
    Run run(m_session);
    if (impfile == nullptr || !run.ready()) {
        return 0;
    }
    m_run = &run;
    struct RunReset {
        Run*& run;
        ~RunReset() { run = nullptr; }
    } reset{m_run};

    const platform::Date today = m_session.clock().today();
    const bool rowImportCode = impfile->schema().field("importcode") != nullptr;
    const std::string defaultSource = platform::alltrim(m_defaultSource);
    const int64_t addedBefore = m_added;
    std::unique_ptr<platform::Progress> progress =
        m_session.ui().progress(std::string(kImportTitle), std::max<int64_t>(m_rows, 1), false);
    auto showProgress = [&] {
        (void)progress->update(m_processed, "Record Processed: " + std::to_string(m_processed) +
                                                "  Record Added: " + std::to_string(m_added));
    };
    // Writes the open chunk; after a row that cannot be stored the run ends with a message
    // naming it, and what was written before it stays.
    auto flush = [&] {
        const bool written = run.flush();
        m_added = addedBefore + run.written();
        if (!written) {
            progress.reset();
            m_session.ui().message(m_path + ", row " + std::to_string(run.failedRow()) + ": " +
                                   run.failure());
        }
        return written;
    };
    auto refuse = [&](int64_t ordinal, const std::string& field) {
        if (flush()) {
            progress.reset();
            m_session.ui().message(m_path + ", row " + std::to_string(ordinal) + ": the value of " +
                                   field + " does not suit its field.");
        }
        return 0;
    };

    // The fields each new customer and each set-aside row take from the import row.
    const std::vector<FieldCopy> custFields =
        fieldCopies(impfile->schema(), run.cust().schema(), [](std::string_view name) {
            return !ownField(name);
        });
    const std::vector<FieldCopy> dupFields =
        fieldCopies(impfile->schema(), run.custdups().schema(),
                    [](std::string_view name) { return name != "importdate"; });

    int64_t ordinal = 0;
    int64_t added = 0;  // customers of this run, written or waiting in the chunk
    impfile->goTop();
    while (!impfile->eof() && !m_cancel) {
        // The rows come a chunk at a time, so the writes in between read nothing again.
        std::vector<Record> rows;
        for (; !impfile->eof() && rows.size() < kChunkRows; impfile->skip()) {
            rows.push_back(impfile->record());
        }
        const Table::Position next = impfile->position();
        int64_t reserved = 0;  // numbers of the block still to give in this chunk
        int64_t nextNumber = 0;
        for (size_t at = 0; at < rows.size(); ++at) {
            const Record& row = rows[at];
            ++ordinal;
            if (platform::alltrim(textOf(row, "lastname")).empty() &&
                platform::alltrim(textOf(row, "company")).empty()) {
                continue;
            }
            m_processed = ordinal;
            if (!m_importAll) {
                const Verdict verdict = Duplicate(row);
                if (!run.failure().empty()) {
                    (void)flush();
                    return 0;
                }
                if (verdict == Verdict::Cancel) {
                    break;
                }
                if (verdict == Verdict::SetAside) {
                    Record dup(run.custdups().schema());
                    if (const std::string bad = copyFields(row, dupFields, dup); !bad.empty()) {
                        return refuse(ordinal, bad);
                    }
                    dup.set("importdate", Value(today));
                    run.addSetAside(std::move(dup), ordinal);
                    continue;
                }
            }
            // The numbers come a block at a time, as many as rows are left in the chunk, so
            // the next-number row is written once a chunk rather than once a row; what a
            // block has left over when the chunk ends is never given out.
            if (reserved == 0) {
                reserved = static_cast<int64_t>(rows.size() - at);
                nextNumber = core::GetRecNoBlock(m_session, "cust", "custnum", reserved);
                if (nextNumber == -1) {
                    (void)flush();
                    progress.reset();
                    m_session.ui().message(std::string(kNoCustnumText));
                    return -1;
                }
            }
            const int64_t custnum = nextNumber++;
            --reserved;
            Record customer(run.cust().schema());
            if (const std::string bad = copyFields(row, custFields, customer); !bad.empty()) {
                return refuse(ordinal, bad);
            }
            platform::Date entdate;
            if (row.has("entdate")) {
                std::optional<Value> value =
                    convertTo(platform::FieldDef{"entdate", 'D', 8, 0}, row.get("entdate"));
                if (!value) {
                    return refuse(ordinal, "entdate");
                }
                entdate = value->date();
            }
            const std::string source = platform::alltrim(textOf(row, "custadvert"));
            const std::string salesId = platform::alltrim(textOf(row, "sales_id"));
            customer.set("custnum", Value(custnum));
            customer.set("altcustnum", Value(platform::alltrim(textOf(row, "custnum"))));
            customer.set("importdate", Value(today));
            customer.set("custtype", Value("P"));
            customer.set("active", Value(true));
            customer.set("custadvert", Value(source.empty() ? defaultSource : source));
            customer.set("importcode",
                         Value(rowImportCode ? textOf(row, "importcode") : m_importCode));
            customer.set("entdate", Value(entdate.isEmpty() ? today : entdate));
            customer.set("revdate", Value(today));
            customer.set("sales_id", Value(salesId.empty() ? m_session.login.lastid : salesId));
            run.addCustomer(std::move(customer), run.key(row), ordinal);
            ++added;
            m_added = addedBefore + added;
        }
        if (!flush()) {
            return 0;
        }
        showProgress();
        impfile->restore(next);
    }
    if (!flush()) {
        return 0;
    }
    showProgress();
    progress.reset();
    m_session.ui().message(std::string(kImportCompleteText) + "\n" + importCountText(m_added) +
                           std::string(kRecordsAddedText));
    return 0;
}

void registerCustomerImport(core::Modules& modules) {
    modules.add("import", [](core::Session& session, const std::vector<Value>&) {
        CustomerImport screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::customers
