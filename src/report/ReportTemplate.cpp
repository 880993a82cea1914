/*
 * Reads report templates from a list of folders, checks and fills them with mustache, and splits
 * the output into a heading, a rows-table declaration and a footing. TemplateLibrary::source finds
 * one template by name, and partials loads every partial it reaches. fillTemplate then checks the
 * includes and reads the rows table before rendering, so totals and RowCount can be fields. After
 * rendering it reads the page settings from <meta> tags and collects the <style> blocks. It then
 * cuts the HTML around the rows table into cleaned heading and footing fragments. All HTML
 * handling works on text with regular expressions.
 */
#include "report/ReportTemplate.h"

#include "util/TextFold.h"
#include "util/VisualText.h"

#include <kainjow/mustache.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace tavo::report {

namespace mu = kainjow::mustache;

// True when at least one column declares total="sum"; an empty column list gives false.
bool RowsTable::hasTotals() const
{
    return std::any_of(columns.begin(), columns.end(), [](const ReportColumn &c) { return c.sum; });
}

// With total-if-same set, the named field of each row is trimmed and folded by
// textfold::foldForSearch, and the column is totalled only when every row folds to one value. A
// missing field reads as an empty string and counts as one more value. With no rows nothing is
// seen, so the call goes on to totalText.
QString columnTotal(const ReportColumn &column, const QVariantList &rows)
{
    if (!column.sumOnlyWhenSame.isEmpty()) {
        QStringList seen;
        for (const QVariant &row : rows) {
            const QString v = textfold::foldForSearch(row.toMap().value(column.sumOnlyWhenSame).toString().trimmed());
            if (!seen.contains(v))
                seen << v;
        }
        // Two or more distinct values give an empty total. mustacheData leaves empty values out,
        // so a {{#Total-…}} section on it prints nothing.
        if (seen.size() > 1)
            return QString();
    }
    return totalText(rows, column.field, column.format);
}

// Wraps the file name with visualtext::wholeLeftToRight before placing it in the message. Callers
// use this as the readable part of a failure, and the second argument carries the technical
// detail.
QString templateNotFoundMessage(const QString &fileName)
{
    return QStringLiteral("فايل گزارش  '%1'  پيدا نشد.").arg(visualtext::wholeLeftToRight(fileName));
}

QString templateBrokenMessage(const QString &fileName)
{
    return QStringLiteral("فايل گزارش  '%1'  معتبر نيست.").arg(visualtext::wholeLeftToRight(fileName));
}

// Folders are tried in order and the first one holding name.html as a regular file wins, so a
// later folder cannot override an earlier one. A file that exists but will not open fails at once
// as broken instead of falling through to the next folder. When no folder has the file, the detail
// lists the folders joined by ';'.
Result<QString> TemplateLibrary::source(const QString &name) const
{
    const QString fileName = name + QStringLiteral(".html");
    // Names come from the code; anything that could leave the folder is refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return Status::failure(templateNotFoundMessage(fileName), QStringLiteral("invalid report name"));
    for (const QString &folder : m_folders) {
        // An empty entry is skipped rather than being resolved against the current directory by
        // QDir.
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        // isFile also rejects a directory that happens to be named name.html.
        if (!QFileInfo(path).isFile())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Status::failure(templateBrokenMessage(fileName), file.errorString());
        return QString::fromUtf8(file.readAll());
    }
    return Status::failure(templateNotFoundMessage(fileName), m_folders.join(QLatin1Char(';')));
}

// Collects the names in {{> name}} tags with the spaces inside the braces trimmed, so "{{>  footer
// }}" gives "footer". Each name is kept once, in first-seen order. Comments are not skipped here,
// so callers strip them first.
QStringList partialNames(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral(R"re(\{\{>\s*([^}]*?)\s*\}\})re"));
    QStringList names;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

