#pragma once

// Where printed pages go. A printer takes the portrait and the landscape
// sections as two jobs; a PDF file takes both into one document, each page
// in its own orientation. A job begins only when its first page is drawn, so
// a job without sections sends nothing.

#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;
class QPrinter;

namespace px3 {

class PrintJobs
{
public:
    virtual ~PrintJobs() = default;

    // Starts a job on its first page; false when the device refused (a printer
    // that cannot be opened, a file that cannot be written).
    virtual bool beginJob(const QString &title, QPageLayout::Orientation orientation) = 0;
    virtual void newPage() = 0;
    virtual void endJob() = 0;
    // Draws on the current page of the running job.
    QPainter &painter() { return m_painter; }

protected:
    QPainter m_painter;
};

// A printer: each job is a job of the print system, titled as given.
class PrinterJobs : public PrintJobs
{
public:
    explicit PrinterJobs(QPrinter &printer) : m_printer(printer) {}

    bool beginJob(const QString &title, QPageLayout::Orientation orientation) override;
    void newPage() override;
    void endJob() override;

private:
    QPrinter &m_printer;
};

// One PDF file for every job; A4 without margins (the sections keep their own).
class PdfJobs : public PrintJobs
{
public:
    explicit PdfJobs(const QString &path);
    ~PdfJobs() override;

    bool beginJob(const QString &title, QPageLayout::Orientation orientation) override;
    void newPage() override;
    void endJob() override;
    // Closes the file; false when writing it failed. Called by the destructor too.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    QString m_path;
    std::unique_ptr<QPdfWriter> m_writer;
    int m_pages = 0;
};

} // namespace px3
