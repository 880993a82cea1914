// Two seats with the same voucher, account, driver or goods item open in their editors, each on its
// own connection to the same database. The first seat's save goes through; the second seat's save
// or delete, made on what its editor loaded before the first save, is refused with a message that
// another seat changed it, writes nothing, and the first seat's edit stays.
#include "WaybillFixture.h"

#include "accounting/Accounts.h"
#include "accounting/Vouchers.h"
#include "db/RowGuard.h"
#include "records/Drivers.h"
#include "records/Goods.h"

#include <functional>

using namespace tavo;
using accounting::Vouchers;
using test::rials;

namespace {

// An editor opened on one seat: what its save (or delete) does with the mark typed into it.
using Save = std::function<Status(const QString &mark)>;

accounting::HandVoucher receipt(qint64 customer, const QString &note)
{
    return {accounting::HandOption::AccountReceipt, customer, rials(1'000), {rials(1'000), {}, {}, {}}, note,
            QStringLiteral("1405/03/01")};
}

accounting::ExpenseVoucher expense(qint64 heading, const QString &note)
{
    return {heading, rials(300), rials(300), {rials(300), {}, {}, {}}, note, QStringLiteral("1405/03/02")};
}

} // namespace

class EditorSeatsTest : public test::WaybillFixture {
protected:
    void SetUp() override
    {
        WaybillFixture::SetUp();
        heading = insert(QStringLiteral("tbl_Hazineha"), {{QStringLiteral("Name_Hazine"), QStringLiteral("اجاره دفتر")}});
    }
    QString text(const QString &sql, qint64 id) { return value(sql, {id}).toString().trimmed(); }
    qint64 heading = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, EditorSeatsTest, ::testing::ValuesIn(test::engines()));