namespace {

// Case-insensitive so tags match in any case. Dot-matches-everything lets a match such as a
// comment or a <style> block run across lines.
const QRegularExpression::PatternOptions kHtmlOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<". Replacing it first would
// decode twice.
QString unescapeEntities(QString s)
{
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// Reads name=value pairs from a tag's attribute text, where a value may be double-quoted,
// single-quoted or bare. Names are lowercased and values unescaped. A name given twice keeps its
// last value, because QMap::insert replaces the earlier one. An attribute without '=' is not
// captured.
QMap<QString, QString> attributes(const QString &tag)
{
    static const QRegularExpression re(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>/]+)))re"));
    QMap<QString, QString> out;
    for (auto it = re.globalMatch(tag); it.hasNext();) {
        const auto m = it.next();
        QString value = m.captured(2);
        // Groups are tested by capturedStart rather than by emptiness, so an empty quoted value
        // such as title='' is taken as empty.
        if (m.capturedStart(3) >= 0)
            value = m.captured(3);
        else if (m.capturedStart(4) >= 0)
            value = m.captured(4);
        out.insert(m.captured(1).toLower(), unescapeEntities(value));
    }
    return out;
}

QString stripComments(QString s)
{
    // Non-greedy, so each comment ends at its own first "-->". Comments are removed before
    // includes are looked for, so a commented-out {{> x}} is never loaded.
    static const QRegularExpression re(QStringLiteral("<!--.*?-->"), kHtmlOptions);
    return s.remove(re);
}

// Walks the includes of text depth first: every partial it reaches must be given, valid mustache
// and not include itself (path holds the partials on the way). The partials met go to used.
Status checkIncludes(const QString &text, const QString &fileName, const Partials &partials, QStringList &path,
                     QStringList &used)
{
    // path is pushed before recursing and popped after, so it holds only the current chain. a → b
    // → a therefore fails on the second a. A partial reached through two separate branches is
    // checked on each branch and is not taken as a cycle.
    for (const QString &name : partialNames(text)) {
        const QString partialFile = name + QStringLiteral(".html");
        if (!partials.contains(name))
            return Status::failure(templateNotFoundMessage(partialFile), QStringLiteral("included by ") + fileName);
        if (path.contains(name))
            return Status::failure(templateBrokenMessage(partialFile), QStringLiteral("the partial includes itself"));
        const QString body = partials.value(name);
        // Each partial is parsed on its own so that an error names the partial's file and not the
        // template that includes it.
        const mu::mustache parsed{body.toStdString()};
        if (!parsed.is_valid())
            return Status::failure(templateBrokenMessage(partialFile), QString::fromStdString(parsed.error_message()));
        if (!used.contains(name))
            used << name;
        path << name;
        const Status inner = checkIncludes(body, partialFile, partials, path, used);
        path.removeLast();
        if (!inner)
            return inner;
    }
    return Status::success();
}

// The position of the rows table: <table class="rows" ...> ... </table>.
struct TableSpan {
    // Both stay -1 when the html has no rows table; end is just past the closing tag.
    qsizetype start = -1, end = -1;  // the whole element
    QMap<QString, QString> attrs;
    QString inner;
};

// Takes the first <table> whose class list contains "rows" as a whole word, so class="grid rows"
// matches and class="rowset" does not. The element ends at the first </table> after it. With no
// closing tag, the span runs to the end of the text.
TableSpan findRowsTable(const QString &html)
{
    static const QRegularExpression open(QStringLiteral(R"re(<table\b([^>]*)>)re"), kHtmlOptions);
    static const QRegularExpression close(QStringLiteral(R"re(</table\s*>)re"), kHtmlOptions);
    for (auto it = open.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const auto attrs = attributes(m.captured(1));
        if (!attrs.value(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("rows")))
            continue;
        const auto end = close.match(html, m.capturedEnd());
        if (!end.hasMatch())
            return {m.capturedStart(), qsizetype(html.size()), attrs, html.mid(m.capturedEnd())};
        return {m.capturedStart(), end.capturedEnd(), attrs,
                html.mid(m.capturedEnd(), end.capturedStart() - m.capturedEnd())};
    }
    return {};
}

