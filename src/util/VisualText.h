#pragma once
// The program's messages were worded for left-to-right boxes aligned right: a leading ": " or "."
// belongs at the left end of the line. visualLines() keeps that look in a right-to-left window by
// laying each line out as a left-to-right run (the text itself is unchanged inside the run).
#include <QString>
#include <QStringList>

namespace visualtext {

inline QString visualLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return line;
    return QChar(0x202A) + line + QChar(0x202C);   // LEFT-TO-RIGHT EMBEDDING ... POP
}

inline QString visualLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = visualLine(l);
    return lines.join(QLatin1Char('\n'));
}

// The text without the marks added above (what the program stored or compared).
inline QString logical(QString text)
{
    text.remove(QChar(0x202A));
    text.remove(QChar(0x202C));
    return text;
}

} // namespace visualtext
