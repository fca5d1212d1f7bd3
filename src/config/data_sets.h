#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The colour a data set gets when it has none of its own (pure blue).
inline constexpr std::string_view kDefaultBackColor = "16711680";
/// The names of the two fixed data sets of single-data-set installations.
inline constexpr std::string_view kMainDataName = "MAIN DATA";
inline constexpr std::string_view kSampleDataName = "SAMPLE DATA";
/// The wait text while a new data set's tables are made; a bar under it counts them.
inline constexpr const char* kCreatingDataSetText = "Creating the data set...";

/// One `datasets` row as the choice list and the add/edit screen hold it.
struct DataSetEntry {
    int64_t recno = 0;
    int64_t datasetnum = 0;
    std::string setname;
    std::string desc;
    std::string directory;
    bool active = true;
    bool maindir = false;
    int64_t forversn = 0;
    std::string shipcharge;
    platform::Decimal usordchg;
    platform::Decimal usitmchg;
    platform::Decimal ordchg;
    platform::Decimal itmchg;
    std::string backcolor;
};

/// True when the folder (as `datasets` and `logins.dataset` write it) is a data set whose
/// database holds the customers table `cust`; an empty folder holds nothing.
[[nodiscard]] bool holdsCustomers(core::Session& session, std::string_view folder);

/// Colour number of a `backcolor` text read as xBase val() reads it: leading digits, 0 for
/// an empty text or a word.
[[nodiscard]] int64_t colourNumber(std::string_view backcolor);

/// The folder's own name: the text after its last separator, one trailing separator
/// dropped first. A path without a separator, or with nothing after it, shows "Invalid
/// Data Set directory." and gives "".
[[nodiscard]] std::string folderOwnName(core::Session& session, std::string_view path);

/// A plain folder name: letters, digits and the underscore, at least one of them.
[[nodiscard]] bool isPlainName(std::string_view name);

/// Paints the main window in the colour of the login's data set (`datasets` row of
/// `logins.dataset`, else of `datadir`): a colour that reads as 0 is first stored as
/// "16711680"; sets `curdatasetbackcolor`. Without such a row the window turns the default
/// blue and nothing is written.
void g_set_background_color(core::Session& session);

/// Start-up with the two fixed data sets: the "MAIN DATA" row points at the main data
/// folder (added when missing, with the next number, active and blue), and so does the
/// "SAMPLE DATA" row at the sample folder when that folder exists.
void keepFixedDataSetRows(core::Session& session);
/// The main and the sample data folder as start-up writes them: the program folder with
/// "data/maindata" or "data/demodata".
[[nodiscard]] std::string mainDataFolder(const core::Session& session);
[[nodiscard]] std::string sampleDataFolder(const core::Session& session);

/// Appends a `datasets` row numbered the highest `datasetnum` + 1. The number is taken and
/// the row written in one write transaction that excludes every other writer of the table
/// (SQLite: the immediate write lock of the database; PostgreSQL: a table lock that
/// conflicts with itself), so two workstations never take the same number. Returns the
/// number; nullopt with a message when the table stayed locked by another workstation.
[[nodiscard]] std::optional<int64_t> appendDataSetRow(core::Session& session,
                                                      const DataSetEntry& entry);

/// Gives every row numbered 0 the next number (highest + 1, in name order), in one
/// transaction as appendDataSetRow. Returns how many rows were numbered; -1 when the table
/// stayed locked.
[[nodiscard]] int renumberDataSets(core::Session& session);

/// The choice screen "datasel": the list of `datasets` by name (only the active rows with
/// the start-up flag), the highlighted set's description and folder, and making a set
/// current.
class DataSetChoice : public platform::ScreenModel {
public:
    DataSetChoice(core::Session& session, bool startupFlag);
    static constexpr std::string_view kFormName = "datasel";
    std::string_view formName() const override { return kFormName; }

    bool startupFlag() const { return m_startupFlag; }
    const std::vector<DataSetEntry>& rows() const { return m_rows; }
    /// Index of the highlighted row; -1 when the list is empty.
    int highlighted() const { return m_highlight; }
    void highlight(int index);
    /// The highlighted row's description and folder; "" when none.
    std::string description() const;
    std::string directory() const;

    /// Add and Edit: supervisors only. Del: the support login in debug mode only.
    bool canAddEdit() const;
    bool canDelete() const;

    /// Makes the highlighted set current (the select button, a double-click): 0, or -1
    /// with "Error! No data was found in the directory: " when its folder holds no
    /// customers table (the screen stays open).
    [[nodiscard]] int saveset();
    /// Add and Edit: the add/edit screen on a new entry or the highlighted row; the list
    /// is read again afterwards, and the screen closes when a set was made current there.
    void add();
    void edit();
    /// Del: removes the highlighted row at once, without a question.
    void del();
    /// Cancel: closes with `cancelpressed` set.
    void cancel();
    /// True once a set was made current here or on the add/edit screen.
    bool chosen() const { return m_chosen; }

private:
    void load(int64_t keepRecno);
    void openEditor(bool addMode);