// Case-insensitive; an empty name means text. An unknown name fails with an empty message and the
// detail naming it, and fillTemplate adds the broken-file message.
Result<CellFormat> formatNamed(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("text"))
        return CellFormat::Text;
    if (n == QLatin1String("amount"))
        return CellFormat::Amount;
    if (n == QLatin1String("number"))
        return CellFormat::Number;
    if (n == QLatin1String("row-number"))
        return CellFormat::RowNumber;
    if (n == QLatin1String("left-to-right"))
        return CellFormat::LeftToRight;
    return Status::failure(QString(), QStringLiteral("unknown column format \"%1\"").arg(name));
}

// Without an align attribute, text, amount and left-to-right columns sit at the leading edge,
// while number and row-number columns are centred. "right" is taken as the leading edge and "left"
// as the trailing one, which matches right-to-left text.
Result<Qt::Alignment> alignmentNamed(const QString &name, CellFormat format)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty())
        return Qt::Alignment(format == CellFormat::Text || format == CellFormat::Amount
                                     || format == CellFormat::LeftToRight
                                 ? Qt::AlignLeading
                                 : Qt::AlignHCenter);
    if (n == QLatin1String("start") || n == QLatin1String("right"))
        return Qt::Alignment(Qt::AlignLeading);
    if (n == QLatin1String("end") || n == QLatin1String("left"))
        return Qt::Alignment(Qt::AlignTrailing);
    if (n == QLatin1String("center"))
        return Qt::Alignment(Qt::AlignHCenter);
    return Status::failure(QString(), QStringLiteral("unknown alignment \"%1\"").arg(name));
}

