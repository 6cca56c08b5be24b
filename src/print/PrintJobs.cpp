/*
 * Implements the two job sinks. On a printer, each beginJob/endJob pair is a separate job of the
 * print system. PdfJobs opens a single A4 writer at 600 dpi on its first beginJob, adds later jobs
 * as new pages in the same file, counts pages, and closes the file in finish or in the destructor.
 */
#include "PrintJobs.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace px3 {

bool PrinterJobs::beginJob(const QString &title, QPageLayout::Orientation orientation)
{
    m_printer.setDocName(title);
    m_printer.setPageOrientation(orientation);
    return m_painter.begin(&m_printer);
}

void PrinterJobs::newPage()
{
    m_printer.newPage();
}

void PrinterJobs::endJob()
{
    m_painter.end();
}

PdfJobs::PdfJobs(const QString &path) : m_path(path) {}

PdfJobs::~PdfJobs()
{
    finish();
}

bool PdfJobs::beginJob(const QString &title, QPageLayout::Orientation orientation)
{
    if (m_writer && m_painter.isActive()) {
        // The next job goes on in the same file, from a page of its own orientation.
        m_writer->setPageOrientation(orientation);
        newPage();
        return true;
    }
    m_writer = std::make_unique<QPdfWriter>(m_path);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("px3-editor"));
    m_writer->setResolution(600);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    if (!m_painter.begin(m_writer.get()))
        return false;
    m_pages = 1;
    return true;
}

void PdfJobs::newPage()
{
    m_writer->newPage();
    ++m_pages;
}

void PdfJobs::endJob() {}

bool PdfJobs::finish()
{
    // Once ended, the painter is inactive, so a second call, as from the destructor, returns true.
    return !m_painter.isActive() || m_painter.end();
}

} // namespace px3