    core::Session& m_session;
    bool m_startupFlag;
    std::vector<DataSetEntry> m_rows;
    int m_highlight = -1;
    bool m_chosen = false;
};

/// Shows the choice screen; `session.mainLoop.cancelpressed` tells whether it was left by Cancel.
void datasel(core::Session& session, bool startupFlag);

enum class DataSetEditMode { Add, Edit };

/// The shipping-charge methods of a data set.
inline constexpr std::string_view kItemCount = "Item Count";
inline constexpr std::string_view kValue = "Value";
inline constexpr std::string_view kItemCharge = "Item Charge";

/// The add/edit screen "dataset": one `datasets` entry in memory, saved on request, deleted
/// from the list, or made current; supervisors reach it from the choice screen.
class DataSetEditor : public platform::ScreenModel {
public:
    /// In Edit mode `datasetnum` names the row edited.
    DataSetEditor(core::Session& session, DataSetEditMode mode, int64_t datasetnum,
                  bool startupFlag);
    static constexpr std::string_view kFormName = "dataset";
    std::string_view formName() const override { return kFormName; }

    DataSetEditMode mode() const { return m_mode; }
    const DataSetEntry& entry() const { return m_entry; }

    void setName(std::string_view name);  // upper case
    void setDescription(std::string_view text);
    void setDirectory(std::string_view folder);
    void setActive(bool active) { m_entry.active = active; }
    void setMainDirectory(bool on) { m_entry.maindir = on; }
    /// 1 to 20; other numbers are brought into that range.
    void setVersion(int64_t version);
    /// "Item Count", "Value" or "Item Charge"; anything else counts as "Value".
    void setShipCharge(std::string_view method);
    /// The shipping method as the choice group shows it ("Value" for an empty one).
    std::string shipChargeShown() const;
    /// The four charges (0 to 999.99), enabled only while "Item Count" is chosen.
    bool chargesEnabled() const;
    void setCharges(platform::Decimal usOrder, platform::Decimal usItem, platform::Decimal order,
                    platform::Decimal item);
    /// "Empty" and "Populated": the support login only.
    bool canCreateDataSets() const;

    /// "Directory:": the folder picker; a refused folder keeps the previous one.
    void chooseDirectory();
    /// "Background Color": a colour number above 0 is kept as its digits and shown on the
    /// main window at once; 0, a word or a cancelled choice change nothing.
    void chooseBackColor(std::string_view colour);

    /// Saves the entry as every saving button does: false (the screen stays) when the name
    /// or the folder is empty or the number could not be taken; true after the question,
    /// whichever answer.
    [[nodiscard]] bool saveEntry();
    /// The Save button: saves and closes.
    void save();
    /// "Add": saves, then starts a blank entry.
    void addAnother();
    /// "Delete": discards a new entry, or removes the row after a question; closes.
    void remove();
    /// "Use As Current Data Set".
    void useAsCurrent();
    /// "Empty": a new data set from the template `NEW` through the "datanew" dialog.
    void createEmpty();
    /// "Populated": the new-directory module of data maintenance.
    void createPopulated();
    /// The Cancel button.
    void cancel() { close(); }

    /// True once "Use As Current Data Set" made the entry current.
    bool madeCurrent() const { return m_madeCurrent; }

private:
    void startBlank();

    core::Session& m_session;
    DataSetEditMode m_mode;
    bool m_startupFlag;
    DataSetEntry m_entry;
    bool m_madeCurrent = false;
};

/// The dialog "datanew": the name of a new data-set folder, up to eight characters, upper
/// case; letters, digits and the underscore only, since the name becomes a folder and a
/// database.
class NewDataSetDialog : public platform::ScreenModel {
public:
    explicit NewDataSetDialog(core::Session& session) : m_session(session) {}
    static constexpr std::string_view kFormName = "datanew";
    std::string_view formName() const override { return kFormName; }

    static constexpr size_t kMaxName = 8;
    const std::string& name() const { return m_name; }
    /// Upper case, cut to eight characters.
    void setName(std::string_view name);
    /// The Save button: refuses a name in use or not a plain folder name (the box is
    /// cleared); else keeps it as the result and closes. An empty name closes with none.
    void save();
    /// The Cancel button: "Cancel Changes?"; Yes closes with no result.
    void cancel();
    /// The folder name chosen; "" when none.
    const std::string& result() const { return m_result; }

private:
    core::Session& m_session;
    std::string m_name;
    std::string m_result;
};

/// Shows "datanew"; the name chosen ("" for none), also left in the memory variable
/// `itemvalue`.
[[nodiscard]] std::string datanew(core::Session& session);

}  // namespace quorvane::config
