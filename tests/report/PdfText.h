#pragma once
// Reading a report's PDF back for checks: its text through pdftotext (letter forms folded, so
// Arabic presentation forms and the Persian and Arabic shapes of a letter compare equal) and its
// page size through pdfinfo.
#include "util/TextFold.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tavo::test {

inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Folded text: NFKC, no direction marks or embeddings, the search folding (letter shapes) and no
// blanks, since the embeddings that pdftotext puts around numbers and punctuation move blanks about.
// Line breaks stay.
inline QString folded(const QString &s)
{
    static const QRegularExpression embeddings(QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    QStringList lines = s.normalized(QString::NormalizationForm_KC).remove(embeddings).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = textfold::foldForSearch(line).remove(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

// The text of one page (1-based) or of every page (0); layout keeps each printed line a line.
inline QString pdfText(const QString &pdf, int page = 0, bool layout = false)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return folded(runTool(QStringLiteral("pdftotext"), args));
}

// The number of pages.
inline int pdfPageCount(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Pages:\\s*([0-9]+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The first page's size in points, e.g. 595 x 842 for A4 portrait.
inline QSizeF pdfPageSize(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Page size:\\s*([0-9.]+) x ([0-9.]+)"));
    const auto m = re.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace tavo::test
