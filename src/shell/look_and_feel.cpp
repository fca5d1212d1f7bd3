/*
 * Keeps the look of entry fields in the first row of one settings table, turns that row into a Qt
 * style sheet, and runs the form that edits it. Reads and writes both go through `firstRow`, which
 * opens the table on demand and moves it to its top row. The form's changes pass from `store` to
 * `writeLocked`, and the sample follows only after a successful write. The border effect is the
 * exception: it lives in the sample alone until `exit` stores it.
 */
#include "shell/look_and_feel.h"

#include <cstdio>
#include <stdexcept>

#include "core/table_open.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::shell {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kRowMissingText = "The look and feel settings row could not be read.";
constexpr const char* kRowLockedText =
    "The look and feel settings are being changed on another workstation. Please try again.";

// Also the table source that `LookAndFeelBrowse` hands to its grid, so the editor can open the
// table itself.
Table* settingsTable(core::Session& session) {
    if (!openLookAndFeelTable(session)) {
        return nullptr;
    }
    return session.area(kLookAndFeelTable);
}

/// Every reader of the settings uses the first row, whoever owns it.
Table* firstRow(core::Session& session) {
    // A null result covers both a table that cannot be opened and one without rows; callers treat
    // the two alike. The call moves the table's current row, so a caller must not count on its
    // earlier position.
    Table* table = settingsTable(session);
    if (table == nullptr) {
        return nullptr;
    }
    table->goTop();
    return table->eof() ? nullptr : table;
}

int colorOf(const Value& value, int fallback) {
    return value.isNumeric() ? static_cast<int>(value.integer()) : fallback;
}

bool logicalOf(const Value& value, bool fallback) {
    return value.isLogical() ? value.logical() : fallback;
}

/// Writes fields of the table's current row under its record lock; a refused lock is a
/// message, not an error of the session.
bool writeLocked(core::Session& session, Table& table,
                 const std::vector<std::pair<std::string, Value>>& fields) {
    // A lock held before the call is left in place for its owner; only a lock taken here is
    // released here.
    const bool held = table.isLocked();
    if (!held && !table.lock()) {
        session.ui().message(platform::MessageKind::Message, kRowLockedText);
        return false;
    }
    try {
        table.replace(fields);
    } catch (const platform::StoreError& error) {
        if (!held) {
            table.unlock();
        }
        // The write itself can still be refused for a lock, which ends like a refused `lock()`:
        // message and false. Other store errors go on to the caller, after the lock taken here is
        // released.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(platform::MessageKind::Message, kRowLockedText);
        return false;
    }
    if (!held) {
        table.unlock();
    }
    return true;
}

std::string hexColor(int number) {
    const ColorParts parts = colorParts(number);
    // Eight bytes hold "#", six hex digits and the terminator; `colorParts` keeps each part within
    // two digits. Colour 128 is red 128 with no green or blue, giving "#800000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", parts.red, parts.green, parts.blue);
    return text;
}

}  // namespace

int colorNumber(int red, int green, int blue) {
    // Each part is cut to its low eight bits, so it cannot spill into its neighbour: 256 counts as
    // 0. Red, green and blue of 240 give 240 + 61440 + 15728640 = 15790320.
    return (red & 0xFF) + 256 * (green & 0xFF) + 65536 * (blue & 0xFF);
}

ColorParts colorParts(int number) {
    // The unsigned conversion gives negative numbers a defined result too: -1 becomes 0xFFFFFF, or
    // 255 in each part.
    const auto value = static_cast<uint32_t>(number) & 0xFFFFFFu;
    return ColorParts{.red = static_cast<int>(value & 0xFFu),
                      .green = static_cast<int>((value >> 8) & 0xFFu),
                      .blue = static_cast<int>((value >> 16) & 0xFFu)};
}

BorderEffect borderEffectOf(int64_t stored) {
    // Compared at the full 64-bit width, so a large damaged number is not narrowed into a valid 1
    // or 2.
    switch (stored) {
        case 1:
            return BorderEffect::Plain;
        case 2:
            return BorderEffect::HotTracking;
        default:
            return BorderEffect::ThreeD;
    }
}

bool openLookAndFeelTable(core::Session& session) {
    return core::openedTable(session, kLookAndFeelTable, session.dataSet.originaldir,
                             core::ModeClause::SHARED, "", "SET_FORMS_LOOK_AND_FEEL") != nullptr;
}

EntryFieldLook readEntryFieldLook(core::Session& session) {
    EntryFieldLook look;
    Table* table = firstRow(session);
    if (table == nullptr) {
        return look;
    }
    // Each field falls back separately: a value of the wrong type keeps that member's default
    // while the others are still read.
    look.backColor = colorOf(table->get("txt_bcolor"), look.backColor);
    look.foreColor = colorOf(table->get("txt_fcolor"), look.foreColor);
    look.themes = logicalOf(table->get("themes"), look.themes);
    const Value& effect = table->get("spl_effect");
    look.effect = borderEffectOf(effect.isNumeric() ? effect.integer() : 0);
    look.bold = logicalOf(table->get("font_bold"), look.bold);
    return look;
}

