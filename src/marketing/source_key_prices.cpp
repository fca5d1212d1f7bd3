/*
 * Looks up, adds and edits the price a SKU has under a source key, one `advrtsku` row for each
 * pair. The reader and the screen find a row the same way: advertSkuKey() joins key and SKU into
 * one text, and seekPrice() seeks it exactly. The screen turns a typed item into a SKU through
 * `skus` and `skumast`, and save() checks everything before it hands over to saveNew() or
 * saveEdited(). The launcher works out the starting row from its arguments or the open work areas,
 * shows the screen and reports whether it saved.
 */
#include "marketing/source_key_prices.h"

#include <string>
#include <utility>
#include <vector>

#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "inventory/sku_lookup.h"
#include "platform/report/report_engine.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kPricesTable = "advrtsku";
constexpr const char* kPricesTag = "advertsku";
constexpr size_t kKeyWidth = 9;
// "9,999.99": four whole digits, two decimals.
constexpr int kPriceWholeDigits = 4;
constexpr int kPriceDecimals = 2;

// An area the session already has open is used as it stands, so its order and record pointer are
// shared with other code; that is why the seeks on it run under a KeptPlace.
Table* pricesTable(core::Session& session) {
    if (Table* open = session.area(kPricesTable)) {
        return open;
    }
    return core::openedTable(session, kPricesTable, session.dataSet.datadir,
                             core::ModeClause::SHARED);
}

Table* itemTable(core::Session& session, const char* name) {
    if (Table* open = session.area(name)) {
        return open;
    }
    return core::openedTable(session, name, session.dataSet.datadir);
}

std::string fieldText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

/// Stands the table on the row of a key and SKU, sought exactly on tag `advertsku`; false
/// when there is none.
bool seekPrice(Table& table, std::string_view key, std::string_view sku) {
    return table.setOrder(kPricesTag) &&
           table.seek(Value(advertSkuKey(key, sku)), platform::SeekMode::Exact);
}

}  // namespace

// `AB12` and `X-100` give `AB12`, five blanks, `X-100`. The padding keeps the parts apart: without
// it key `AB1` with SKU `2X` and key `AB12` with SKU `X` would seek the same row.
std::string advertSkuKey(std::string_view key, std::string_view sku) {
    return platform::padRight(platform::alltrim(key), kKeyWidth) + platform::alltrim(sku);
}

std::optional<Decimal> sourceKeySkuPrice(core::Session& session, std::string_view key,
                                         std::string_view sku) {
    const std::string trimmed = platform::alltrim(key);
    // A longer key does not fit the nine characters set aside for it in the seek text, so it is
    // refused before it could match something else.
    if (trimmed.empty() || platform::charCount(trimmed) > kKeyWidth) {
        return std::nullopt;
    }
    Table* prices = pricesTable(session);
    if (prices == nullptr) {
        return std::nullopt;
    }
    platform::KeptPlace kept(*prices);
    if (!seekPrice(*prices, trimmed, sku)) {
        // No value means there is no row for the pair; a row whose price is not numeric gives zero
        // instead.
        return std::nullopt;
    }
    const Value& price = prices->get("price");
    // The magnitude is returned: a row stored as -12.50 gives 12.50.
    return price.isNumeric() ? price.decimal().abs() : Decimal();
}

// --- the screen -----------------------------------------------------------------------------

AdvertSkuAe::AdvertSkuAe(core::Session& session, AdvertSkuMode mode, SourceKeySkuRow row)
    : m_session(session), m_mode(mode), m_advert(platform::alltrim(row.advert)) {
    // Add starts with the key alone; the fields below describe a row that exists.
    if (m_mode != AdvertSkuMode::Edit) {
        return;
    }
    m_item = platform::alltrim(row.item);
    m_sku = platform::alltrim(row.sku);
    // Kept apart from `m_sku` because saveEdited() finds the row by the SKU the screen was opened
    // with.
    m_editSku = m_sku;
    m_newPrice = row.price;
    m_newPriceText = row.price.toString(kPriceDecimals);
    if (Table* skumast = itemTable(m_session, "skumast")) {
        platform::KeptPlace kept(*skumast);
        // A SKU without a stock record leaves description and list price as they began. The
        // description here is the stock record's default, while lookUp() takes that of the `skus`
        // row.
        if (skumast->setOrder("sku") && skumast->seek(Value(m_sku), platform::SeekMode::Exact)) {
            m_desc = fieldText(skumast->get("defaultdsc"));
            const Value& unlist = skumast->get("unlist");
            m_listPrice = unlist.isNumeric() ? unlist.decimal() : Decimal();
        }
    }
}

