#pragma once
// A report template: an HTML file with {{Field}} tags (mustache), a few <meta> lines that set the
// page, a heading, one table of rows declared by its columns, a footing, and shared parts taken
// from other files ({{> _heading}}). The conventions are written out at the top of
// resources/Report/THesab.html for whoever adds a layout.
#include "report/ReportValues.h"
#include "util/Result.h"

#include <QColor>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace tavo::report {

struct ReportColumn {
    QString field;                         // the row's key; empty for a row-number column
    QString title;                         // the header cell
    double width = 0;                      // percent of the table width; 0 shares what is left
    CellFormat format = CellFormat::Text;
    Qt::Alignment align = Qt::AlignLeading; // in the reading direction: leading = right
    bool sum = false;                      // summed in the totals row
    QString sumOnlyWhenSame;               // a field: the total is printed only when every row has
                                           // the same value in it (counts of one unit, not of bags
                                           // and tonnes together); empty: always
};

// The printed total of a summed column over the rows; empty when its rows do not share the value
// that sumOnlyWhenSame names.
QString columnTotal(const ReportColumn &column, const QVariantList &rows);

struct RowsTable {
    bool present = false;
    std::vector<ReportColumn> columns;     // in reading order, the first is the rightmost
    QString totalLabel;                    // the totals row's caption
    QColor zebra;                          // background of every second row; invalid for none
    QColor headBackground;
    bool hasTotals() const;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{12, 12, 12, 15};   // left, top, right, bottom
    double fontPt = 9;
};

struct ReportTemplate {
    QString fileName;                      // "THesab.html", for messages
    PageSetup page;
    QString headingHtml;                   // before the rows
    RowsTable table;
    QString footingHtml;                   // after the rows
};

// What the heading and footing put inside figures to keep them whole (U+2060 WORD JOINER); a
// reader of their text drops it (withoutJoiners()).
inline constexpr char16_t WordJoiner = 0x2060;
// A heading's or footing's text without the word joiners put inside its figures.
inline QString withoutJoiners(QString text)
{
    return text.remove(QChar(WordJoiner));
}

// The parts a template includes with {{> _name}}: name -> text (comments already dropped).
using Partials = QMap<QString, QString>;

// The names of the partials a text includes, in order of first use.
QStringList partialNames(const QString &text);

// Where templates are looked up: the first folder that has <name>.html wins, so an office's
// Report/ folder placed before the built-in ":/Report" overrides a layout. Partials are files of
// the same folders and are found the same way, each on its own.
class TemplateLibrary {
public:
    explicit TemplateLibrary(QStringList folders) : m_folders(std::move(folders)) {}
    const QStringList &folders() const { return m_folders; }
    // The text of the template, or the Persian message naming the missing file.
    Result<QString> source(const QString &name) const;
    // Every partial the text includes, directly or through another partial; a missing one gives
    // the message naming its file.
    Result<Partials> partials(const QString &source) const;

private:
    QStringList m_folders;
};

// Fills the template's {{...}} tags from the fields (escaped as text) and reads its page, heading,
// columns and footing. Besides the given fields a template sees RowCount, Total-<field> for every
// summed column, and, when it uses {{#Rows}}, the rows themselves. Its {{> name}} tags take their
// text from partials: one not given there is reported missing, never printed as nothing, and
// one that includes itself makes the template broken.
Result<ReportTemplate> fillTemplate(const QString &fileName, const QString &source, const QVariantMap &fields,
                                    const QVariantList &rows, const Partials &partials = {});

// The messages of this layer.
QString templateNotFoundMessage(const QString &fileName);
QString templateBrokenMessage(const QString &fileName);

} // namespace tavo::report