// The weight depends on `withBold` alone; `look.bold` is not consulted, so a caller that wants the
// stored weight must pass it.
std::string entryFieldStyleSheet(const EntryFieldLook& look, bool withBold) {
    const std::string colors = "background-color: " + hexColor(look.backColor) +
                               "; color: " + hexColor(look.foreColor) + ";" +
                               (withBold ? " font-weight: bold;" : "");
    switch (look.effect) {
        case BorderEffect::Plain:
            return "QLineEdit { " + colors + " border: 1px solid #808080; }";
        case BorderEffect::HotTracking:
            return "QLineEdit { " + colors +
                   " border: 1px solid #c0c0c0; }"
                   " QLineEdit:hover, QLineEdit:focus { border: 1px solid palette(highlight); }";
        case BorderEffect::ThreeD:
            break;
    }
    // Reached for 3D, and for a value outside the enumerators.
    return "QLineEdit { " + colors + " border: 2px inset #a0a0a0; }";
}

// --- the form -------------------------------------------------------------------------------

LookAndFeelForm::LookAndFeelForm(core::Session& session) : m_session(session) {
    readRow();
}

// Without a row the sample becomes the default look, and `m_hasRow` tells that apart from stored
// settings that happen to equal it.
void LookAndFeelForm::readRow() {
    m_hasRow = firstRow(m_session) != nullptr;
    m_sample = readEntryFieldLook(m_session);
}

bool LookAndFeelForm::store(std::string_view field, const Value& value) {
    // The top row is found anew on each write, because the table may have been moved since the
    // last read.
    Table* table = firstRow(m_session);
    if (table == nullptr) {
        m_session.ui().message(platform::MessageKind::Message, kRowMissingText);
        return false;
    }
    return writeLocked(m_session, *table, {{std::string(field), value}});
}

void LookAndFeelForm::chooseForeColor(int color) {
    guarded([this, color] {
        if (color == kColorCancelled || color < 0) {
            return;
        }
        // When the write is refused the sample keeps its old colour, so it does not show one that
        // was not stored.
        if (store("txt_fcolor", Value(color))) {
            m_sample.foreColor = color;
        }
    });
}

void LookAndFeelForm::chooseBackColor(int color) {
    guarded([this, color] {
        if (color == kColorCancelled || color < 0) {
            return;
        }
        if (store("txt_bcolor", Value(color))) {
            m_sample.backColor = color;
        }
    });
}

void LookAndFeelForm::selectEffect(int option) {
    // Checked before the cast, so the sample holds only effects that `exit` can store and
    // `borderEffectOf` reads back unchanged.
    if (option < 0 || option > 2) {
        return;
    }
    m_sample.effect = static_cast<BorderEffect>(option);
}

void LookAndFeelForm::setThemes(bool on) {
    guarded([this, on] {
        if (store("themes", Value(on))) {
            m_sample.themes = on;
        }
    });
}

void LookAndFeelForm::setBold(bool on) {
    guarded([this, on] {
        if (store("font_bold", Value(on))) {
            m_sample.bold = on;
        }
    });
}

bool LookAndFeelForm::applicationThemes() const {
    const Value* value = m_session.memvar(kApplicationThemesVariable);
    // Only a logical false turns the themes off; a variable of another type counts as on, like an
    // absent one.
    return value == nullptr || !value->isLogical() || value->logical();
}

void LookAndFeelForm::setApplicationThemes(bool on) {
    m_session.setMemvar(kApplicationThemesVariable, Value(on));
}

void LookAndFeelForm::browse() {
    guarded([this] {
        LookAndFeelBrowse editor(m_session);
        m_session.screens().show(editor);
        // The editor may have changed the first row under the form: show what is stored,
        // keeping the option the user has selected but not yet stored.
        const BorderEffect selected = m_sample.effect;
        // Replaces the whole sample, which is why the selection is copied first: with 0 stored and
        // 2 selected, the form still shows 2 afterwards and `exit` stores 2.
        readRow();
        m_sample.effect = selected;
    });
}

// The result of `store` is dropped on purpose: after a refused lock the user sees the message and
// the form still closes, with the old effect left in the row. With no row found at the last read,
// the write is skipped, and with it the missing-row message.
void LookAndFeelForm::exit() {
    guarded([this] {
        // Leaving by the close box skips this: the stored effect stays as it was.
        if (m_hasRow) {
            (void)store("spl_effect", Value(selectedEffect()));
        }
        close();
    });
}

// --- the record editor ----------------------------------------------------------------------

LookAndFeelBrowse::LookAndFeelBrowse(core::Session& session)
    : TableGrid(
          session, std::string(kFormName), kLookAndFeelTable,
          [&session] { return settingsTable(session); },
          core::TableGridTexts{.rowMissing = kRowMissingText, .rowLocked = kRowLockedText}) {}

// --- launchers ------------------------------------------------------------------------------

void set_forms_look_and_feel(core::Session& session) {
    LookAndFeelForm form(session);
    session.screens().show(form);
}

void registerLookAndFeel(core::Modules& modules) {
    modules.add("set_forms_look_and_feel", [](core::Session& session, const std::vector<Value>&) {
        set_forms_look_and_feel(session);
    });
}

}  // namespace quorvane::shell