std::string AdvertSkuAe::listPriceText() const {
    platform::ValueFormat format;
    format.decimals = kPriceDecimals;
    format.thousands = true;
    return platform::formatValue(Value(m_listPrice), format, kPriceDecimals);
}

int AdvertSkuAe::itemWidth() const {
    const platform::TableSchema* skus = m_session.store().registry().find("skus");
    const platform::FieldDef* item = skus == nullptr ? nullptr : skus->field("item");
    return item == nullptr ? 18 : item->width;
}

// Only the text changes here: SKU, description and list price still belong to the earlier entry
// until leaveItem() or save() looks the new one up.
bool AdvertSkuAe::setItem(std::string_view typed) {
    if (!itemEditable() || platform::charCount(typed) > static_cast<size_t>(itemWidth())) {
        return false;
    }
    m_item = platform::upper(typed);
    return true;
}

void AdvertSkuAe::clearFound() {
    m_sku.clear();
    m_desc.clear();
    m_listPrice = Decimal();
}

// Goes from the entry to a row of `skus`, and from that row's SKU to the stock record in
// `skumast`. The fields are set only when both are found; otherwise they are cleared, so nothing
// of an earlier item stays beside the new entry. The messages appear only when `say` is true.
bool AdvertSkuAe::lookUp(const std::string& entry, bool say) {
    Table* skus = itemTable(m_session, "skus");
    bool found = false;
    std::string sku;
    std::string desc;
    if (skus != nullptr) {
        platform::KeptPlace kept(*skus);
        // The first item, in item order, whose number begins with the entry.
        found = skus->setOrder("item") && skus->seek(Value(entry), platform::SeekMode::Prefix);
        // Entry `AB1` stops at `AB100` when that is the first item beginning so; SKU and
        // description are then those of `AB100`, while `m_item` keeps the entry.
        if (found) {
            sku = fieldText(skus->get("sku"));
            desc = fieldText(skus->get("desc"));
        }
    }
    if (!found) {
        if (say) {
            m_session.ui().message(std::string(kItemNotInSkusText) + entry +
                                   std::string(kItemNotInSkusTail));
        }
        clearFound();
        return false;
    }
    Table* skumast = itemTable(m_session, "skumast");
    bool stocked = false;
    Decimal unlist;
    if (skumast != nullptr) {
        platform::KeptPlace kept(*skumast);
        stocked = skumast->setOrder("sku") && skumast->seek(Value(sku), platform::SeekMode::Exact);
        if (stocked) {
            const Value& price = skumast->get("unlist");
            unlist = price.isNumeric() ? price.decimal() : Decimal();
        }
    }
    if (!stocked) {
        if (say) {
            m_session.ui().message(std::string(kSkuNotInSkumastText) + sku +
                                   std::string(kSkuNotInSkumastTail));
        }
        clearFound();
        return false;
    }
    m_sku = sku;
    m_desc = desc;
    m_listPrice = unlist;
    return true;
}

// The same seek as the first step of lookUp(), but no field is touched, so an edit can be checked
// without its SKU being replaced.
bool AdvertSkuAe::itemOnFile(const std::string& entry) {
    Table* skus = itemTable(m_session, "skus");
    if (skus == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*skus);
    return skus->setOrder("item") && skus->seek(Value(entry), platform::SeekMode::Prefix);
}

void AdvertSkuAe::leaveItem() {
    guarded([&] {
        const std::string entry = platform::alltrim(m_item);
        if (!itemEditable() || entry.empty()) {
            return;
        }
        m_item = entry;
        (void)lookUp(entry, true);
    });
}

void AdvertSkuAe::selectItem() {
    guarded([&] {
        if (!itemEditable()) {
            return;
        }
        const std::string chosen = inventory::lookupChoice(m_session, "skulkup");
        if (chosen.empty()) {
            m_item.clear();
            m_sku.clear();
            m_desc.clear();
            return;
        }
        m_item = platform::upper(chosen);
        (void)lookUp(m_item, true);
    });
}

