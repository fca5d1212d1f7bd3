#include "exports/store_to_main_site/store_export_files.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "customers/customer_card.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/atomic_file.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

/// A text with each line break (CR LF, CR or LF) as one blank.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += ' ';
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The values of one row for the file's fields, card numbers in clear from their hidden
/// columns; `clearCards` is set when one was written.
class RowValues {
public:
    RowValues(core::Session& session, const std::vector<FieldDef>& fields, bool textFile)
        : m_fields(fields), m_textFile(textFile) {
        for (const StoreCardColumn& c : storeCardColumns()) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name == c.field) {
                    m_cards.push_back({i, c});
                }
            }
        }
        if (!m_cards.empty()) {
            std::string error;
            m_vault = session.context().cardVault(error);
        }
    }

    std::vector<Value> of(const Table& table) {
        std::vector<Value> values;
        values.reserve(m_fields.size());
        for (const FieldDef& f : m_fields) {
            values.push_back(table.get(f.name));
        }
        for (const auto& [index, column] : m_cards) {
            const std::string stored = platform::alltrim(platform::textOf(table.get(column.encrypted)));
            if (stored.empty() || m_vault == nullptr) {
                continue;
            }
            std::string error;
            const std::string_view context =
                column.customer ? customers::kCustCardContext : payments::kPaymentCardContext;
            if (std::optional<platform::Secret> clear = m_vault->decrypt(stored, error, context)) {
                values[index] = Value(clear->reveal());
                m_clearCards = m_clearCards || !clear->reveal().empty();
            }
        }
        if (m_textFile) {
            // One row, one line: a line break inside a text value is written as a blank.
            for (Value& v : values) {
                if (v.isText()) {
                    v = Value(oneLine(v.text()));
                }
            }
        }
        return values;
    }

    bool clearCards() const { return m_clearCards; }

private:
    const std::vector<FieldDef>& m_fields;
    bool m_textFile;
    std::vector<std::pair<size_t, StoreCardColumn>> m_cards;
    platform::CardVault* m_vault = nullptr;
    bool m_clearCards = false;
};

/// One file of the run, whole, kept under its pending name (a DBF with its memo file first).
StorePendingFiles writeOne(core::Session& session, Table& rows, const std::vector<FieldDef>& all,
                           const std::filesystem::path& file, bool ascii) {
    StorePendingFiles out;
    const auto position = rows.position();
    if (ascii) {
        std::vector<FieldDef> fields;
        for (const FieldDef& f : all) {
            if (f.type != 'M') {
                fields.push_back(f);
            }
        }
        platform::DelimitedFormat format = platform::DelimitedFormat::asciiCommaDelimited();
        format.encoding = platform::TextEncoding::Windows1252;
        for (const FieldDef& f : fields) {
            format.decimals.push_back(f.type == 'N' || f.type == 'F' ? f.decimals : -1);
        }
        platform::DelimitedWriter writer(file, format);
        if (!writer.open()) {
            throw std::runtime_error(writer.error());
        }
        RowValues values(session, fields, true);
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            if (!writer.writeValues(values.of(rows))) {
                rows.restore(position);
                throw std::runtime_error(writer.error());
            }
        }
        rows.restore(position);
        std::filesystem::path pending = writer.prepare(values.clearCards());
        if (pending.empty()) {
            throw std::runtime_error(writer.error());
        }
        out.emplace_back(std::move(pending), file);
        return out;
    }
    platform::DbfWriter writer(file, all, platform::DbfFormat::FoxPro, session.clock().today());
    RowValues values(session, all, false);
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const std::vector<Value> row = values.of(rows);
        writer.append(row);
    }
    rows.restore(position);
    if (writer.memoFile().empty()) {
        // A memo file an older table of this name left would be read as this one's.
        out.emplace_back(std::filesystem::path(),
                         std::filesystem::path(file).replace_extension(".FPT"));
    }
    for (auto& f : writer.prepare(values.clearCards())) {
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace

StoreFileNames storeFileNames(bool labelled, std::string_view storeNum, int64_t expnum) {
    if (labelled) {
        std::string store = platform::alltrim(storeNum);
        if (store.empty()) {
            store = "UNKNOWN";
        }
        return {"Export_Orders_From_Store_" + store, "Export_Items_From_Store_" + store};
    }
    const std::string n = std::to_string(expnum);
    return {"Export_Orders_BN_" + n, "Export_Items_BN_" + n};
}

bool storeNumberUsable(std::string_view storeNum) {
    const std::string store = platform::alltrim(storeNum);
    return std::all_of(store.begin(), store.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::isalnum(u) != 0 || c == '-' || c == '_');
    });
}

std::string_view storeFileExtension(bool ascii) { return ascii ? ".TXT" : ".DBF"; }

StorePendingFiles writeStoreFiles(core::Session& session, Table& orders, Table& items,
                                  const std::filesystem::path& folder, const StoreFileNames& names,
                                  const StoreRunOptions& options, int client) {
    const std::string ext(storeFileExtension(options.ascii));
    StorePendingFiles files;
    try {
        for (auto& f : writeOne(session, items, storeItemsFileFields(options.limited),
                                folder / (names.items + ext), options.ascii)) {
            files.push_back(std::move(f));
        }
        for (auto& f : writeOne(session, orders, storeOrdersFileFields(client, options.limited),
                                folder / (names.orders + ext), options.ascii)) {
            files.push_back(std::move(f));
        }
    } catch (...) {
        discardStoreFiles(files);
        throw;
    }
    return files;
}

bool publishStoreFiles(const StorePendingFiles& files) {
    bool all = true;
    for (const auto& [pending, target] : files) {
        if (pending.empty()) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
        } else {
            all = platform::AtomicFile::publish(pending, target) && all;
        }
    }
    return all;
}

void discardStoreFiles(const StorePendingFiles& files) {
    for (const auto& [pending, target] : files) {
        if (!pending.empty()) {
            std::error_code ec;
            std::filesystem::remove(pending, ec);
        }
    }
}

}  // namespace quorvane::exports
