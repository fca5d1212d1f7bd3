/*
 * Copies the items of the catalog in the shared working copy either into a newly numbered catalog
 * or onto an existing one chosen from a list. Both ways first read the source rows through
 * buildFromcat, so the writing works from a snapshot and not from a table it is changing. A new
 * catalog and its items are written in one transaction. An existing one is updated item by item in
 * a serial write, where matching rows receive only the layout columns. A successful copy shows its
 * counts and closes the screen, while a failed one leaves it open.
 */
#include "marketing/catalog_copy.h"

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Mode names are compared after upper-casing, so these constants have to stay in capitals to match
// at all.
constexpr std::string_view kAddModeName = "ADD";
constexpr std::string_view kEditModeName = "EDIT";

std::unique_ptr<Table> apart(core::Session& session, const char* name, const char* tag) {
    return core::openDataSetApart(session, name, "_catcopy", tag);
}

int64_t wholeOf(const Value& value) {
    return value.isNumeric() ? value.integer() : 0;
}

// Gives 0 when the table or column is not in the registry, which makes setToTitle() refuse every
// title that is not empty.
size_t titleWidth(core::Session& session) {
    const platform::TableSchema* schema = session.store().registry().find("catalogs");
    const platform::FieldDef* field = schema == nullptr ? nullptr : schema->field("cattitle");
    return field == nullptr ? 0 : static_cast<size_t>(field->width);
}

/// The rows of a catalog in stored order, in the layout of `fromcat`, which is filled with
/// them (it stays in the session's work database until the next copy).
std::vector<Record> buildFromcat(core::Session& session, Table& catgskus, int64_t catnum) {
    platform::Store& store = session.store();
    // The older copy goes first: its going drops the stored table of its name.
    session.closeArea("fromcat");
    std::unique_ptr<platform::WorkTable> fromcat =
        platform::WorkTable::create(store.work(), store.registry().layout("fromcat"), "fromcat");
    platform::TableFilter filter;
    filter.conditions.push_back({"catnum", platform::Comparison::Equal, Value(catnum)});
    (void)catgskus.setOrder("");
    catgskus.setFilter(std::move(filter));
    std::vector<Record> rows;
    for (catgskus.goTop(); !catgskus.eof(); catgskus.skip()) {
        Record row(fromcat->schema());
        const Record& stored = catgskus.record();
        // Fields are matched by name while the index runs over the target layout, so the two
        // tables may order their columns differently and catgskus may have more of them.
        for (int i = 0; i < row.size(); ++i) {
            row.setAt(i, stored.get(row.schema().fields()[static_cast<size_t>(i)].name));
        }
        rows.push_back(std::move(row));
    }
    // Cleared because the caller goes on with this same table: left on the source's number, the
    // filter would hide the target catalog's rows from the later seek.
    catgskus.setFilter(platform::TableFilter{});
    // The work table gets its rows before ownership passes to the session; the returned vector is
    // separate, and the copy itself works only from that.
    fromcat->appendAll(rows);
    session.addArea(std::move(fromcat));
    return rows;
}

/// A row of `catgskus` holding every field of a `fromcat` row, in the catalog `catnum`.
Record copiedRow(const Table& catgskus, const Record& from, int64_t catnum) {
    Record row(catgskus.schema());
    for (int i = 0; i < row.size(); ++i) {
        row.setAt(i, from.get(row.schema().fields()[static_cast<size_t>(i)].name));
    }
    // Must follow the loop, which has just copied the source's number. Copying from catalog 3 to
    // 9, the row holds 3 until this line makes it 9.
    row.set("catnum", Value(catnum));
    return row;
}

}  // namespace

std::optional<CatalogCopyMode> catalogCopyMode(std::string_view name) {
    // Case and surrounding blanks do not matter: " edit " gives Edit. Any other word gives no
    // mode, and the registered module then opens nothing.
    const std::string mode = platform::upper(platform::alltrim(name));
    if (mode == kAddModeName) {
        return CatalogCopyMode::Add;
    }
    if (mode == kEditModeName) {
        return CatalogCopyMode::Edit;
    }
    return std::nullopt;
}

// The only columns copyToExisting() writes into a row the target already has; its other columns
// keep their values. The list is built once, so the returned reference stays valid.
const std::vector<std::string>& catalogLayoutColumns() {
    static const std::vector<std::string> columns = {
        "ad_width",  "ad_height", "ad_area", "page",       "secondpage",
        "thirdpage", "position",  "side",    "spaceexpns",
    };
    return columns;
}