TEST_P(EditorSeatsTest, TheSecondSeatsSaveOnWhatItLoadedBeforeTheFirstSeatSavedIsRefused)
{
    auto other = db::Database::open(temp->location());
    ASSERT_TRUE(other) << other.status().detail().toStdString();
    db::Database &seatB = *other.value();

    const qint64 hand = Vouchers(db(), 1).post(receipt(customer, QStringLiteral("اول"))).value();
    const qint64 cost = Vouchers(db(), 1).post(expense(heading, QStringLiteral("اول"))).value();
    const QString handNote = QStringLiteral("SELECT Des FROM tbl_Sanad WHERE Sanad_ID = ?");

    struct Editor {
        const char *what;
        std::function<Save(db::Database &seat)> open;   // loads on the seat, as the editor opens
        std::function<QString()> stored;                 // the edited value as it stands now
        QString refusal;
    };
    const std::vector<Editor> editors = {
        {"hand voucher saved",
         [&](db::Database &seat) -> Save {
             const auto seen = Vouchers(seat, 1).loadHand(hand).value().seen;
             return [&seat, seen, this](const QString &mark) { return Vouchers(seat, 1).save(seen, receipt(customer, mark)); };
         },
         [&] { return text(handNote, hand); }, accounting::Posting::changedMeanwhileMessage(hand)},
        {"hand voucher deleted",
         [&](db::Database &seat) -> Save {
             const auto seen = Vouchers(seat, 1).loadHand(hand).value().seen;
             return [&seat, seen, this](const QString &mark) {
                 // Seat A saves the mark; seat B presses Delete.
                 return &seat == &db() ? Vouchers(seat, 1).save(seen, receipt(customer, mark))
                                       : Vouchers(seat, 1).removeHand(seen);
             };
         },
         [&] { return text(handNote, hand); }, accounting::Posting::changedMeanwhileMessage(hand)},
        {"expense voucher saved",
         [&](db::Database &seat) -> Save {
             const auto seen = Vouchers(seat, 1).loadExpense(cost).value().seen;
             return [&seat, seen, this](const QString &mark) { return Vouchers(seat, 1).save(seen, expense(heading, mark)); };
         },
         [&] { return text(handNote, cost); }, accounting::Posting::changedMeanwhileMessage(cost)},
        {"expense voucher deleted",
         [&](db::Database &seat) -> Save {
             const auto seen = Vouchers(seat, 1).loadExpense(cost).value().seen;
             return [&seat, seen, this](const QString &mark) {
                 return &seat == &db() ? Vouchers(seat, 1).save(seen, expense(heading, mark))
                                       : Vouchers(seat, 1).removeExpense(seen);
             };
         },
         [&] { return text(handNote, cost); }, accounting::Posting::changedMeanwhileMessage(cost)},
        {"account",
         [&](db::Database &seat) -> Save {
             const auto loaded = accounting::Accounts(seat, 1).load(customer).value();
             return [&seat, loaded](const QString &mark) {
                 accounting::AccountFields f = loaded.fields;
                 f.address = mark;
                 return accounting::Accounts(seat, 1).edit(loaded, f);
             };
         },
         [&] { return text(QStringLiteral("SELECT Address FROM tbl_THesab WHERE ID = ?"), customer); },
         db::changedMeanwhileMessage()},
        {"driver",
         [&](db::Database &seat) -> Save {
             const auto loaded = records::Drivers(seat, 1).load(driver).value();
             return [&seat, loaded](const QString &mark) {
                 records::DriverFields f = loaded.fields;
                 f.address = mark;
                 return records::Drivers(seat, 1).edit(loaded, f);
             };
         },
         [&] { return text(QStringLiteral("SELECT Address FROM tbl_Driver WHERE ID = ?"), driver); },
         db::changedMeanwhileMessage()},
        {"goods renamed",
         [&](db::Database &seat) -> Save {
             const auto loaded = records::Goods(seat, 1).item(tea.id).value();
             return [&seat, loaded](const QString &mark) {
                 return records::Goods(seat, 1).renameItem(loaded, QStringLiteral("چاي ") + mark, QStringLiteral("5"));
             };
         },
         [&] { return text(QStringLiteral("SELECT Kala_Name FROM tbl_Kala WHERE ID = ?"), tea.id).mid(4); },
         db::changedMeanwhileMessage()},
        {"goods detail",
         [&](db::Database &seat) -> Save {
             const auto loaded = records::Goods(seat, 1).item(rice.id).value();
             return [&seat, loaded](const QString &mark) {
                 return records::Goods(seat, 1).setDetail(loaded, records::GoodsDetail::Maker, mark).status();
             };
         },
         [&] { return text(QStringLiteral("SELECT Sazande FROM tbl_Kala WHERE ID = ?"), rice.id); },
         db::changedMeanwhileMessage()},
        {"goods unit",
         [&](db::Database &seat) -> Save {
             const auto loaded = records::Goods(seat, 1).item(rice.id).value();
             return [&seat, loaded](const QString &mark) { return records::Goods(seat, 1).setUnit(loaded, mark).status(); };
         },
         [&] { return text(QStringLiteral("SELECT Unit FROM tbl_Kala WHERE ID = ?"), rice.id); },
         db::changedMeanwhileMessage()},
    };
    for (const Editor &e : editors) {
        SCOPED_TRACE(e.what);
        // Both seats open the editor, then seat A saves and seat B saves on what it loaded.
        const Save seatA = e.open(db());
        const Save seatBSave = e.open(seatB);
        const Status first = seatA(QStringLiteral("الف"));
        ASSERT_TRUE(first) << first.detail().toStdString();
        auto booksBefore = db::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
        const Status second = seatBSave(QStringLiteral("ب"));
        EXPECT_FALSE(second);
        EXPECT_EQ(second.message(), e.refusal);
        EXPECT_EQ(e.stored(), QStringLiteral("الف")) << "seat A's edit stays";
        EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")).value(), booksBefore.value())
            << "seat B wrote nothing";

        // Opened again, seat B's editor shows seat A's edit and saves over it.
        const Status again = e.open(seatB)(QStringLiteral("ب"));
        EXPECT_TRUE(again) << again.detail().toStdString();
    }
    expectBooksConsistent();
}
