#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/crypto/card_vault.h"
#include "platform/net/desktop_mail.h"
#include "platform/report/chart_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::platform {

/// The time of day as the session sees it; tests use a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    Date today() const { return now().date(); }
};

/// The local wall clock.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

/// A clock that stands still until set or advanced.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime now) : m_now(now) {}
    DateTime now() const override { return m_now; }
    void set(DateTime now) { m_now = now; }
    void advance(int64_t seconds) { m_now = m_now.addSeconds(seconds); }

private:
    DateTime m_now;
};

/// The host of a run without screens (a batch run): every form is a fault.
class NoScreens : public Screens {
protected:
    void showForm(ScreenModel& model) override;
};

/// What the platform layer gives a session: the table store (with its lock manager), the
/// Ui and report services and the clock. The core's Session builds on it.
class Context {
public:
    /// Throws std::invalid_argument for a null store.
    Context(std::unique_ptr<Store> store, Ui& ui, const Clock& clock);

    Store& store() { return *m_store; }
    LockManager& locks() { return m_store->locks(); }
    /// The Ui: the one set by setUiOverride while one is set, else the session's own.
    Ui& ui() { return m_uiOverride != nullptr ? *m_uiOverride : m_ui; }
    /// Puts a Ui in front of the session's own (a write that must not wait on a person
    /// queues what it would show); nullptr goes back to the session's own.
    void setUiOverride(Ui* ui) { m_uiOverride = ui; }
    /// The session's own Ui, whatever override stands in front of it.
    Ui& ownUi() { return m_ui; }
    const Clock& clock() const { return m_clock; }
    /// The report service; nullptr until one is set (a run without printing).
    ReportService* reports() const { return m_reports; }
    void setReports(ReportService* reports) { m_reports = reports; }
    /// The desktop's mail handler; nullptr until one is set (then no mail can be opened).
    MailHandler* mailHandler() const { return m_mailHandler; }
    void setMailHandler(MailHandler* handler) { m_mailHandler = handler; }
    /// The forms' host; until one is set, a host that has no view for any form.
    Screens& screens() { return m_screens != nullptr ? *m_screens : m_noScreens; }
    void setScreens(Screens* screens) { m_screens = screens; }
    /// The window report graphs are shown in; nullptr until one is set (no graph is shown).
    ChartViewer* charts() const { return m_charts; }
    void setCharts(ChartViewer* charts) { m_charts = charts; }
    /// The report and label layouts the subsystems registered.
    ReportCatalog& reportLayouts() { return m_reportLayouts; }
    const ReportCatalog& reportLayouts() const { return m_reportLayouts; }

    /// The vault of card numbers and other secrets kept at rest, opened on first use (so a
    /// run that never touches a secret makes no key file) from the key file named by
    /// setCardKeyFile, else by cardKeyFileSetting of the installation folder. nullptr with
    /// the reason in `error` when the key file cannot be made or is refused; each call
    /// tries again until one succeeds.
    [[nodiscard]] CardVault* cardVault(std::string& error);
    /// Names the key file the vault is opened from; a vault opened already stays.
    void setCardKeyFile(std::filesystem::path file) { m_cardKeyFile = std::move(file); }

private:
    std::unique_ptr<Store> m_store;
    Ui& m_ui;
    Ui* m_uiOverride = nullptr;
    const Clock& m_clock;
    ReportService* m_reports = nullptr;
    MailHandler* m_mailHandler = nullptr;
    ChartViewer* m_charts = nullptr;
    Screens* m_screens = nullptr;
    NoScreens m_noScreens;
    ReportCatalog m_reportLayouts;
    std::filesystem::path m_cardKeyFile;
    std::optional<CardVault> m_cardVault;
};

}  // namespace quorvane::platform
