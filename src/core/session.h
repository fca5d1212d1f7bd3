#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/custom_code.h"
#include "core/key_bindings.h"
#include "core/modules.h"
#include "platform/context.h"
#include "platform/crypto/secret.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// Ending the session: thrown by "Exit Program" and the orderly close, caught in main (and
/// by tests), so the path runs without the process ending.
class SessionEnd : public std::exception {
public:
    /// `orderly` is true when the orderly close ran (closeapp), false for an immediate end.
    SessionEnd(std::string reason, bool orderly)
        : m_reason(std::move(reason)), m_orderly(orderly) {}
    const char* what() const noexcept override { return m_reason.c_str(); }
    bool orderly() const { return m_orderly; }

private:
    std::string m_reason;
    bool m_orderly;
};

/// Which error handler is armed (only one at a time).
enum class ArmedHandler { None, Global, OpenRecovery, ChangeFolder };

/// A named session value for the error log's dump.
struct SessionValue {
    std::string scope;  // "public", "private", "local"
    platform::Value value;
    bool secret = false;  // shown as "********" in dumps
};

class Session;

/// The environment SaveSets records at start-up, which RestoreSets puts back.
struct SavedSets {
    std::vector<std::string> searchPath;
    std::string currentFolder;
    platform::LockRetry lockRetry;
    ArmedHandler armedHandler = ArmedHandler::Global;
    KeyBindings keys;  // the bindings of the six saved keys as they were
    std::function<void(Session&)> closeApp;
};

/// Start-up's part of the session: the command line, the program's versions, the client
/// code and the workstation's session row. Set by the start-up (StartUp, readCommandLine).
struct StartupState {
    std::string dvp_version = "5.75.0005 [04-14-2005]";
    std::string gcversion;  // "Build " + the build text, or empty
    bool betaversion = false;
    std::string version;  // version text of the program
    int versioncode = 0;  // client code
    bool glusecommandlineuserid = false;
    std::string gccommandlineuserid;
    platform::Secret gccommandlinepassword;
    bool glcommandlinedebugmode = false;
    bool shippingdept = false;  // DVPShip begins with "Shipping"
    int gn_sessionid = 0;       // session row of local_cfg
    std::string cfgosmessage;   // the message of the day the notes form shows
    /// The environment SaveSets recorded, which RestoreSets puts back.
    std::optional<SavedSets> asavesets;
};

/// The user's part of the session, set by the login (core/login_loop).
struct LoginState {
    std::string lastid;  // login ID of the user; "QX" is the support login
    int privlevel = 0;   // privilege level of the user (logins.privilege), set at login
    bool g_is_supervisor = false;
    std::string gc_sales_person_name;
    std::string sessionlogintime;  // the logins.logintime this session wrote
    bool debugmode = false;        // m.debugmode, the user's logins.debugmode
};

/// The folders and the data set opened: the folders set by the start-up, the data set by
/// the data-set opening (core/open_data) and the data-set chooser (config/data_sets).
struct DataSetState {
    std::string originaldir;           // program folder
    std::string datadir;               // folder of the current data set
    std::string tempdir;               // workstation work folder (session temp folder)
    std::string dataroot;              // originaldir + "/data"
    std::string pathstring;            // tail of the search path
    std::string gc_main_pathstring;    // the installation's base search path
    std::string gcoriginaldefaultdir;  // program folder
    std::string gc_dv_rootdir;         // program folder with a trailing separator
    std::string datasetname;           // setname of the current data set
    std::string g_current_dataset;     // the name the main screen shows
    bool calldatascreen = false;       // the data-set chooser is shown by the opening
    std::string express_dataset;       // "DEMO DATA", "LIVE DATA" or "CANCEL"
    int curdatasetbackcolor = 0;       // colour number of the current data set
    bool gl_check_data = false;        // check opened tables against the data dictionary
    bool gl_dictkit = false;           // the data set uses the data-dictionary toolkit
    bool gl_from_opendata = false;
    /// True while this session holds `cfg.forceout` raised (a rebuild under way); the
    /// orderly close lowers it if the rebuild could not.
    bool forceoutRaised = false;
};

