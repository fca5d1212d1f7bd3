#include "platform/report/pdf_writer.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/report/page_painter.h"

namespace quorvane::platform {

namespace {

// QPdfWriter streams into this device, which writes through an AtomicFile: the file gets
// its temporary name, the flush to disk and the rename of the other file writers.
class AtomicFileDevice : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFile& file) : m_file(file) {}

    bool isSequential() const override { return true; }
    const std::string& failure() const { return m_failure; }

    /// Writes what is still buffered, then closes.
    void close() override {
        (void)flushBuffer();
        QIODevice::close();
    }

protected:
    qint64 readData(char* /*data*/, qint64 /*maxSize*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!m_failure.empty()) {
            return -1;
        }
        // The PDF engine writes in many small pieces: they go to the file in blocks.
        m_buffer.append(data, static_cast<size_t>(size));
        if (m_buffer.size() >= kBlock && !flushBuffer()) {
            return -1;
        }
        return size;
    }

private:
    static constexpr size_t kBlock = 64 * 1024;

    bool flushBuffer() {
        if (!m_failure.empty() || m_buffer.empty()) {
            return m_failure.empty();
        }
        try {
            m_file.write(m_buffer);
        } catch (const std::exception& e) {
            // Qt cannot carry an exception back through the PDF engine.
            m_failure = e.what();
            return false;
        }
        m_buffer.clear();
        return true;
    }

    AtomicFile& m_file;
    std::string m_buffer;
    std::string m_failure;
};

}  // namespace

bool writePdf(const ReportDocument& document, const std::string& path, std::string& error) {
    error.clear();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        error = "PDF output needs the graphical session (no QGuiApplication)";
        return false;
    }
    if (path.empty()) {
        error = "no PDF file name given";
        return false;
    }
    try {
        AtomicFile file{std::filesystem::path(path)};
        AtomicFileDevice device(file);
        if (!device.open(QIODevice::WriteOnly)) {
            error = "cannot write " + path;
            return false;
        }
        {
            QPdfWriter writer(&device);
            writer.setResolution(kPdfResolution);
            const PageSetup* sheet = document.pages.empty()
                                         ? &document.page
                                         : &pageSetupOf(document, document.pages.front());
            writer.setPageLayout(pageLayout(*sheet));
            writer.setTitle(QString::fromStdString(document.title));
            writer.setCreator(QStringLiteral("Quorvane"));
            QPainter painter;
            if (!painter.begin(&writer)) {
                error = "cannot start the PDF of " + path;
                return false;
            }
            const double scale = kPdfResolution / 72.0;
            bool first = true;
            for (const Page& page : document.pages) {
                // A job of several layouts changes the sheet where its pages do.
                if (const PageSetup& next = pageSetupOf(document, page); &next != sheet) {
                    if (!first) {
                        writer.setPageLayout(pageLayout(next));
                    }
                    sheet = &next;
                }
                if (!first && !writer.newPage()) {
                    error = "cannot start a new page in " + path;
                    return false;
                }
                first = false;
                paintPage(painter, document, page, scale);
                // Tests kill the writer here, with part of the file under its temporary name.
                crashPoint("pdf.page");
            }
            painter.end();
        }
        device.close();
        if (!device.failure().empty()) {
            error = device.failure();
            return false;
        }
        file.commit();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace quorvane::platform
