#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The dialog `hg_options` the three Harrowgate runs open first: the question whether to
/// create (or process) the Harrowgate file, and the box "FTP Harrowgate file" (ticked when it
/// opens), with the note "(with PGP)" beside it for the request and the response. OK sets
/// `lcontinue` and closes; Cancel (and Escape) clears it and closes. The form has no close
/// box.
class HgOptions : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "hg_options";
    static constexpr std::string_view kCaption = "Harrowgate Options";
    static constexpr std::string_view kFtpCaption = "FTP Harrowgate file";
    static constexpr std::string_view kPgpNote = "(with PGP)";

    /// `lget`: an answer is being processed; `ldisplaypgp`: the PGP note shows; `lftp`: the
    /// FTP box as the caller sets it.
    HgOptions(bool lget, bool ldisplaypgp, bool lftp = true)
        : m_lget(lget), m_ldisplaypgp(ldisplaypgp), m_lftp(lftp) {}
    std::string_view formName() const override { return kFormName; }

    /// "Process Harrowgate File?" or "Create Harrowgate File?".
    [[nodiscard]] std::string question() const;
    [[nodiscard]] bool pgpNoteVisible() const { return m_ldisplaypgp; }
    [[nodiscard]] bool lftp() const { return m_lftp; }
    void setFtp(bool on) { m_lftp = on; }
    [[nodiscard]] bool lcontinue() const { return m_lcontinue; }

    /// The OK button: `lcontinue` set, the form closed.
    void ok();
    /// The Cancel button and Escape: `lcontinue` cleared, the form closed.
    void cancel();

private:
    bool m_lget;
    bool m_ldisplaypgp;
    bool m_lftp;
    bool m_lcontinue = false;
};

/// Shows `hg_options` for a run; the FTP choice when the user pressed OK, nullopt when the
/// user cancelled (after the passing notice " Process Aborted " of three seconds).
[[nodiscard]] std::optional<bool> askHarrowgateOptions(core::Session& session, bool lget,
                                                       bool ldisplaypgp);

}  // namespace quorvane::card_processors