CatalogCopy::CatalogCopy(core::Session& session, CatalogCopyMode mode)
    : m_session(session), m_mode(mode) {
    if (const std::optional<Record>& source = catalogScreens(session).catalog) {
        m_sourceTitle = platform::rtrim(source->get("cattitle").text());
        m_sourceNumber = wholeOf(source->get("catnum"));
    }
    if (std::unique_ptr<Table> catalogs = apart(session, "catalogs", "catnum")) {
        for (catalogs->goTop(); !catalogs->eof(); catalogs->skip()) {
            CatalogChoice choice;
            choice.catnum = wholeOf(catalogs->get("catnum"));
            choice.title = platform::rtrim(catalogs->get("cattitle").text());
            // The number is part of the line so that catalogs with equal titles can be told apart:
            // title "SPRING" with number 12 reads "SPRING  12".
            choice.line = choice.title + "  " + std::to_string(choice.catnum);
            m_choices.push_back(std::move(choice));
        }
    }
    m_selected = m_choices.empty() ? -1 : 0;
}

// A title that is too long is refused whole and the earlier one kept, so nothing is cut silently.
// The accepted text is stored in capitals, and blanks at its ends are removed only when the copy
// runs.
bool CatalogCopy::setToTitle(std::string_view typed) {
    if (!toTitleEnabled() || platform::charCount(typed) > titleWidth(m_session)) {
        return false;
    }
    m_toTitle = platform::upper(typed);
    return true;
}

// Moves the highlight only; choose() also takes over the title, which copyNow() requires before it
// does anything.
void CatalogCopy::select(int row) {
    if (row >= 0 && row < static_cast<int>(m_choices.size())) {
        m_selected = row;
    }
}

void CatalogCopy::choose(int row) {
    if (!listEnabled() || row < 0 || row >= static_cast<int>(m_choices.size())) {
        return;
    }
    m_selected = row;
    m_toTitle = m_choices[static_cast<size_t>(row)].title;
}

void CatalogCopy::setUpdate(CatalogCopyUpdate update) {
    if (optionsEnabled()) {
        m_update = update;
    }
}

// The result starts as false, so a copy that does not run to its end is reported as not done.
bool CatalogCopy::copy() {
    bool copied = false;
    guarded([&] { copied = copyNow(); });
    return copied;
}

bool CatalogCopy::copyNow() {
    const std::string title = platform::alltrim(m_toTitle);
    if (title.empty()) {
        m_session.ui().message(std::string(kCopyNoTitleText));
        ++m_titleFocus;
        return false;
    }
    // Counts of an earlier attempt are cleared, so the closing message describes this run alone.
    m_counts = {};
    bool copied = false;
    {
        // The enclosing block ends the notice's lifetime before the closing message is shown.
        platform::WaitNotice notice(m_session.ui(), std::string(kCopyingNotice) + title);
        if (m_mode == CatalogCopyMode::Add) {
            copied = copyToNew(title);
        } else if (m_selected >= 0) {
            // The target is taken by number from the highlighted entry and not looked up by title,
            // which need not be unique. With nothing highlighted, copied stays false.
            copied = copyToExisting(m_choices[static_cast<size_t>(m_selected)].catnum);
        }
    }
    // A failed copy skips the summary and leaves the screen open with its choices, so it can be
    // tried again.
    if (!copied) {
        return false;
    }
    std::string text = std::string(kCopyCompletedText) + "\n";
    if (m_mode == CatalogCopyMode::Add) {
        text += std::string(kSkusAddedText) + std::to_string(m_counts.added);
    } else if (m_update == CatalogCopyUpdate::AllSkus) {
        text += std::string(kSkusModifiedText) + std::to_string(m_counts.modified) + "\n" +
                std::string(kSkusAddedText) + std::to_string(m_counts.added);
    } else {
        text += std::string(kSkusModifiedText) + std::to_string(m_counts.modified);
    }
    m_session.ui().message(text);
    close();
    return true;
}

