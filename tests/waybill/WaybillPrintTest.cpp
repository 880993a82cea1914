// The two printed copies of a settled waybill, on both engines: the printed parts add up to the
// printed total and the words say it (shares are whole rials; a row stored with fractions prints
// as stored), every amount stands beside its own caption, the
// plate reads as written on it, and goods counts are totalled only over lines of one unit.
#include "WaybillFixture.h"
#include "report/PdfText.h"
#include "fixtures/VisualOrder.h"
#include "report/ReportEngine.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"
#include "util/PersianWords.h"
#include "waybill/WaybillPrint.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace tavo;
using tavo::test::rials;

namespace {

const waybill::WaybillCopy kCopies[] = {waybill::WaybillCopy::Driver, waybill::WaybillCopy::Archive};

// Each cell of the report's own tables with the cell on its right (its caption, in a right-to-left
// table), the horizontal alignment of its text, and the blocks of every part.
struct Cell {
    QString text;
    QString rightNeighbour;
    Qt::Alignment alignment;
};

QList<Cell> cellsOf(const report::ReportDocument &doc)
{
    QList<Cell> out;
    for (const auto &part : doc.parts()) {
        for (QTextFrame *frame : part->rootFrame()->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table)
                continue;
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    const QTextTableCell right = c + 1 < table->columns() ? table->cellAt(r, c + 1) : QTextTableCell();
                    QString rightText;
                    if (right.isValid()) {
                        QTextCursor rc = right.firstCursorPosition();
                        rc.setPosition(right.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        rightText = report::withoutJoiners(rc.selectedText()).trimmed();
                    }
                    // As a reader sees the cell: without the joiners that keep a figure whole.
                    out.append({report::withoutJoiners(cursor.selectedText()).trimmed(), rightText,
                                cell.firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask});
                }
            }
        }
    }
    return out;
}

} // namespace

class WaybillPrint : public test::WaybillFixture {
protected:
    std::unique_ptr<report::ReportDocument> render(const report::ReportRequest &r)
    {
        auto doc = report::ReportEngine().render(r);
        EXPECT_TRUE(doc) << doc.message().toStdString() << doc.status().detail().toStdString();
        return doc ? std::move(doc).value() : nullptr;
    }

    report::ReportRequest copyOf(qint64 waybillId, waybill::WaybillCopy copy)
    {
        auto r = waybill::waybillCopyRequest(db(), waybillId, copy, QStringLiteral("ريال"));
        EXPECT_TRUE(r) << r.message().toStdString();
        return r ? r.value() : report::ReportRequest{};
    }

    qint64 settled(const QString &number, Money freight, bool twoLines = false)
    {
        const qint64 id = confirmedWaybill(number, twoLines);
        auto saved = waybill::Settlement(db(), 1).settle(paidInCash(id, freight));
        EXPECT_TRUE(saved) << saved.message().toStdString() << saved.status().detail().toStdString();
        return id;
    }
};

