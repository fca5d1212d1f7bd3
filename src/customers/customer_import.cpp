#include "customers/customer_import.h"

#include <chrono>
#include <filesystem>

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
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// New customers (and set-aside rows) written per transaction: a kill loses at most these.
constexpr size_t kChunkRows = 500;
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

/// The tables and statements of one run, and its open chunk of writes.
class CustomerImport::Run {
public:
    explicit Run(core::Session& session) : m_session(session) {
        m_cust = core::openDataSetApart(session, "cust", "_import");
        m_custdups = core::openDataSetApart(session, "custdups", "_import");
        if (m_cust == nullptr || m_custdups == nullptr) {
            return;
        }
        const platform::TableSchema& schema = m_cust->schema();
        std::string zipColumn;
        for (const platform::CompiledTag& tag : schema.tags()) {
            if (tag.def.name == "sbzipcode") {
                zipColumn = tag.column;
            }
        }
        // Case counts in all three: the columns compare as stored on both engines.
        m_where = " FROM " + lookup_tables::sourceOf(*m_cust) + " c WHERE c." + zipColumn +
                  " = ? AND c.lastname = ? AND rtrim(substr(c.addr, 1, 5)) = ?";
        m_count = "SELECT COUNT(*)" + m_where;
    }
    ~Run() { (void)m_session.closeArea("dupcusts"); }

    bool ready() const { return m_cust != nullptr && m_custdups != nullptr; }
    Table& cust() { return *m_cust; }
    Table& custdups() { return *m_custdups; }
    platform::Connection& connection() { return m_cust->database().connection(); }

    /// The keys of the duplicate rule for a row.
    std::vector<Value> keys(const Record& row) const {
        auto cut = [&](std::string_view field, size_t width) {
            return platform::rtrim(platform::cutToWidth(textOf(row, field), width));
        };
        const platform::FieldDef* last = m_cust->schema().field("lastname");
        return {Value(platform::padRight(platform::cutToWidth(textOf(row, "zipcode"), 5), 5)),
                Value(cut("lastname", static_cast<size_t>(last->width))), Value(cut("addr", 5))};
    }
    int64_t countFound(const std::vector<Value>& keys) {
        platform::Statement& statement = connection().cached(m_count);
        statement.reset();
        statement.bindAll(keys);
        int64_t found = statement.step() ? statement.columnInt(0) : 0;
        statement.reset();
        return found;
    }
    Table& buildDupcusts(const std::vector<Value>& keys) {
        const std::string select =
            "SELECT " +
            lookup_tables::columnList(*m_session.store().registry().layout("dupcusts"), "c.") +
            m_where + " ORDER BY c.lastname, c._recno";
        return lookup_tables::rebuildWorkArea(m_session, "dupcusts", select, keys);
    }

    /// Starts the chunk's transaction when none is open.
    void write() {
        if (!m_chunk) {
            m_chunk = std::make_unique<platform::Transaction>(connection());
            m_written = 0;
        }
    }
    /// Counts a row written; commits the chunk when full. True when it did.
    bool written() {
        if (++m_written >= kChunkRows) {
            commit();
            return true;
        }
        return false;
    }
    void commit() {
        if (m_chunk) {
            m_chunk->commit();
            m_chunk.reset();
        }
    }

private:
    core::Session& m_session;
    std::unique_ptr<Table> m_cust;
    std::unique_ptr<Table> m_custdups;
    std::string m_where;
    std::string m_count;
    std::unique_ptr<platform::Transaction> m_chunk;
    size_t m_written = 0;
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
    const std::vector<Value> keys = m_run->keys(row);
    if (m_run->countFound(keys) == 0) {
        return Verdict::Import;
    }
    if (!m_viewEach) {
        return Verdict::SetAside;
    }
    // No write transaction stays open while the operator decides.
    m_run->commit();
    Table& dupcusts = m_run->buildDupcusts(keys);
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
    std::unique_ptr<platform::Progress> progress =
        m_session.ui().progress(std::string(kImportTitle), std::max<int64_t>(m_rows, 1), false);
    auto showProgress = [&] {
        (void)progress->update(m_processed, "Record Processed: " + std::to_string(m_processed) +
                                                "  Record Added: " + std::to_string(m_added));
    };

    // A row that cannot be stored ends the run with a message naming it; what was written
    // before it stays.
    auto refuse = [&](int64_t ordinal, const std::string& what) {
        run.commit();
        progress.reset();
        m_session.ui().message(m_path + ", row " + std::to_string(ordinal) + ": " + what);
    };
    auto setAside = [&](const Record& row, int64_t ordinal) {
        Record dup(run.custdups().schema());
        for (const platform::FieldDef& field : dup.schema().fields()) {
            if (field.name != "importdate" && row.has(field.name)) {
                std::optional<Value> value = convertTo(field, row.get(field.name));
                if (!value) {
                    refuse(ordinal, "the value of " + field.name + " does not suit its field.");
                    return false;
                }
                dup.set(field.name, *value);
            }
        }
        dup.set("importdate", Value(today));
        run.write();
        (void)run.custdups().append(dup);
        if (run.written()) {
            showProgress();
        }
        return true;
    };

    int64_t ordinal = 0;
    impfile->goTop();
    while (!impfile->eof()) {
        // The rows come a chunk at a time, so the writes in between read nothing again.
        std::vector<Record> rows;
        for (; !impfile->eof() && rows.size() < kChunkRows; impfile->skip()) {
            rows.push_back(impfile->record());
        }
        const Table::Position next = impfile->position();
        for (const Record& row : rows) {
            ++ordinal;
            if (platform::alltrim(textOf(row, "lastname")).empty() &&
                platform::alltrim(textOf(row, "company")).empty()) {
                continue;
            }
            m_processed = ordinal;
            if (!m_importAll) {
                const Verdict verdict = Duplicate(row);
                if (verdict == Verdict::Cancel) {
                    break;
                }
                if (verdict == Verdict::SetAside) {
                    if (!setAside(row, ordinal)) {
                        return 0;
                    }
                    continue;
                }
            }
            const int64_t custnum = core::GetRecNo(m_session, "cust", "custnum");
            if (custnum == -1) {
                run.commit();
                progress.reset();
                m_session.ui().message(std::string(kNoCustnumText));
                return -1;
            }
            Record customer(run.cust().schema());
            for (const platform::FieldDef& field : customer.schema().fields()) {
                if (ownField(field.name) || !row.has(field.name)) {
                    continue;
                }
                std::optional<Value> value = convertTo(field, row.get(field.name));
                if (!value) {
                    refuse(ordinal, "the value of " + field.name + " does not suit its field.");
                    return 0;
                }
                customer.set(field.name, *value);
            }
            const std::string source = platform::alltrim(textOf(row, "custadvert"));
            const std::string salesId = platform::alltrim(textOf(row, "sales_id"));
            platform::Date entdate;
            if (row.has("entdate")) {
                std::optional<Value> value =
                    convertTo(platform::FieldDef{"entdate", 'D', 8, 0}, row.get("entdate"));
                if (!value) {
                    refuse(ordinal, "the value of entdate does not suit its field.");
                    return 0;
                }
                entdate = value->date();
            }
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
            run.write();
            try {
                platform::Transaction one(run.connection());
                (void)run.cust().append(customer);
                one.commit();
            } catch (const platform::StoreError& error) {
                refuse(ordinal, error.what());
                return 0;
            }
            ++m_added;
            if (run.written()) {
                showProgress();
            }
        }
        if (m_cancel) {
            break;
        }
        impfile->restore(next);
    }
    run.commit();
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