Result<RowsTable> readRowsTable(const TableSpan &span)
{
    RowsTable table;
    // A template with no rows table is valid: present stays false and the table has no columns.
    if (span.start < 0)
        return table;
    table.present = true;
    table.totalLabel = span.attrs.value(QStringLiteral("total-label"), QStringLiteral("جمع کل"));
    const QString zebra = span.attrs.value(QStringLiteral("zebra"), QStringLiteral("#eef2f7"));
    // zebra="none" in any case leaves table.zebra at its default; any other value, the default
    // included, is read as a colour.
    if (zebra.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
        table.zebra = QColor(zebra);
    table.headBackground = QColor(span.attrs.value(QStringLiteral("head-background"), QStringLiteral("#dde5ee")));
    if (!table.headBackground.isValid())
        return Status::failure(QString(), QStringLiteral("bad head-background colour"));

    // Each <col> inside the table, in document order, becomes one column in reading order. Only
    // row-number columns may omit field.
    static const QRegularExpression col(QStringLiteral(R"re(<col\b([^>]*)>)re"), kHtmlOptions);
    for (auto it = col.globalMatch(span.inner); it.hasNext();) {
        const auto a = attributes(it.next().captured(1));
        ReportColumn c;
        const auto format = formatNamed(a.value(QStringLiteral("format")));
        if (!format)
            return format.status();
        c.format = *format;
        c.field = a.value(QStringLiteral("field")).trimmed();
        if (c.field.isEmpty() && c.format != CellFormat::RowNumber)
            return Status::failure(QString(), QStringLiteral("a column without field"));
        c.title = a.value(QStringLiteral("title"));
        if (a.contains(QStringLiteral("width"))) {
            bool ok = false;
            // The percent sign is dropped, so "25%" and "25" both give 25. Text that does not
            // parse fails, and so does a negative width.
            c.width = QString(a.value(QStringLiteral("width"))).remove(QLatin1Char('%')).toDouble(&ok);
            if (!ok || c.width < 0)
                return Status::failure(QString(), QStringLiteral("bad width of column %1").arg(c.field));
        }
        const auto align = alignmentNamed(a.value(QStringLiteral("align")), c.format);
        if (!align)
            return align.status();
        c.align = *align;
        const QString total = a.value(QStringLiteral("total")).trimmed().toLower();
        if (!total.isEmpty() && total != QLatin1String("sum"))
            return Status::failure(QString(), QStringLiteral("unknown total \"%1\"").arg(total));
        c.sum = total == QLatin1String("sum");
        c.sumOnlyWhenSame = a.value(QStringLiteral("total-if-same")).trimmed();
        table.columns.push_back(c);
    }
    // A rows table must declare at least one <col>.
    if (table.columns.empty())
        return Status::failure(QString(), QStringLiteral("the rows table has no <col> columns"));
    return table;
}

// RowCount and Total-<field> of every summed column the template names, as its fields see them
// (a total goes over every row, so one nobody prints is not worked out).
QVariantMap summaryFields(const RowsTable &table, const QVariantList &rows, const QString &text)
{
    // RowCount is always given. A Total- field is worked out only when its name appears as a
    // substring of the template text.
    QVariantMap out{{QStringLiteral("RowCount"), QString::number(rows.size())}};
    for (const ReportColumn &c : table.columns) {
        const QString name = QStringLiteral("Total-") + c.field;
        if (!c.sum || !text.contains(name))
            continue;
        out.insert(name, columnTotal(c, rows));
    }
    return out;
}

// Works byte by byte on UTF-8. Every byte of a multi-byte character is 0x80 or above, so non-ASCII
// text passes through unchanged.
std::string escapeHtml(const std::string &s)
{
    std::string out;
    out.reserve(s.size() + 16);
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return out;
}

// Values become text through fieldText. Rows are turned into a list only when the template uses a
// Rows section, since building it copies every row.
mu::data mustacheData(const QVariantMap &fields, const QVariantList &rows, bool withRows)
{
    mu::data data{mu::data::type::object};
    // An empty value is left out, so {{#Name}}...{{/Name}} shows its part only when Name has text.
    auto put = [](mu::data &target, const QString &key, const QVariant &value) {
        const QString text = fieldText(value);
        if (!text.isEmpty())
            target.set(key.toStdString(), text.toStdString());
    };
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        put(data, it.key(), it.value());
    if (withRows) {
        mu::data list{mu::data::type::list};
        int index = 0;
        for (const QVariant &row : rows) {
            mu::data item{mu::data::type::object};
            const QVariantMap map = row.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                put(item, it.key(), it.value());
            // Numbered from 1 and set after the row's own fields, so it replaces any row field
            // called RowNumber.
            item.set("RowNumber", std::to_string(++index));
            list.push_back(item);
        }
        data.set("Rows", list);
    }
    return data;
}

// Applies one <meta name content> setting to page. Unknown names are ignored and succeed.
Status readMeta(PageSetup &page, const QString &name, const QString &content)
{
    const QString value = content.trimmed();
    if (name == QLatin1String("orientation")) {
        if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
            page.orientation = QPageLayout::Landscape;
        else if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
            page.orientation = QPageLayout::Portrait;
        else
            return Status::failure(QString(), QStringLiteral("orientation must be portrait or landscape"));
    } else if (name == QLatin1String("page-size")) {
        static const QMap<QString, QPageSize::PageSizeId> sizes{
            {QStringLiteral("a3"), QPageSize::A3}, {QStringLiteral("a4"), QPageSize::A4},
            {QStringLiteral("a5"), QPageSize::A5}, {QStringLiteral("letter"), QPageSize::Letter},
            {QStringLiteral("legal"), QPageSize::Legal}};
        if (!sizes.contains(value.toLower()))
            return Status::failure(QString(), QStringLiteral("unknown page-size \"%1\"").arg(value));
        page.size = sizes.value(value.toLower());
    } else if (name == QLatin1String("margins")) {
        // Like CSS: top right bottom left, in millimetres; one to four numbers.
        QList<double> v;
        // Numbers may be split by spaces or commas, and each may carry an "mm" suffix; each must
        // lie between 5 and 60.
        for (const QString &part : value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double mm = QString(part).remove(QLatin1String("mm")).toDouble(&ok);
            if (!ok || mm < 5 || mm > 60)
                return Status::failure(QString(), QStringLiteral("margins are 5 to 60 mm"));
            v << mm;
        }
        if (v.isEmpty() || v.size() > 4)
            return Status::failure(QString(), QStringLiteral("margins take one to four numbers"));
        // CSS shorthand: "10 15" gives top 10, right 15, bottom 10, left 15, and "10 15 20" gives
        // bottom 20 with left still 15. QMarginsF takes left first.
        const double top = v[0];
        const double right = v.size() > 1 ? v[1] : top;
        const double bottom = v.size() > 2 ? v[2] : top;
        const double left = v.size() > 3 ? v[3] : right;
        page.marginsMm = QMarginsF(left, top, right, bottom);
    } else if (name == QLatin1String("font-size")) {
        bool ok = false;
        const double pt = QString(value).remove(QLatin1String("pt")).toDouble(&ok);
        if (!ok || pt < 5 || pt > 20)
            return Status::failure(QString(), QStringLiteral("font-size is 5 to 20 pt"));
        page.fontPt = pt;
    }
    return Status::success();
}

// Rich-text tables keep their cells left to right whatever the text direction; templates write
// cells in reading order, so each row's cells are turned round here.
QString mirrorTables(const QString &html)
{
    // Reverses the cells of each <tr>, so <td>a</td><td>b</td><td>c</td> becomes c, b, a. Text
    // before the first cell and after the last is kept, and whitespace between cells is dropped by
    // the join.
    static const QRegularExpression row(QStringLiteral(R"re((<tr\b[^>]*>)(.*?)(</tr\s*>))re"), kHtmlOptions);
    static const QRegularExpression cell(QStringLiteral(R"re(<(t[dh])\b[^>]*>.*?</\1\s*>)re"), kHtmlOptions);
    QString out;
    qsizetype last = 0;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString inner = m.captured(2);
        QStringList cells;
        qsizetype first = -1, end = 0;
        for (auto c = cell.globalMatch(inner); c.hasNext();) {
            const auto cm = c.next();
            if (first < 0)
                first = cm.capturedStart();
            cells.prepend(cm.captured(0));
            end = cm.capturedEnd();
        }
        out += html.mid(last, m.capturedStart() - last);
        // A row with fewer than two cells has nothing to turn, so it is copied unchanged.
        if (cells.size() < 2)
            out += m.captured(0);
        else
            out += m.captured(1) + inner.left(first) + cells.join(QString()) + inner.mid(end) + m.captured(3);
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

// Rich text may break a line after a comma or a hyphen between digits ("9," over "876,543"). A
// word joiner after each such mark keeps a figure whole, and so a heading's table cell at least
// as wide as its widest figure; it prints as nothing and stays out of a PDF's text. Only text is
// touched, never a tag or its attributes.
QString joinFigures(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The lookarounds keep the digits out of the match, so in "1-2-3" both hyphens are found.
    // "9,876,543" gets a word joiner after each comma.
    static const QRegularExpression inside(QStringLiteral("(?<=\\d)([,./:\\-])(?=\\d)"));
    const QString joined = QStringLiteral("\\1") + QChar(WordJoiner);
    QString out;
    out.reserve(html.size() + 64);
    qsizetype last = 0;
    // Only the text between tags is rewritten; each tag is copied unchanged.
    auto text = [&](qsizetype from, qsizetype to) { out += html.mid(from, to - from).replace(inside, joined); };
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        text(last, m.capturedStart());
        out += m.captured(0);
        last = m.capturedEnd();
    }
    text(last, html.size());
    return out;
}

QString cleanFragment(QString html, const QString &styles)
{
    // Removes the document wrappers and the title element, so what is left can be placed inside
    // the report's own page.
    static const QRegularExpression wrappers(
        QStringLiteral(R"re(<!DOCTYPE[^>]*>|</?html\b[^>]*>|</?head\b[^>]*>|<title\b[^>]*>.*?</title\s*>|</?body\b[^>]*>)re"),
        kHtmlOptions);
    html.remove(wrappers);
    html = joinFigures(mirrorTables(html.trimmed()));
    // An empty fragment is returned empty, so the styles alone never make a heading or footing.
    if (html.isEmpty())
        return html;
    return styles + html;
}

} // namespace