bool CatalogCopy::copyToNew(const std::string& title) {
    std::unique_ptr<Table> catgskus = apart(m_session, "catgskus", "");
    Table* catalogs = core::openedTable(m_session, "catalogs", m_session.dataSet.datadir,
                                        core::ModeClause::SHARED);
    if (catgskus == nullptr || catalogs == nullptr) {
        return false;
    }
    const std::vector<Record> from = buildFromcat(m_session, *catgskus, m_sourceNumber);
    // The number is taken through the numbered table, which it leaves without an order; the
    // list goes on in its own.
    const std::string order = catalogs->order();
    const int64_t catnum = nextCatalogNumber(m_session);
    // Checked before anything is written, so running out of numbers leaves the stored tables as
    // they were.
    if (catnum < 1) {
        m_session.ui().message(std::string(kNoCatalogNumberText));
        return false;
    }
    Record catalog(catalogs->schema());
    catalog.set("catnum", Value(catnum));
    catalog.set("cattitle", Value(title));
    catalog.set("active", Value(true));
    // The rows are prepared before the transaction begins, which keeps it down to the two appends
    // and the commit. If either append throws, the commit is not reached.
    std::vector<Record> rows;
    rows.reserve(from.size());
    for (const Record& row : from) {
        rows.push_back(copiedRow(*catgskus, row, catnum));
    }
    // The catalog never stands without its items, nor its items without it.
    {
        platform::Transaction tx(catgskus->database().connection());
        (void)catalogs->append(catalog);
        catgskus->appendAll(rows);
        tx.commit();
    }
    (void)catalogs->setOrder(order);
    catalogs->refresh();
    // The new catalog becomes the shared working copy. This takes the current row of catalogs, so
    // nothing may move that table to another row between the append and here.
    catalogScreens(m_session).catalog = catalogs->record();
    m_counts.added = static_cast<int64_t>(rows.size());
    m_newCatnum = catnum;
    return true;
}

bool CatalogCopy::copyToExisting(int64_t catnum) {
    std::unique_ptr<Table> catgskus = apart(m_session, "catgskus", "");
    if (catgskus == nullptr) {
        return false;
    }
    const std::vector<Record> from = buildFromcat(m_session, *catgskus, m_sourceNumber);
    // Set after buildFromcat(), which changes the order for its own walk. The seek below depends
    // on this order, so the copy gives up if it cannot be set.
    if (!catgskus->setOrder("catnumitem")) {
        return false;
    }
    const bool addMissing = m_update == CatalogCopyUpdate::AllSkus;
    CatalogCopyCounts counts;
    bool ran = false;
    const bool unlocked = platform::unlessRecordLocked([&] {
        ran = platform::runSerialWrite(*catgskus, [&] {
            // Reset inside the write, so that the counts start from zero if the body is run again
            // after a refused try.
            counts = {};
            for (const Record& row : from) {
                const Value key(catalogItemKey(catnum, row.get("item").text()));
                // Example: the source has A, B and C, the target A and C. A and C get the layout
                // columns, giving 2 modified; B is added as a full copy under AllSkus, and
                // otherwise passed over without being counted.
                if (catgskus->seek(key, platform::SeekMode::Exact)) {
                    std::vector<std::pair<std::string, Value>> layout;
                    for (const std::string& column : catalogLayoutColumns()) {
                        layout.emplace_back(column, row.get(column));
                    }
                    catgskus->replace(layout);
                    ++counts.modified;
                } else if (addMissing) {
                    (void)catgskus->append(copiedRow(*catgskus, row, catnum));
                    ++counts.added;
                }
            }
        });
    });
    // The lock is tested first because ran is false in that case too, and the user would otherwise
    // get the message about busy items and not the one about a locked item.
    if (!unlocked) {
        m_session.ui().message(std::string(kCatalogItemLockedText));
        return false;
    }
    if (!ran) {
        m_session.ui().message(std::string(kCatalogItemsBusyText));
        return false;
    }
    // Taken over only once the write has gone through, so a refused copy leaves the counts at
    // zero.
    m_counts = counts;
    return true;
}

void CatalogCopy::exit() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCopyExitQuestion))) {
            close();
        }
    });
}

// --- the launcher -------------------------------------------------------------------------

void catcopy(core::Session& session, CatalogCopyMode mode) {
    CatalogCopy screen(session, mode);
    session.screens().show(screen);
}

void registerCatalogCopyModules(core::Modules& modules) {
    modules.add("catcopy", [](core::Session& session, const std::vector<Value>& arguments) {
        // A missing argument or one that is not text becomes an empty name, which matches no mode,
        // so the call ends without opening the screen.
        const std::string name =
            !arguments.empty() && arguments[0].isText() ? arguments[0].text() : std::string();
        if (const std::optional<CatalogCopyMode> mode = catalogCopyMode(name)) {
            catcopy(session, *mode);
        }
    });
}

}  // namespace quorvane::marketing