/// SQL mode: the item tables on a SQL server, set by the start-up and the data-set opening.
struct SqlState {
    bool glsql = false;  // the item tables are on a SQL server
    std::string codbc_dsn;
    std::string codbc_dsn_userid;
    platform::Secret codbc_dsn_password;
};

/// The main loop's part (core/main_loop) and what the forms it runs answered.
struct MainLoopState {
    /// The module the main loop's dispatch is running ("MAINLINE" between dispatches), the
    /// name Alt+F12 shows.
    std::string runningProgram = "MAINLINE";
    std::string btnpressed;  // the main screen's button
    bool exitpressed = false;
    bool cancelpressed = false;  // a chooser (data sets, date ranges) was left by Cancel
};

/// The error handler's part (core/error_handler, and the open-failure path).
struct ErrorState {
    std::string solutionmessage;  // the advice the error box and report show
};

/// Procedures of other subsystems the core calls; each is empty until its owner sets it.
struct SessionHooks {
    /// The data-dictionary check of one table (file name in capitals with ".DBF"), set by
    /// the maintenance subsystem; not set means no check is run.
    std::function<void(Session&, const std::string&)> evaluateTableStructure;
    /// The orderly close; set by the application (the default only ends the session).
    std::function<void(Session&)> closeApp;
    /// The data-set opening (a change of data set opens the new one); set by the
    /// application when it puts the session together.
    std::function<void(Session&)> openData;
    /// Closes the SQL-server item tables' connection; set by the data-set opening when it
    /// makes one, taken by the orderly close.
    std::function<void(Session&)> closeSqlCursors;
    /// Ends the main screen's wait while it is up (closescreen); empty otherwise.
    std::function<void()> endMainScreen;
    /// Push_Key_Clear_Reset_main_key_assignements: puts the key bindings aside (one push of
    /// Session::keys) and binds the application-wide keys again; set by the application.
    std::function<void(Session&)> resetMainKeys;
};

/// The session: the system's globals in typed parts (session.login.lastid), the open tables
/// by alias (the work areas), the current folder and search path, and the platform context.
/// Created at start-up and passed by reference to every procedure.
class Session {
public:
    explicit Session(platform::Context& context);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    platform::Context& context() { return m_context; }
    platform::Store& store() { return m_context.store(); }
    platform::Ui& ui() { return m_context.ui(); }
    platform::LockManager& locks() { return m_context.locks(); }
    const platform::Clock& clock() const { return m_context.clock(); }

    // --- work areas -------------------------------------------------------------------
    /// The table open under an alias (case-insensitive), or nullptr.
    platform::Table* area(std::string_view alias);
    /// Puts an opened table in a work area under its alias; it does not become current.
    platform::Table& addArea(std::unique_ptr<platform::Table> table);
    /// Closes the table under an alias (releasing its locks); false when none is open.
    bool closeArea(std::string_view alias);
    void closeAll();
    /// The selected work area: its alias ("" when the selected area is empty).
    const std::string& selected() const { return m_selected; }
    void select(std::string_view alias) { m_selected = std::string(alias); }
    platform::Table* selectedTable() { return area(m_selected); }
    std::vector<std::string> openAliases() const;

    // --- folders ----------------------------------------------------------------------
    /// The current folder (normalised), the search path (folders in order).
    const std::string& currentFolder() const { return m_currentFolder; }
    void setCurrentFolder(std::string folder) { m_currentFolder = std::move(folder); }
    std::vector<std::string> searchPath;

    // --- error handling ---------------------------------------------------------------
    ArmedHandler armedHandler = ArmedHandler::Global;
    /// Arms the global handler, or none for the support login in debug mode.
    void armGlobalHandler();
    bool isSupportLogin() const;

