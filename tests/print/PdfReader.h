#pragma once

// Reads a PDF back with poppler's command-line tools.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdf {

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString info(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdfinfo"), args << path);
}

// -1 when the file is no PDF.
inline int pageCount(const QString &path)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(path));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Whether page n is wider than high.
inline bool landscape(const QString &path, int page)
{
    const auto m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(page))
                       .match(info(path, page));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// The text of page n (all pages when 0), in reading order.
inline QString text(const QString &path, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

// Page n rendered at dpi, in grey.
inline QImage render(const QString &path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The line numbers of a ladder page as pdftotext reads them: a number alone
// at the start of a text line ("1. Page" is not one).
inline QList<int> lineNumbers(const QString &pageText)
{
    QList<int> numbers;
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,3})(\\s|$)"));
    for (const QString &line : pageText.split(QLatin1Char('\n')))
        if (const auto m = number.match(line); m.hasMatch())
            numbers.append(m.captured(1).toInt());
    return numbers;
}

} // namespace pdf
