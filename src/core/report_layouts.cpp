/*
 * Builds two printed reports as lists of text lines and hands them to the catalog. Each layout
 * gets its name, title and summary, then the shared user lines, and is moved into the catalog
 * last. The names in braces stand for values that the printing side must supply under the same
 * spelling.
 */
#include "core/report_layouts.h"

namespace quorvane::core {
namespace {

platform::TextLine line(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

/// The user and workstation lines both reports end with.
void addUserLines(std::vector<platform::TextLine>& lines) {
    lines.push_back(line(""));
    // Session::userReportValues supplies `salesname` even before a login, then as an empty text.
    lines.push_back(line("User: {sales_id} {salesname}"));
    lines.push_back(line("Work station: {stationid}"));
}

}  // namespace

void registerCoreLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout fileError;
    fileError.name = "fileerr";
    fileError.title = {line("Quorvane - File Error")};
    fileError.summary = {
        line("File: {file}"),
        line("Directory: {directory}"),
        line("Mode: {mode}"),
        line("Error number: {errornum}"),
        line("Error message: {errormsg}"),
        line("Line of code with error: {failingline}"),
        line("Line number of error: {lineno}"),
        line("Program with error: {procedure}"),
        line("Procedure and Program: {program}"),
        line(""),
        line("Solution: {solutionmessage}"),
    };
    // Must follow the assignment to `summary`, which would replace lines added earlier, and
    // precede the move below, after which the layout is spent.
    addUserLines(fileError.summary);
    catalog.add(std::move(fileError));

    platform::ReportLayout fatal;
    fatal.name = "errmess";
    fatal.title = {line("Quorvane - Error Report")};
    // Has the lines of "fileerr" without file, directory and mode; a change to the shared lines
    // has to be made in both lists.
    fatal.summary = {
        line("Error number: {errornum}"),
        line("Error message: {errormsg}"),
        line("Line of code with error: {failingline}"),
        line("Line number of error: {lineno}"),
        line("Program with error: {procedure}"),
        line("Procedure and Program: {program}"),
        line(""),
        line("Solution: {solutionmessage}"),
    };
    addUserLines(fatal.summary);
    catalog.add(std::move(fatal));
}

}  // namespace quorvane::core