void AdvertSkuAe::duplicate() {
    guarded([&] {
        if (!itemEditable()) {
            return;
        }
        const Value* last = m_session.memvar("gccatskutoduplicate");
        // The value starts the run as a logical: that is no item yet.
        const std::string item =
            last != nullptr && last->isText() ? platform::alltrim(last->text()) : std::string();
        // The question is asked only when the box holds text, as the `||` below stops at an empty
        // one. Only the item is copied; its SKU is looked up when the box is left or on save.
        if (item.empty()) {
            m_session.ui().message(std::string(kNoSkuToDuplicateText));
        } else if (platform::alltrim(m_item).empty() ||
                   m_session.ui().yesno(std::string(kOverwriteEntryQuestion))) {
            m_item = item;
        }
        m_focus = Focus::Item;
    });
}

// Commas and a leading minus are taken off before the mask is applied: `-1,234.50` is tested as
// `1234.50` and kept as -1234.50. Text the mask refuses returns false, with price and text both
// unchanged.
bool AdvertSkuAe::setNewPrice(std::string_view typed) {
    std::string text;
    for (const char c : platform::alltrim(typed)) {
        if (c != ',') {
            text += c;
        }
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.erase(0, 1);
    }
    const std::optional<Decimal> value =
        core::maskedNumber(text, kPriceWholeDigits, kPriceDecimals);
    if (!value) {
        return false;
    }
    m_newPrice = negative ? -*value : *value;
    m_newPriceText = std::string(typed);
    return true;
}

bool AdvertSkuAe::saveNew() {
    Table* prices = pricesTable(m_session);
    if (prices == nullptr) {
        return false;
    }
    platform::Record row(prices->schema());
    row.set("advert", Value(m_advert));
    row.set("item", Value(platform::alltrim(m_item)));
    row.set("sku", Value(m_sku));
    row.set("price", Value(m_newPrice));
    // `ran` false means the write did not take place, and `onFile` then says nothing; `ran` and
    // `onFile` both true mean the pair already has a row. Hence `ran` is tested first below.
    bool onFile = false;
    bool ran = false;
    {
        platform::KeptPlace kept(*prices);
        // The check of another add and this append in one write: two workstations adding
        // one SKU under one key at once store it once.
        ran = platform::runSerialWrite(*prices, [&] {
            onFile = seekPrice(*prices, m_advert, m_sku);
            if (!onFile) {
                (void)prices->append(row);
            }
        });
    }
    if (!ran) {
        m_session.ui().message(std::string(kSkuPricesBusyText));
        return false;
    }
    if (onFile) {
        m_session.ui().message(std::string(kSkuAlreadyAddedText));
        m_focus = Focus::Item;
        return false;
    }
    return true;
}

bool AdvertSkuAe::saveEdited() {
    Table* prices = pricesTable(m_session);
    if (prices == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*prices);
    if (!seekPrice(*prices, m_advert, m_editSku)) {
        m_session.ui().message(std::string(kPriceRowMissingText));
        // There is no row left to edit, so the screen closes although nothing was saved.
        close();
        return false;
    }
    // The price alone: the item and SKU of the row stay as stored.
    return core::writeOrSayBusy(m_session, kSkuPriceInUseText,
                                [&] { prices->replace("price", Value(m_newPrice)); });
}