// Breadth-first over the include tree, with comments stripped from each body before its own
// includes are read. The found check means each partial is loaded once, which also stops a cycle
// from looping. Any missing or unreadable partial fails the whole call with source's status.
Result<Partials> TemplateLibrary::partials(const QString &source) const
{
    Partials found;
    QStringList pending = partialNames(stripComments(source));
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (found.contains(name))
            continue;
        const auto text = this->source(name);
        if (!text)
            return text.status();
        const QString body = stripComments(*text);
        found.insert(name, body);
        pending << partialNames(body);
    }
    return found;
}

Result<ReportTemplate> fillTemplate(const QString &fileName, const QString &source, const QVariantMap &fields,
                                    const QVariantList &rows, const Partials &partials)
{
    auto broken = [&](const QString &detail) {
        return Status::failure(templateBrokenMessage(fileName), detail);
    };
    const QString text = stripComments(source);
    QStringList path, used;
    if (const Status s = checkIncludes(text, fileName, partials, path, used); !s)
        return s;
    // The template with the text of its partials, for what is looked for before it is filled.
    QString whole = text;
    for (const QString &name : used)
        whole += partials.value(name);

    // The totals are known before the template is filled, so its heading and footing can show them.
    QVariantMap allFields = fields;
    const auto declared = readRowsTable(findRowsTable(whole));
    if (!declared)
        return broken(declared.status().detail());
    // Summary fields do not replace fields the caller already gives under the same name.
    const QVariantMap summary = summaryFields(*declared, rows, whole);
    for (auto it = summary.cbegin(); it != summary.cend(); ++it) {
        if (!allFields.contains(it.key()))
            allFields.insert(it.key(), it.value());
    }

    mu::mustache tmpl{text.toStdString()};
    if (!tmpl.is_valid())
        return broken(QString::fromStdString(tmpl.error_message()));
    tmpl.set_custom_escape(escapeHtml);
    // Only the exact tags {{#Rows}} and {{^Rows}} count, so "{{# Rows}}" would leave the rows out.
    const bool withRows = whole.contains(QLatin1String("{{#Rows}}")) || whole.contains(QLatin1String("{{^Rows}}"));
    mu::data data = mustacheData(allFields, rows, withRows);
    // A part stands in its tag's place without the line breaks around it (its comment's among
    // them), so a tag on a line of its own prints like the lines it replaces.
    for (const QString &name : used) {
        const std::string body = partials.value(name).trimmed().toStdString();
        // Each partial is given as a lambda returning its trimmed body, already checked by
        // checkIncludes.
        data.set(name.toStdString(), mu::data{mu::partial{[body] { return body; }}});
    }
    const std::string rendered = tmpl.render(data);
    // Checked again because rendering can report errors that parsing did not.
    if (!tmpl.is_valid())
        return broken(QString::fromStdString(tmpl.error_message()));
    QString html = QString::fromStdString(rendered);

    ReportTemplate out;
    out.fileName = fileName;
    static const QRegularExpression meta(QStringLiteral(R"re(<meta\b([^>]*)>)re"), kHtmlOptions);
    // Meta tags are read from the rendered output, so their content may come from fields. They are
    // removed before the html is split.
    for (auto it = meta.globalMatch(html); it.hasNext();) {
        const auto a = attributes(it.next().captured(1));
        const Status s = readMeta(out.page, a.value(QStringLiteral("name")).trimmed().toLower(),
                                  a.value(QStringLiteral("content")));
        if (!s)
            return broken(s.detail());
    }
    html.remove(meta);

    static const QRegularExpression style(QStringLiteral(R"re(<style\b[^>]*>.*?</style\s*>)re"), kHtmlOptions);
    QString styles;
    // Styles are gathered from anywhere in the output and removed there. cleanFragment then puts
    // them at the top of both the heading and the footing.
    for (auto it = style.globalMatch(html); it.hasNext();)
        styles += it.next().captured(0);
    html.remove(style);

    // The table is read again from the rendered html: the earlier reading served only the totals,
    // and the positions for the split must come from the output.
    const TableSpan span = findRowsTable(html);
    const auto table = readRowsTable(span);
    if (!table)
        return broken(table.status().detail());
    out.table = *table;
    if (span.start >= 0) {
        out.headingHtml = cleanFragment(html.left(span.start), styles);
        out.footingHtml = cleanFragment(html.mid(span.end), styles);
    } else {
        out.headingHtml = cleanFragment(html, styles);
    }
    return out;
}

} // namespace tavo::report
