#include "util/VisualText.h"

#include <QStringList>

namespace visualtext {

namespace {

constexpr QChar LeftToRightIsolate(0x2066);
constexpr QChar PopDirectionalIsolate(0x2069);
constexpr QChar LeftToRightMark(0x200E);
constexpr QChar WordJoiner(0x2060);
constexpr QChar NoBreakSpace(0x00A0);

bool isRightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// The marks that close a sentence or a caption and were written at its left end.
bool isClosingMark(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u':': case u'!': case u'?': case u'\'':
    case u'\u061F':   // ؟
    case u'\u060C':   // ،
    case u'\u061B':   // ؛
        return true;
    default:
        return false;
    }
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The length of the leading run of blanks and closing marks when it holds a mark and a
// right-to-left letter follows it; 0 otherwise.
qsizetype closingRun(const QString &line)
{
    qsizetype i = 0;
    bool mark = false;
    while (i < line.size() && (isBlank(line.at(i)) || isClosingMark(line.at(i)))) {
        mark = mark || isClosingMark(line.at(i));
        ++i;
    }
    return mark && i < line.size() && isRightToLeft(line.at(i)) ? i : 0;
}

QString reversed(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        out += s.at(i);
    return out;
}

} // namespace

QString shownLine(const QString &line)
{
    const qsizetype run = closingRun(line);
    if (run == 0)
        return line;
    qsizetype end = line.size();
    while (end > run && isBlank(line.at(end - 1)))
        --end;
    return reversed(line.mid(end)) + line.mid(run, end - run) + reversed(line.left(run));
}

QString shown(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return shownLine(text);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = shownLine(l);
    return lines.join(QLatin1Char('\n'));
}

bool inVisualOrder(const QString &line)
{
    return closingRun(line) > 0;
}

QString leftToRight(const QString &value)
{
    if (value.isEmpty())
        return value;
    QString out;
    out.reserve(value.size() + 4);
    out += LeftToRightIsolate;
    for (qsizetype i = 0; i < value.size(); ++i) {
        out += value.at(i);
        // Digits after a right-to-left letter would otherwise be read as part of its run.
        if (isRightToLeft(value.at(i)) && i + 1 < value.size() && !isRightToLeft(value.at(i + 1)))
            out += LeftToRightMark;
    }
    out += PopDirectionalIsolate;
    return out;
}

QString wholeLeftToRight(const QString &value)
{
    if (value.isEmpty())
        return value;
    // Lines break only next to a character that is not a letter, digit or combining mark (the
    // halves of a character beyond 16 bits stay together).
    auto opensABreak = [](QChar c) { return !c.isLetterOrNumber() && !c.isMark() && !c.isSurrogate(); };
    QString joined;
    joined.reserve(value.size() * 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i > 0 && (opensABreak(value.at(i - 1)) || opensABreak(value.at(i))))
            joined += WordJoiner;
        // A line breaks after a blank whatever follows it; a no-break space holds.
        joined += value.at(i) == u' ' ? NoBreakSpace : value.at(i);
    }
    return leftToRight(joined);
}

QString withoutMarks(QString text)
{
    if (text.contains(WordJoiner)) {   // a whole value: its blanks were made no-break spaces
        text.remove(WordJoiner);
        text.replace(NoBreakSpace, u' ');
    }
    text.remove(LeftToRightIsolate);
    text.remove(PopDirectionalIsolate);
    text.remove(LeftToRightMark);
    return text;
}

} // namespace visualtext
