/*
 * Carries on the program's dialogue over text streams in place of windows. Text goes out through
 * writeText(), and questions read their reply through readAnswer(), whose nullopt means that no
 * reply can be had. The question loops treat nullopt like an empty line and return, so they end
 * when input runs out instead of asking forever. yesno(), systemBox(), errorBox() and chooseDate()
 * ask again after a reply they don't recognise, while pickPath() takes any non-empty one. Progress
 * is reported by a separate object that writes to the same stream.
 */
#include "platform/ui/console_ui.h"

#include <algorithm>
#include <utility>

#include "platform/store/value.h"

namespace quorvane::platform {
namespace {

// Callers break lines with a carriage return (paragraphs with two); a console needs them as
// line ends.
std::vector<std::string> splitLines(const std::string& text) {
    // The result holds at least one line, even for empty text, which writeText() needs in order to
    // print its label at all. Text that ends in a break gives an empty last line.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // A carriage return with its line feed counts as one break: "a\r\nb" gives two lines,
            // while "a\r\rb" gives three, the middle one empty.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

std::string lowerTrimmed(const std::string& s) {
    return lower(alltrim(s));
}

/// Progress as lines on the console: one per whole percent, or per new text when the
/// maximum is unknown.
class ConsoleProgress : public Progress {
public:
    // Keeps a reference to the stream, which must therefore outlive this object. The title is
    // written at once, before the first update().
    ConsoleProgress(std::ostream& out, std::string title, long long maximum)
        : m_out(out), m_title(alltrim(title)), m_maximum(maximum) {
        m_out << m_title << '\n';
        m_out.flush();
    }

    bool update(long long position, const std::string& text) override {
        std::string shown = alltrim(text);
        if (m_maximum > 0) {
            // Clamping keeps the figure within 0 to 100 when a position is negative or past the
            // maximum. The division rounds down: with a maximum of 300, positions 3 to 5 all give
            // 1 and print one line between them, and 6 gives 2.
            long long percent = std::clamp(position, 0LL, m_maximum) * 100 / m_maximum;
            // Only a new percentage prints a line here; a text that changes while the percentage
            // stays the same is not shown.
            if (percent != m_lastPercent) {
                m_lastPercent = percent;
                m_out << m_title << ": " << percent << '%' << (shown.empty() ? "" : " " + shown)
                      << '\n';
                m_out.flush();
            }
        } else if (!shown.empty() && shown != m_lastText) {
            m_lastText = shown;
            m_out << m_title << ": " << shown << '\n';
            m_out.flush();
        }
        // Agrees with cancelled(): the caller is told to go on every time.
        return true;
    }
    bool cancelled() const override { return false; }

private:
    std::ostream& m_out;
    std::string m_title;
    long long m_maximum;
    // Starts below any real percentage, so a first update at 0% is printed too.
    long long m_lastPercent = -1;
    std::string m_lastText;
};

}  // namespace

ConsoleUi::ConsoleUi(std::ostream& out, std::istream& in, bool interactive)
    : m_out(out), m_in(in), m_interactive(interactive) {}

void ConsoleUi::writeText(const std::string& label, const std::string& text) {
    // Later lines are indented by the label's width to stand under the first: with "Info: " they
    // get six blanks. Empty lines are written without the indent, so they carry no trailing
    // blanks.
    std::string indent(label.size(), ' ');
    bool first = true;
    for (const std::string& line : splitLines(text)) {
        if (first) {
            m_out << label << line << '\n';
        } else {
            m_out << (line.empty() ? std::string() : indent + line) << '\n';
        }
        first = false;
    }
    m_out.flush();
}

std::optional<std::string> ConsoleUi::readAnswer(const std::string& prompt) {
    // Returns before writing the prompt, so output without a console shows no prompts; the callers
    // write a line of their own for the default or the cancelling.
    if (!m_interactive) {
        return std::nullopt;
    }
    m_out << prompt;
    m_out.flush();
    std::string line;
    if (!std::getline(m_in, line)) {
        // The prompt left its line open and no Enter was typed to end it, so the next output would
        // otherwise follow on the same line.
        m_out << '\n';
        return std::nullopt;
    }
    // getline() drops only the line feed, so input with CR LF line ends still has its carriage
    // return here.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return alltrim(line);
}

void ConsoleUi::message(MessageKind kind, const std::string& text) {
    // The boxes show their text without leading and trailing blanks, except the scrolling
    // box, which shows it unchanged.
    std::string shown = kind == MessageKind::MessBgBl ? text : alltrim(text);
    // Of all kinds only Unavail gets its own label; the others share one.
    writeText(kind == MessageKind::Unavail ? "Sorry!: " : "Info: ", shown);
}

bool ConsoleUi::yesno(const std::string& text, bool defaultYes) {
    writeText("Question: ", alltrim(text));
    std::string prompt = defaultYes ? "Yes or No (Enter = Yes): " : "Yes or No (Enter = No): ";
    while (true) {
        std::optional<std::string> answer = readAnswer(prompt);
        // End of input and a bare Enter both take the default. The default is written out only
        // when there is no console, so the output still records how the question was settled.
        if (!answer || answer->empty()) {
            if (!m_interactive) {
                m_out << "Answer: " << (defaultYes ? "Yes" : "No") << " (default)\n";
                m_out.flush();
            }
            return defaultYes;
        }
        std::string a = lower(*answer);
        if (a == "y" || a == "yes") {
            return true;
        }
        if (a == "n" || a == "no") {
            return false;
        }
        m_out << "Please answer Y or N.\n";
    }
}

// Writes the text and returns at once; the duration is not waited for.
void ConsoleUi::timedNotice(const std::string& text, std::chrono::milliseconds duration) {
    (void)duration;
    writeText("Notice: ", alltrim(text));
}

void ConsoleUi::showWait(const std::string& text) {
    writeText("Wait: ", alltrim(text));
}

// There is nothing to take down: the line showWait() wrote stays in the output.
void ConsoleUi::clearWait() {}

BoxAnswer ConsoleUi::systemBox(const SystemBox& box) {
    std::string title = alltrim(box.title);
    writeText(title.empty() ? "Box: " : title + ": ", box.text);
    std::vector<BoxAnswer> offered = boxAnswers(box.buttons);
    // A default button that the box doesn't offer gives way to the first one offered, so the
    // fallback is one of the choices shown in the prompt.
    BoxAnswer fallback =
        std::find(offered.begin(), offered.end(), box.defaultButton) != offered.end()
            ? box.defaultButton
            : offered.front();
    std::string choices;
    for (BoxAnswer a : offered) {
        choices += (choices.empty() ? "" : "/") + std::string(boxAnswerText(a));
    }
    std::string prompt = choices + " (Enter = " + boxAnswerText(fallback) + "): ";
    while (true) {
        std::optional<std::string> answer = readAnswer(prompt);
        if (!answer || answer->empty()) {
            if (!m_interactive) {
                m_out << "Answer: " << boxAnswerText(fallback) << " (default)\n";
                m_out.flush();
            }
            return fallback;
        }
        std::string a = lower(*answer);
        for (BoxAnswer candidate : offered) {
            std::string name = lower(boxAnswerText(candidate));
            // Takes the whole button name or its first letter, in either case. The buttons are
            // tried in the order offered, so when two share a first letter, that letter alone
            // picks the earlier one and the later needs its full name.
            if (a == name || a == name.substr(0, 1)) {
                return candidate;
            }
        }
        m_out << "Please answer " << choices << ".\n";
    }
}

// Both error boxes end here and differ only in their label. The details are written once, before
// the loop, so asking again repeats the prompt but not the details.
ErrorBoxChoice ConsoleUi::errorBox(const std::string& label, const OpenErrorDetails& details,
                                   const std::function<void()>& print) {
    // The empty text still makes one line, so the label stands alone as a heading above the
    // details.
    writeText(label, "");
    // Leaves out a detail that is empty, so callers can pass each one without testing it first.
    auto line = [this](const char* name, const std::string& value) {
        if (!value.empty()) {
            m_out << "  " << name << ": " << value << '\n';
        }
    };
    line("Table", details.name);
    line("Folder", details.folder);
    line("Mode", details.mode);
    // Error number 0 means there is no number to show, and the message stands alone; otherwise the
    // number goes before it, as in "5 message".
    line("Error", details.errorNumber == 0
                      ? details.errorMessage
                      : std::to_string(details.errorNumber) + " " + details.errorMessage);
    line("Line", details.failingLine);
    // The line number means something only with a program name, so without one the value is left
    // empty and the whole detail is skipped.
    line("Program", details.program.empty()
                        ? std::string()
                        : details.program + " line " + std::to_string(details.line));
    line("Procedure", details.procedure);
    m_out.flush();
    const std::string prompt = "Retry, Exit, Suspend, Print or Escape (Enter = Exit Program): ";
    while (true) {
        std::optional<std::string> answer = readAnswer(prompt);
        if (!answer || answer->empty()) {
            if (!m_interactive) {
                m_out << "Answer: " << errorBoxChoiceText(ErrorBoxChoice::ExitProgram) << " (default)\n";
                m_out.flush();
            }
            return ErrorBoxChoice::ExitProgram;
        }
        std::string a = lowerTrimmed(*answer);
        if (a == "r" || a == "retry") {
            return ErrorBoxChoice::Retry;
        }
        if (a == "e" || a == "exit" || a == "exit program") {
            return ErrorBoxChoice::ExitProgram;
        }
        if (a == "s" || a == "suspend") {
            return ErrorBoxChoice::Suspend;
        }
        if (a == "esc" || a == "escape") {
            return ErrorBoxChoice::Escape;
        }
        if (a == "p" || a == "print") {
            // Print leaves the box open: run it and ask again.
            if (print) {
                print();
            }
            continue;
        }
        m_out << "Please answer Retry, Exit, Suspend, Print or Escape.\n";
    }
}

ErrorBoxChoice ConsoleUi::fileErrorBox(const OpenErrorDetails& details,
                                       const std::function<void()>& print, bool supportLogin) {
    (void)supportLogin;
    return errorBox("Error opening file.", details, print);
}

ErrorBoxChoice ConsoleUi::changeFolderBox(const OpenErrorDetails& details,
                                          const std::function<void()>& print) {
    return errorBox("Error changing folder.", details, print);
}

// Shared by the file and folder pickers. The path comes back as typed, trimmed but not checked:
// whether it exists or fits the filters is left to the caller.
std::optional<std::string> ConsoleUi::pickPath(const std::string& title, const std::string& start) {
    std::string label = alltrim(title);
    if (!m_interactive) {
        m_out << label << ": cancelled (no console input)\n";
        m_out.flush();
        return std::nullopt;
    }
    // The start value in brackets is only a hint. Enter cancels and does not accept it, so to use
    // it the user has to type it.
    std::string prompt = label + (start.empty() ? "" : " [" + start + "]") + " (Enter = cancel): ";
    std::optional<std::string> answer = readAnswer(prompt);
    if (!answer || answer->empty()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<std::string> ConsoleUi::openFile(const std::string& title, const std::string& folder,
                                               const std::vector<FileFilter>& filters) {
    (void)filters;
    return pickPath(title, folder);
}

std::optional<std::string> ConsoleUi::saveFile(const std::string& title,
                                               const std::string& suggested,
                                               const std::vector<FileFilter>& filters) {
    (void)filters;
    return pickPath(title, suggested);
}

std::optional<std::string> ConsoleUi::chooseFolder(const std::string& title,
                                                   const std::string& start) {
    return pickPath(title, start);
}

std::optional<Date> ConsoleUi::chooseDate(const std::string& title, Date start) {
    std::string label = alltrim(title);
    if (!m_interactive) {
        m_out << label << ": cancelled (no console input)\n";
        m_out.flush();
        return std::nullopt;
    }
    std::string prompt = label + (start.isEmpty() ? "" : " [" + start.toMdy() + "]") +
                         " (MM/DD/YYYY, Enter = cancel): ";
    while (true) {
        std::optional<std::string> answer = readAnswer(prompt);
        if (!answer || answer->empty()) {
            return std::nullopt;
        }
        // Month-first is tried before ISO, so a reply that both forms could read is taken as
        // month-first.
        std::optional<Date> date = Date::parseMdy(*answer);
        if (!date) {
            date = Date::parseIso(*answer);
        }
        // A parser may succeed with an empty date; that is refused like unreadable text, so a
        // returned date is never empty and nullopt alone stands for cancelling.
        if (date && !date->isEmpty()) {
            return date;
        }
        m_out << "Not a date: " << *answer << '\n';
    }
}

std::unique_ptr<Progress> ConsoleUi::progress(const std::string& title, long long maximum,
                                              bool cancellable) {
    (void)cancellable;
    // The object refers to the stream itself and not to this ConsoleUi, so it is the stream that
    // has to live as long as the progress does.
    return std::make_unique<ConsoleProgress>(m_out, title, maximum);
}

}  // namespace quorvane::platform
