/*
 * Builds the item information screen from a work-table lookup, then lets the user attach or change
 * the item's picture. Data goes one way at opening: open calls load, which copies the master row
 * into members and, for a kit, fills a component work table as well as a list in memory. The
 * display texts and the stock test are computed from those members alone, so they show the stock
 * as it was when the screen opened. Picture changes go through storeImage, which writes either
 * through the SQL cursor layer or straight to the stock record under a record lock, and the member
 * follows only after a successful write.
 */
#include "inventory/item_notes.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

#include "inventory/sku_pictures.h"
#include "inventory/sku_work_tables.h"
#include "inventory/warehouses.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::inventory {

using core::Session;
using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kSetsTemp = "setstemp";
// With the 2 ms pause passed in storeImage, this gives up after roughly two seconds of waiting.
constexpr int kImageLockAttempts = 1000;

using platform::textOf;

// Anything that is neither a date nor a date-time gives a default Date, the same value from which
// load starts its search for a kit's latest date.
Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    return value.isDateTime() ? value.dateTime().date() : Date();
}

/// The item tables as this session reads them (the local copies in SQL mode).
Table* itemTable(Session& session, const char* name) {
    return core::openedTable(session, name, session.dataSet.datadir);
}

/// Stands the table on the row whose field holds the key exactly; the order is the tag's.
bool seekExact(Table& table, const char* tag, const std::string& key) {
    // Changes both the order and the position of the table, so callers that borrow a session table
    // hold a KeptPlace around it.
    return table.setOrder(tag) && table.seek(Value(key), platform::SeekMode::Exact);
}

// The fallback serves a table whose layout lacks the field.
size_t fieldWidth(Table& table, std::string_view field, size_t fallback) {
    const platform::FieldDef* def = table.schema().field(field);
    return def != nullptr ? static_cast<size_t>(def->width) : fallback;
}

}  // namespace