// Waybills with awkward freights (garage 5, terminal 3 percent, the driver's own percentage): each
// share is rounded to a whole rial, so the total is whole and is settled with whole typed amounts;
// on both printed copies the parts add up to the total and the total in words says that figure.
TEST_P(WaybillPrint, AwkwardFreightsSettleInWholeRialsAndThePrintedCopiesAgree)
{
    struct Case {
        const char *what;
        qint64 freight;
        double driverPercent;
        qint64 garage, terminal, driver, total;
    };
    const Case cases[] = {
        {"shares ending in .5 (2.75, 1.65, 5.5)", 55, 10, 3, 2, 6, 66},
        {"a share ending in .4999", 1'499'900, 0.0001, 74'995, 44'997, 1, 1'619'893},
        {"a share of 0.499995, not rounded to .5 on the way", 15, 3.3333, 1, 0, 0, 16},
        {"one rial", 1, 10, 0, 0, 0, 1},
        {"the largest amount", 847'457'627'117, 10, 42'372'881'356, 25'423'728'814, 84'745'762'712, 999'999'999'999},
    };
    const QStringList charges = {"Keraye", "Bime", "Darai", "H_Peyk", "M_Bargiri", "H_Janebi", "K_Daryafti",
                                 "D_Karag", "D_Payane", "D_Ranande"};
    const QStringList parts = {"M_Nagdi", "M_Cheq", "M_Nesiye", "M_Takhfif"};
    QTemporaryDir dir;
    int number = 1200;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Driver"), driver, {{QStringLiteral("Driver_Darsad"), c.driverPercent}}));
        const qint64 id = confirmedWaybill(QString::number(++number));
        auto in = settlement(id, rials(c.freight));
        EXPECT_EQ(in.figures.shares.garage, rials(c.garage));
        EXPECT_EQ(in.figures.shares.terminal, rials(c.terminal));
        EXPECT_EQ(in.figures.shares.driver, rials(c.driver));
        ASSERT_EQ(in.figures.total, rials(c.total));
        // Typed as whole rials: one rial on credit, the rest in cash.
        in.figures.split.credit = rials(1);
        in.figures.split.cash = rials(c.total - 1);
        auto saved = waybill::Settlement(db(), 1).settle(in);
        ASSERT_TRUE(saved) << saved.message().toStdString() << saved.status().detail().toStdString();

        for (const waybill::WaybillCopy copy : kCopies) {
            const report::ReportRequest r = copyOf(id, copy);
            SCOPED_TRACE(r.name.toStdString());
            auto printed = [&](const QString &field) {
                const auto m = Money::parse(report::fieldText(r.fields.value(field)));
                EXPECT_TRUE(m) << field.toStdString() << " prints " << report::fieldText(r.fields.value(field)).toStdString();
                return m.value_or(Money());
            };
            const Money total = printed(QStringLiteral("Jame_Kol"));
            EXPECT_EQ(total, rials(c.total));
            Money sum, paid;
            for (const QString &field : charges)
                sum += printed(field);
            for (const QString &field : parts)
                paid += printed(field);
            EXPECT_EQ(sum, total);
            EXPECT_EQ(paid, total);
            // The driver copy's lines: freight, insurance, the driver's share and the rest.
            EXPECT_EQ(printed(QStringLiteral("Keraye")) + printed(QStringLiteral("Bime")) + printed(QStringLiteral("D_Ranande"))
                          + printed(QStringLiteral("Sayer")),
                      total);
            const QString words = r.fields.value(QStringLiteral("Mablag-Factor")).toString();
            EXPECT_EQ(words, modHorof::amountInWordsWithUnit(double(c.total), QStringLiteral("ريال")));

            // And on paper: the total, the shares the copy prints, and the same words.
            const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(r.name).arg(number));
            ASSERT_TRUE(report::ReportEngine().exportPdf(r, pdf));
            const QString text = test::pdfText(pdf);
            QStringList amounts = {total.format(), rials(c.driver).format()};
            if (copy == waybill::WaybillCopy::Archive)
                amounts << rials(c.garage).format() << rials(c.terminal).format();
            for (const QString &amount : amounts)
                EXPECT_TRUE(text.contains(test::folded(amount))) << amount.toStdString();
            EXPECT_TRUE(QString(text).remove(QLatin1Char('\n')).contains(test::folded(words))) << words.toStdString();
        }
    }
}

// A waybill stored before shares were whole rials keeps its fractions: printed as stored, with
// parts that add up to the printed total and words that say that total with its fraction.
TEST_P(WaybillPrint, AWaybillStoredWithFractionsIsPrintedAsStored)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1301"));
    auto in = settlement(id, rials(55));
    in.figures.shares = {*Money::parse(QStringLiteral("2.75")), *Money::parse(QStringLiteral("1.65")),
                         *Money::parse(QStringLiteral("5.5"))};
    in.figures.total = waybill::SettlementCalc::total(in.figures.charges, in.figures.shares);
    in.figures.split.cash = in.figures.total;
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(in));
    const report::ReportRequest r = copyOf(id, waybill::WaybillCopy::Archive);
    for (const auto &[field, shown] : {std::pair{"D_Karag", "2.75"}, {"D_Payane", "1.65"}, {"D_Ranande", "5.5"},
                                       {"Jame_Kol", "64.9"}, {"M_Nagdi", "64.9"}})
        EXPECT_EQ(report::fieldText(r.fields.value(QString::fromLatin1(field))), QString::fromLatin1(shown)) << field;
    EXPECT_EQ(r.fields.value(QStringLiteral("Mablag-Factor")).toString(), QStringLiteral("شصت و چهار و نه دهم ريال"));
}