    // --- lock retry -------------------------------------------------------------------
    /// The session's lock-retry setting: until granted unless a procedure sets a count.
    platform::LockRetry lockRetry;

    // --- the system's globals, by part ------------------------------------------------
    StartupState startup;
    LoginState login;
    DataSetState dataSet;
    SqlState sql;
    MainLoopState mainLoop;
    ErrorState errors;

    // --- state of one subsystem -------------------------------------------------------
    /// The state a subsystem keeps in the session, in a struct T of its own header: made
    /// (value-initialised) on first use, one per type, ending with the session.
    template <class T>
    T& part() {
        const std::type_index key(typeid(T));
        auto it = m_parts.find(key);
        if (it == m_parts.end()) {
            it = m_parts.emplace(key, std::make_unique<PartOf<T>>()).first;
        }
        return static_cast<PartOf<T>&>(*it->second).value;
    }

    /// The lookup lists of list screens, built by the data-set opening: one row per entry,
    /// the columns in the order the opening gives them.
    struct LookupArrays {
        using Rows = std::vector<std::vector<platform::Value>>;
        Rows ardepts, srcarr, shiparr, catarr, termsarr, cpt_arr, vendor_arr, month_arr,
            ccprocess_arr;
    };
    LookupArrays arrays;

    /// The session's memory variables by lower-case name (the copies of `cfg`'s fields
    /// among them); kept in `values` with the scope "public".
    void setMemvar(std::string_view name, platform::Value value, bool secret = false);
    /// A memory variable; nullptr when none has that name.
    const platform::Value* memvar(std::string_view name) const;
    /// Ends a memory variable (one made for the screen it was made for); nothing when none.
    void releaseMemvar(std::string_view name);

    /// The key bindings the open screens have set; a bound key runs its action, not typing.
    KeyBindings keys;

    /// Named values for the error log's dump.
    std::map<std::string, SessionValue, std::less<>> values;

    /// The current user's `logins` fields by lower-case name, for printed reports; before
    /// a login only `salesname` and `icvernum`, empty.
    std::map<std::string, platform::Value> userReportValues();

    /// The procedures other subsystems lend the core.
    SessionHooks hooks;

    /// The environment SaveSets recorded at start-up (see SavedSets).
    using SavedSets = core::SavedSets;

    /// The modules behind panel buttons and hot keys, by name (see Modules).
    Modules modules;
    /// The client programs built into this program, which the custom-code hook runs.
    CustomPrograms customPrograms;
    /// The forms' host of the context.
    platform::Screens& screens() { return m_context.screens(); }

private:
    struct Part {
        virtual ~Part() = default;
    };
    template <class T>
    struct PartOf final : Part {
        T value{};
    };

    platform::Context& m_context;
    // Before the work areas, so that the parts end after the tables do.
    std::map<std::type_index, std::unique_ptr<Part>> m_parts;
    std::map<std::string, std::unique_ptr<platform::Table>, std::less<>> m_areas;  // upper alias
    std::string m_selected;
    std::string m_currentFolder;
};

/// Memory variables private to the module a procedure starts (the screen's sort and date
/// variables): set() makes one, hiding a variable of the same name that stood before; they
/// end when this goes, also when the module ends with an exception, and the hidden ones
/// come back.
class PrivateMemvars {
public:
    explicit PrivateMemvars(Session& session) : m_session(session) {}
    PrivateMemvars(Session& session,
                   std::vector<std::pair<std::string, platform::Value>> variables);
    PrivateMemvars(const PrivateMemvars&) = delete;
    PrivateMemvars& operator=(const PrivateMemvars&) = delete;
    ~PrivateMemvars();

    void set(std::string_view name, platform::Value value);

private:
    Session& m_session;
    std::vector<std::pair<std::string, std::optional<SessionValue>>> m_saved;
};

}  // namespace quorvane::core