std::string itemFigure(int64_t n) {
    const std::string digits = std::to_string(n);
    const size_t first = n < 0 ? 1 : 0;  // past the sign
    std::string out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains, except before the first
        // digit. 1234567 gets one with 6 and with 3 digits left, giving "1,234,567"; -123 has 3
        // left at its first digit and stays "-123".
        if (i > first && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

ItemNote::ItemNote(Session& session, std::string item)
    : m_session(session), m_item(std::move(item)) {}

// Runs also when open drops a screen whose load failed, so the work table does not outlast the
// object.
ItemNote::~ItemNote() {
    m_session.closeArea(kSetsTemp);
}

std::unique_ptr<ItemNote> ItemNote::open(Session& session, std::string_view item) {
    // std::make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<ItemNote> screen(new ItemNote(session, platform::rtrim(std::string(item))));
    if (!screen->load()) {
        session.ui().message(std::string(kItemNoteError121));
        return nullptr;
    }
    return screen;
}

// False means that no master row could be found, which open turns into the error message. A plain
// item is finished after the master's fields; only a kit goes on to its components.
bool ItemNote::load() {
    if (!SetSKUCursorByItem(m_session, {Value(m_item)})) {
        return false;
    }
    Table* master = m_session.area("SKU");
    if (master == nullptr || master->eof()) {
        return false;
    }
    m_sku = textOf(master->get("sku"));
    m_description = textOf(master->get("defaultdsc"));
    m_onhand = platform::integerOf(master->get("onhand"));
    m_safestk = platform::integerOf(master->get("safestk"));
    m_reserved = platform::integerOf(master->get("reserved"));
    m_kit = platform::logicalOf(master->get("setsku"));
    m_itemNotes = textOf(master->get("itemnotes"));
    m_image = platform::alltrim(textOf(master->get("image")));
    m_expected = dateOf(master->get("expectdate"));
    m_backorderNotes = textOf(master->get("bkodrcmts"));
    if (!m_kit) {
        return true;
    }

    // The selected area is noted before the work table is added and selected again afterwards, so
    // the caller's selection survives. Closing the area first drops rows left from an earlier kit.
    const std::string selected = m_session.selected();
    m_session.closeArea(kSetsTemp);
    Table& sets = m_session.addArea(platform::WorkTable::create(
        m_session.store().work(), m_session.store().registry().layout(kSetsTemp)));
    m_session.select(selected);
    const size_t skuWidth = fieldWidth(sets, "sku", 18);
    std::unique_ptr<Table> bom = core::openDataSetApart(m_session, "bom", "_itemnote", "parentsku");
    Table* stock = itemTable(m_session, "skumast");
    if (bom != nullptr && bom->seek(Value(m_sku), platform::SeekMode::Exact)) {
        // The parentsku order keeps a kit's rows together, so the walk can stop at the first row
        // of another parent. A different order would cut the list short.
        for (; !bom->eof() && textOf(bom->get("parentsku")) == m_sku; bom->skip()) {
            ItemNoteComponent component;
            component.compsku = textOf(bom->get("compsku"));
            component.qty = platform::integerOf(bom->get("qty"));
            platform::Record row(sets.schema());
            row.set("parentsku", Value(m_sku));
            row.set("compsku", Value(component.compsku));
            row.set("qty", Value(component.qty));
            if (stock != nullptr) {
                // The stock table belongs to the session, so its place is restored after each
                // component. A component without a stock row keeps zero figures and an empty
                // description, and is therefore short as soon as the kit needs one unit.
                platform::KeptPlace kept(*stock);
                if (seekExact(*stock, "sku", component.compsku)) {
                    component.description = textOf(stock->get("defaultdsc"));
                    component.onhand = platform::integerOf(stock->get("onhand"));
                    component.reserved = platform::integerOf(stock->get("reserved"));
                    component.safestk = platform::integerOf(stock->get("safestk"));
                    component.expectdate = dateOf(stock->get("expectdate"));
                    component.bkodrcmts = textOf(stock->get("bkodrcmts"));
                    row.set("sku", stock->get("sku"));
                }
            }
            // With 10 on hand, 3 reserved and 2 safety stock, 5 are available: enough for a
            // quantity of 5, short for 6.
            component.avail = component.onhand - component.reserved - component.safestk;
            row.set("defaultdsc", Value(component.description));
            row.set("onhand", Value(component.onhand));
            row.set("reserved", Value(component.reserved));
            row.set("safestk", Value(component.safestk));
            row.set("expectdate", Value(component.expectdate));
            row.set("bkodrcmts", Value(component.bkodrcmts));
            row.set("avail", Value(component.avail));
            (void)sets.append(row);
            m_components.push_back(std::move(component));
        }
    }
    sets.goTop();

    // A kit's date and notes are those of its short components, for the display only.
    m_expected = Date();
    // The values read from the kit's own master above are discarded here, so a kit with no short
    // component ends with a default date and no notes.
    m_backorderNotes.clear();
    for (const ItemNoteComponent& component : m_components) {
        if (!component.shortOf()) {
            continue;
        }
        if (component.expectdate > m_expected) {
            m_expected = component.expectdate;
        }
        if (!platform::alltrim(component.bkodrcmts).empty()) {
            if (!m_backorderNotes.empty()) {
                m_backorderNotes += "\r";
            }
            m_backorderNotes +=
                platform::padRight(component.compsku, skuWidth) + " - " + component.bkodrcmts;
        }
    }
    return true;
}

std::string ItemNote::inventoryText() const {
    return m_kit ? "KIT" : itemFigure(m_onhand);
}

std::string ItemNote::safetyText() const {
    return m_kit ? "KIT" : itemFigure(m_safestk);
}

std::string ItemNote::reservedText() const {
    return m_kit ? "KIT" : itemFigure(m_reserved);
}

// A plain item's result can be negative: 5 on hand, 2 safety stock and 8 reserved show as "-5".
std::string ItemNote::availableText() const {
    return m_kit ? "KIT >" : itemFigure(m_onhand - m_safestk - m_reserved);
}

bool ItemNote::inStock() const {
    if (!m_kit) {
        return m_onhand - m_safestk - m_reserved > 0;
    }
    // A kit with no component rows has none that is short and so counts as in stock.
    return std::none_of(m_components.begin(), m_components.end(),
                        [](const ItemNoteComponent& c) { return c.shortOf(); });
}

std::string ItemNote::imageButtonCaption() const {
    return std::string(showsPicture() ? kViewEditImageCaption : kAddImageCaption);
}

bool ItemNote::storeImage(const std::string& path) {
    Table* copy = m_session.area("SKU");
    if (m_session.sql.glsql) {
        // The server takes the one changed field of the copy through the cursor layer.
        if (copy == nullptr || copy->eof()) {
            return false;
        }
        // Kept so that the copy can be put back when the update is refused; otherwise it would
        // show a picture that was not stored.
        const Value before = copy->get("image");
        copy->replace("image", Value(path));
        if (!TableUpdateRemoteCursor(m_session, {Value("SKU")})) {
            copy->replace("image", before);
            return false;
        }
        return true;
    }
    Table* master = itemTable(m_session, "skumast");
    if (master == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*master);
    if (!seekExact(*master, "sku", m_sku)) {
        return false;
    }
    platform::Database& db = master->database();
    // Table and record number are taken once, before the write, so that every unlock names the
    // record that was locked.
    const platform::LockTable lockTable = master->lockTable();
    const int64_t recno = master->recno();
    // Without a lock backend the record is written with no lock, and the unlocks below are skipped
    // too.
    const bool locking = db.lockBackend() != nullptr;
    if (locking && !db.locks().lockRecord(
                       lockTable, recno,
                       platform::LockRetry{kImageLockAttempts, std::chrono::milliseconds(2)})) {
        m_session.ui().message(std::string(kImageRecordInUseText));
        return false;
    }
    // A failed write must still release the record, or other workstations would stay locked out;
    // the exception then goes on to the caller.
    try {
        master->replace("image", Value(path));
    } catch (...) {
        if (locking) {
            db.locks().unlockRecord(lockTable, recno);
        }
        throw;
    }
    if (locking) {
        db.locks().unlockRecord(lockTable, recno);
    }
    // The copy follows only after the master is written, and a missing copy does not make the call
    // fail.
    if (copy != nullptr && !copy->eof()) {
        copy->replace("image", Value(path));
    }
    return true;
}

void ItemNote::viewEditImage() {
    guarded([&] {
        Table* skus = itemTable(m_session, "skus");
        Table* master = itemTable(m_session, "skumast");
        if (skus == nullptr || master == nullptr) {
            return;
        }
        {
            // Confirms that the item still leads to a stock record before anything is asked. The
            // block ends here so that both tables are back in place before the dialogs and the
            // picture module run.
            platform::KeptPlace keptSkus(*skus);
            platform::KeptPlace keptMaster(*master);
            if (!seekExact(*skus, "item", m_item) ||
                !seekExact(*master, "sku", textOf(skus->get("sku")))) {
                return;
            }
        }
        if (m_image.empty()) {
            const std::string remembered = config::rowText(m_session, "datacfg", "skupicloc");
            // The error_code overload keeps an unreachable folder from throwing; the dialog then
            // gets an empty start folder.
            std::error_code error;
            const std::string start =
                !remembered.empty() && std::filesystem::is_directory(remembered, error)
                    ? remembered
                    : std::string();
            if (!m_session.ui().yesno(std::string(kNoImageQuestion))) {
                return;
            }
            const std::optional<std::string> chosen = m_session.ui().openFile(
                std::string(kSkuPictureDialogTitle), start, skuPictureFilters());
            if (!chosen || platform::alltrim(*chosen).empty()) {
                return;
            }
            // Measured in characters against the field's width, so that a path too long for the
            // field is refused before anything is written.
            if (platform::charCount(*chosen) > fieldWidth(*master, "image", 150)) {
                m_session.ui().message(std::string(kImagePathTooLongText));
                return;
            }
            // The choice is stored before the picture module opens, so it remains even if that
            // module does not run.
            if (!storeImage(*chosen)) {
                return;
            }
            m_image = *chosen;
            // The folder is kept as chosen: on Linux an upper-cased path names another one.
            const std::string folder = std::filesystem::path(*chosen).parent_path().string();
            // The folder is remembered only when it differs by more than letter case, and only if
            // the settings row has the field.
            Table* datacfg = m_session.area("datacfg");
            if (datacfg != nullptr && !datacfg->eof() &&
                datacfg->schema().field("skupicloc") != nullptr &&
                platform::upper(folder) != platform::upper(remembered)) {
                datacfg->replace("skupicloc", Value(folder));
            }
        }
        std::string ended = m_image;
        {
            // The module gets the values both as variables and as arguments. Its result comes back
            // in the variable "image", which has to be read before this scope ends.
            core::PrivateMemvars working(m_session, {{"image", Value(m_image)},
                                                     {"sku", Value(m_sku)},
                                                     {"defaultdsc", Value(m_description)}});
            if (!m_session.modules.run(m_session, "sku_picture",
                                       {Value(m_image), Value(m_sku), Value(m_description)})) {
                return;
            }
            if (const Value* image = m_session.memvar("image");
                image != nullptr && image->isText()) {
                ended = platform::alltrim(image->text());
            }
        }
        // Runs even when the path is unchanged. An empty result clears the stored picture, and the
        // button then offers to add one again.
        if (storeImage(ended)) {
            m_image = ended;
        }
    });
}

void ItemNote::inventoryDetails() {
    guarded([&] { Call_Inventory_Form(m_session, m_item); });
}

void itemnote(Session& session, std::string_view item) {
    std::unique_ptr<ItemNote> screen = ItemNote::open(session, item);
    if (screen != nullptr) {
        session.screens().show(*screen);
    }
}

void registerItemNoteModules(core::Modules& modules) {
    modules.add("itemnote", [](Session& session, const std::vector<Value>& arguments) {
        // A missing or non-text argument is passed on as an empty item, and the lookup decides
        // what comes of it.
        itemnote(session,
                 !arguments.empty() && arguments[0].isText() ? arguments[0].text() : std::string());
    });
}

}  // namespace quorvane::inventory