// The checks run in order and the first to fail ends the save, so the user sees one message at a
// time. `saved` turns true only through the write itself, so each early return gives false.
bool AdvertSkuAe::save() {
    bool saved = false;
    guarded([&] {
        const std::string entry = platform::alltrim(m_item);
        // 1. The item is on file. In Add mode its SKU is taken again from it, so a save
        //    reached before the item box was left stores the SKU of the item shown.
        const bool found = itemOnFile(entry);
        // Silent, because a failed look-up leaves `m_sku` empty and step 4 reports that.
        if (found && m_mode == AdvertSkuMode::Add) {
            (void)lookUp(entry, false);
        }
        if (!found) {
            m_session.ui().message(std::string(kItemNotInSkusText) + entry +
                                   std::string(kItemNotInSkusTail) +
                                   std::string(kEnterValidSkuTail));
            m_focus = Focus::Item;
            return;
        }
        m_item = entry;
        // 2. No row of this key and SKU yet (checked again inside the write).
        if (m_mode == AdvertSkuMode::Add) {
            Table* prices = pricesTable(m_session);
            bool onFile = false;
            if (prices != nullptr) {
                platform::KeptPlace kept(*prices);
                onFile = seekPrice(*prices, m_advert, m_sku);
            }
            if (onFile) {
                m_session.ui().message(std::string(kSkuAlreadyAddedText));
                m_focus = Focus::Item;
                return;
            }
        }
        // 3. A price.
        if (m_newPrice.isZero()) {
            // Only zero is refused: a negative price goes on to the write, and sourceKeySkuPrice()
            // returns its magnitude.
            m_session.ui().message(std::string(kEnterPriceText));
            m_focus = Focus::NewPrice;
            return;
        }
        // 4. A SKU.
        if (m_mode == AdvertSkuMode::Add && platform::alltrim(m_sku).empty()) {
            m_session.ui().message(std::string(kEnterValidSkuText));
            return;
        }
        // 5. The write.
        saved = m_mode == AdvertSkuMode::Add ? saveNew() : saveEdited();
        // After a busy table or a row added meanwhile the screen stays open for another try, and
        // the item is not remembered.
        if (!saved) {
            return;
        }
        // 6. Remembered for "Duplicate".
        m_session.setMemvar("gccatskutoduplicate", Value(m_item));
        m_saved = true;
        close();
    });
    return saved;
}

// --- the launcher ---------------------------------------------------------------------------

bool advertskuae(core::Session& session, const std::vector<Value>& arguments) {
    // Case and outer blanks do not matter. Without a text argument the mode is ADD, and any text
    // other than EDIT is treated as ADD too.
    const std::string mode = !arguments.empty() && arguments[0].isText()
                                 ? platform::upper(platform::alltrim(arguments[0].text()))
                                 : std::string("ADD");
    SourceKeySkuRow row;
    AdvertSkuMode parsed = AdvertSkuMode::Add;
    if (mode == "EDIT") {
        parsed = AdvertSkuMode::Edit;
        Table* panel = session.area("tmpadsku");
        // The row to edit comes from the panel's work table, which must be open by now; it is not
        // built here.
        if (panel == nullptr) {
            return false;
        }
        if (arguments.size() > 2 && arguments[1].isText() && arguments[2].isText()) {
            // The caller names the price it shows: stand on that row of the panel.
            const std::string key = platform::alltrim(arguments[1].text());
            const std::string sku = platform::alltrim(arguments[2].text());
            // Without a match the scan ends at eof, which the test below turns into false. When
            // key and SKU are not both given, the scan is skipped and the panel's current row is
            // edited.
            for (panel->goTop(); !panel->eof(); panel->skip()) {
                if (platform::alltrim(fieldText(panel->get("advert"))) == key &&
                    platform::alltrim(fieldText(panel->get("sku"))) == sku) {
                    break;
                }
            }
        }
        if (panel->eof() || panel->bof()) {
            return false;
        }
        row.advert = fieldText(panel->get("advert"));
        row.item = fieldText(panel->get("item"));
        row.sku = fieldText(panel->get("sku"));
        const Value& price = panel->get("price");
        row.price = price.isNumeric() ? price.decimal() : Decimal();
    } else if (arguments.size() > 1 && arguments[1].isText()) {
        // Add needs the key alone: the second argument names it, or else the current row of
        // `adverts` does.
        row.advert = platform::alltrim(arguments[1].text());
    } else if (Table* adverts = session.area("adverts");
               adverts != nullptr && !adverts->eof() && !adverts->bof()) {
        row.advert = fieldText(adverts->get("advert"));
    }
    // A price is filed under a key, so without one no screen is shown.
    if (platform::alltrim(row.advert).empty()) {
        return false;
    }
    AdvertSkuAe screen(session, parsed, std::move(row));
    session.screens().show(screen);
    return screen.saved();
}

void registerSourceKeyPriceModules(core::Modules& modules) {
    // The result is dropped here; a caller that must know whether a row was saved calls
    // advertskuae() itself.
    modules.add("advertskuae", [](core::Session& session, const std::vector<Value>& arguments) {
        (void)advertskuae(session, arguments);
    });
}

}  // namespace quorvane::marketing