TEST_P(WaybillPrint, EveryAmountStandsBesideItsOwnCaption)
{
    // Freight 10,000,000 (garage share 500,000) paid as 500,000 cash and the rest on credit.
    const qint64 id = confirmedWaybill(QStringLiteral("1202"));
    auto in = settlement(id, rials(10'000'000));
    in.figures.split.cash = rials(500'000);
    in.figures.split.credit = in.figures.total - rials(500'000);
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(in));
    const struct {
        waybill::WaybillCopy copy;
        const char *amount;
        const char *caption;
    } cases[] = {
        {waybill::WaybillCopy::Driver, "10,000,000", "کرايه حمل"},
        {waybill::WaybillCopy::Driver, "1,000,000", "سهم راننده"},
        {waybill::WaybillCopy::Archive, "10,000,000", "کرايه حمل"},
        {waybill::WaybillCopy::Archive, "500,000", "سهم گاراژ"},
        {waybill::WaybillCopy::Archive, "1,000,000", "سهم راننده"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.caption);
        auto doc = render(copyOf(id, c.copy));
        ASSERT_TRUE(doc);
        bool found = false;
        for (const Cell &cell : cellsOf(*doc)) {
            if (cell.text != QString::fromUtf8(c.amount) || cell.rightNeighbour != QString::fromUtf8(c.caption))
                continue;
            found = true;
            // Against the right edge of its cell, next to its caption; never against the next caption.
            EXPECT_TRUE(cell.alignment & Qt::AlignRight) << int(cell.alignment);
        }
        EXPECT_TRUE(found);
    }
    // The cash, 500,000, also stands beside "نقد" and the garage share beside its own caption.
    auto doc = render(copyOf(id, waybill::WaybillCopy::Archive));
    for (const Cell &cell : cellsOf(*doc)) {
        if (cell.rightNeighbour == QStringLiteral("نقد")) {
            EXPECT_EQ(cell.text, QStringLiteral("500,000"));
        }
    }
}

TEST_P(WaybillPrint, ThePlateReadsAsWrittenOnIt)
{
    const qint64 id = settled(QStringLiteral("1203"), rials(1'000'000));
    // As the driver form stores it ("345ع12") and in the written layout of older rows.
    for (const char *stored : {"345ع12", "12ع345"}) {
        db::Query q(db(), QStringLiteral("UPDATE tbl_Barname_Group SET Pelak = ? WHERE ID = ?"));
        q.bind(QString::fromUtf8(stored)).bind(id);
        ASSERT_TRUE(q.exec());
        for (const waybill::WaybillCopy copy : kCopies) {
            auto doc = render(copyOf(id, copy));
            ASSERT_TRUE(doc);
            bool found = false;
            for (const auto &part : doc->parts()) {
                for (QTextBlock b = part->firstBlock(); b.isValid(); b = b.next()) {
                    if (!b.text().contains(QStringLiteral("ايران")))
                        continue;
                    found = true;
                    EXPECT_TRUE(test::leftToRightOrder(b).contains(QStringLiteral("12ع345")))
                        << stored << " shows " << test::leftToRightOrder(b).toStdString();
                }
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST_P(WaybillPrint, CountsAreTotalledOnlyOverLinesOfOneUnit)
{
    const qint64 mixed = settled(QStringLiteral("1204"), rials(1'000'000), true);   // 10 bags of rice, 3 cartons of tea
    waybill::Waybills store(db(), 1);
    const qint64 oneUnit = store.start(QStringLiteral("1405/02/10")).value();        // 10 and 5 bags of rice
    addLine(oneUnit, rice, 10, 2.5);
    addLine(oneUnit, rice, 5, 1.25);
    ASSERT_TRUE(store.confirm(oneUnit, entry(QStringLiteral("1205"))));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(oneUnit, rials(1'000'000))));
    const report::TemplateLibrary library({report::ReportEngine::builtInFolder()});
    const struct {
        qint64 waybill;
        const char *count;
        const char *weight;
    } cases[] = {{mixed, "", "3.25"}, {oneUnit, "15", "3.75"}};
    for (const auto &c : cases) {
        for (const waybill::WaybillCopy copy : kCopies) {
            const report::ReportRequest r = copyOf(c.waybill, copy);
            SCOPED_TRACE(r.name.toStdString());
            const auto source = library.source(r.name);
            ASSERT_TRUE(source);
            const auto partials = library.partials(source.value());
            ASSERT_TRUE(partials);
            const auto filled = report::fillTemplate(r.name, source.value(), r.fields, r.rows, partials.value());
            ASSERT_TRUE(filled) << filled.status().detail().toStdString();
            const report::TableTexts texts = report::tableTexts(filled->table, r.rows);
            const auto column = [&](const char *field) {
                for (std::size_t i = 0; i < filled->table.columns.size(); ++i)
                    if (filled->table.columns[i].field == QLatin1String(field))
                        return texts.totals.value(qsizetype(i));
                return QStringLiteral("<no column>");
            };
            EXPECT_EQ(column("Tedad"), QString::fromLatin1(c.count));
            EXPECT_EQ(column("Vazn"), QString::fromLatin1(c.weight));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WaybillPrint, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
