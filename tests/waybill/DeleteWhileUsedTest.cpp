// A record deleted on one seat at the very moment another seat writes a row naming it (a voucher
// posted to a party, driver or expense heading; a waybill confirmed with a sender, receiver, origin
// or destination; a goods line added), on a PostgreSQL office, each seat on its own connection in
// its own thread. Whichever comes first wins cleanly: a delete that comes second waits and is then
// refused because the record is in use; a writer that comes second waits and is then told that the
// record is gone, with nothing written. No row is ever left naming a deleted record.
#include "WaybillFixture.h"

#include "accounting/Accounts.h"
#include "accounting/ExpenseHeadings.h"
#include "accounting/Vouchers.h"
#include "records/Drivers.h"
#include "records/Goods.h"
#include "records/RecordLists.h"
#include "records/SimpleList.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace tavo;
using accounting::Vouchers;
using test::rials;

namespace {

using Hook = std::function<Status(const QString &step)>;

// What one kind of record needs for the race: a fresh record, the writer naming it and the delete,
// each with the step of its test seam that is reached inside its transaction once the record is
// held (the writer) or checked (the delete), and the messages each gets when it comes second.
struct Kind {
    const char *what;
    std::function<qint64()> make;
    std::function<Status(db::Database &seat, qint64 id, const Hook &hook)> use;
    QString useStep;
    std::function<Status(db::Database &seat, qint64 id, const Hook &hook)> remove;
    QString removeStep;
    QString inUse;      // the delete's refusal
    QString gone;       // the writer's failure
    QString namingSql;  // counts the rows naming the record (one bound value: its ID)
};

// Runs `second` on its own connection in its own thread and returns once it waits for a lock held
// by this seat (true), or has finished without waiting (false).
class SecondSeat {
public:
    SecondSeat(const db::Location &where, std::function<Status(db::Database &)> work)
        : m_thread([this, where, work] {
              auto seat = db::Database::open(where);
              m_result = seat ? work(*seat.value()) : seat.status();
              m_finished = true;
          })
    {
    }
    ~SecondSeat()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool waitsOnALock(db::Database &watcher)
    {
        QElapsedTimer spent;
        spent.start();
        // The bound only keeps a broken build from hanging the run.
        while (!m_finished && spent.elapsed() < 60'000) {
            auto waiting = db::scalar(watcher, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                              "WHERE datname = current_database() AND wait_event_type = 'Lock'"));
            if (waiting && waiting.value() > 0)
                return true;
            QThread::msleep(2);
        }
        return false;
    }
    Status result()
    {
        m_thread.join();
        return m_result;
    }

private:
    std::atomic<bool> m_finished = false;
    Status m_result;
    std::thread m_thread;
};

// A hook that does `act` the first time the step is reached.
Hook at(const QString &step, std::function<void()> act)
{
    auto done = std::make_shared<bool>(false);
    return [step, act, done](const QString &reached) {
        if (reached == step && !*done) {
            *done = true;
            act();
        }
        return Status::success();
    };
}

} // namespace

class DeleteWhileUsedTest : public test::WaybillFixture {
protected:
    void SetUp() override
    {
        if (GetParam() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "one seat at a time writes a SQLite file: its writing transaction holds the whole file";
        WaybillFixture::SetUp();
    }

    // A waybill being entered on the seat, with one line of rice.
    qint64 startedWaybill(db::Database &seat)
    {
        waybill::Waybills store(seat, 1);
        auto id = store.start(QStringLiteral("1405/02/10"));
        if (!id || !store.addLine(id.value(), rice))
            return 0;
        return id.value();
    }
    // The waybill being entered on the seat, confirmed with the record named in its entry.
    Status confirmNaming(db::Database &seat, const std::function<void(waybill::WaybillEntry &)> &name, const Hook &hook)
    {
        const qint64 id = startedWaybill(seat);
        waybill::WaybillEntry e = entry(QString::number(number.fetch_add(1)));
        name(e);
        waybill::Waybills store(seat, 1);
        store.setStepHook(hook);
        return store.confirm(id, e);
    }
    Status removeListed(db::Database &seat, const records::SimpleListConfig &config, qint64 id, const Hook &hook)
    {
        records::SimpleListService list(seat, config, 1);
        list.setStepHook(hook);
        return list.remove(id);
    }
    Kind placeKind(const char *what, const QString &table, const QString &column, qint64 waybill::WaybillEntry::*field,
                   const records::SimpleListConfig &config, const QString &word)
    {
        return {what,
                [=, this] { return insert(table, {{column, QStringLiteral("نام تازه")}}); },
                [=, this](db::Database &seat, qint64 id, const Hook &hook) {
                    return confirmNaming(seat, [&](waybill::WaybillEntry &e) { e.*field = id; }, hook);
                },
                QStringLiteral("written"),
                [=, this](db::Database &seat, qint64 id, const Hook &hook) { return removeListed(seat, config, id, hook); },
                QStringLiteral("checked"),
                records::usedInWaybillMessage(),
                waybill::Waybills::goneMessage(word),
                QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_") + column + QStringLiteral(" = ?")};
    }

    std::vector<Kind> kinds()
    {
        const auto voucherTo = [](accounting::HandOption option) {
            return [option](db::Database &seat, qint64 id, const Hook &hook) {
                Vouchers vouchers(seat, 1);
                vouchers.setStepHook(hook);
                return vouchers.post(accounting::HandVoucher{option, id, rials(500), {rials(500), {}, {}, {}}, {},
                                                             QStringLiteral("1405/03/01")})
                    .status();
            };
        };
        const QString partyRows = QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE No_THesab = '%1' AND ID_THesab = ?");
        return {
            {"party",
             [this] { return insert(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("حساب تازه")}}); },
             voucherTo(accounting::HandOption::AccountReceipt), QStringLiteral("checked"),
             [](db::Database &seat, qint64 id, const Hook &hook) {
                 accounting::Accounts accounts(seat, 1);
                 accounts.setStepHook(hook);
                 return accounts.remove(id);
             },
             QStringLiteral("log"), accounting::Accounts::inUseRefusal(), QStringLiteral("طرف حساب انتخاب شده يافت نشد."),
             partyRows.arg(QStringLiteral("Customer"))},
            {"driver",
             [this] { return insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("راننده تازه")}}); },
             voucherTo(accounting::HandOption::DriverPayment), QStringLiteral("checked"),
             [](db::Database &seat, qint64 id, const Hook &hook) {
                 records::Drivers drivers(seat, 1);
                 drivers.setStepHook(hook);
                 return drivers.remove(id);
             },
             QStringLiteral("log"), records::Drivers::inUseRefusal(), QStringLiteral("راننده انتخاب شده يافت نشد."),
             partyRows.arg(QStringLiteral("Driver"))},
            {"expense heading",
             [this] { return insert(QStringLiteral("tbl_Hazineha"), {{QStringLiteral("Name_Hazine"), QStringLiteral("هزينه تازه")}}); },
             [](db::Database &seat, qint64 id, const Hook &hook) {
                 Vouchers vouchers(seat, 1);
                 vouchers.setStepHook(hook);
                 return vouchers.post(accounting::ExpenseVoucher{id, rials(300), rials(300), {rials(300), {}, {}, {}}, {},
                                                                 QStringLiteral("1405/03/02")})
                     .status();
             },
             QStringLiteral("checked"),
             [this](db::Database &seat, qint64 id, const Hook &hook) {
                 return removeListed(seat, accounting::expenseHeadingList(), id, hook);
             },
             QStringLiteral("checked"), accounting::headingInUseMessage(), QStringLiteral("مرکز هزينه انتخاب شده يافت نشد."),
             QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE ID_Hazine = ?")},
            placeKind("sender", QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"), &waybill::WaybillEntry::senderId,
                      records::senderList(), QStringLiteral("فرستنده")),
            placeKind("receiver", QStringLiteral("tbl_Girande"), QStringLiteral("Girande"), &waybill::WaybillEntry::receiverId,
                      records::receiverList(), QStringLiteral("گيرنده")),
            placeKind("origin", QStringLiteral("tbl_Mabda"), QStringLiteral("Mabda"), &waybill::WaybillEntry::originId,
                      records::originList(), QStringLiteral("مبدا")),
            placeKind("destination", QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad"),
                      &waybill::WaybillEntry::destinationId, records::destinationList(), QStringLiteral("مقصد")),
            {"goods item",
             [this] { return insert(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("کالاي تازه")}}); },
             [this](db::Database &seat, qint64 id, const Hook &hook) {
                 const qint64 waybillId = startedWaybill(seat);
                 waybill::Waybills store(seat, 1);
                 store.setStepHook(hook);
                 return store.addLine(waybillId, {id, QStringLiteral("کالاي تازه"), QString()}).status();
             },
             QStringLiteral("line"),
             [](db::Database &seat, qint64 id, const Hook &hook) {
                 records::Goods goods(seat, 1);
                 goods.setStepHook(hook);
                 return goods.removeItem(id);
             },
             QStringLiteral("log"), records::Goods::onWaybillRefusal(), waybill::Waybills::goodsGoneMessage(),
             QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE Kala_ID = ?")},
        };
    }

    std::atomic<int> number = 50'000;
};

INSTANTIATE_TEST_SUITE_P(Engines, DeleteWhileUsedTest, ::testing::ValuesIn(test::engines()));

// The writer holds the record when the other seat presses Delete: the delete waits until the
// writer has committed, then finds the new row and refuses.
TEST_P(DeleteWhileUsedTest, ADeleteThatComesSecondWaitsAndThenSeesTheUse)
{
    auto watcher = db::Database::open(temp->location());
    ASSERT_TRUE(watcher);
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.what);
        const qint64 id = k.make();
        std::unique_ptr<SecondSeat> deleter;
        bool waited = false;
        const Status used = k.use(db(), id, at(k.useStep, [&] {
            deleter = std::make_unique<SecondSeat>(temp->location(), [&](db::Database &seat) { return k.remove(seat, id, {}); });
            waited = deleter->waitsOnALock(*watcher.value());
        }));
        ASSERT_TRUE(deleter) << "the writer reached its step";
        const Status deleted = deleter->result();
        EXPECT_TRUE(used) << used.message().toStdString() << used.detail().toStdString();
        EXPECT_TRUE(waited) << "the delete waited for the writer";
        EXPECT_EQ(deleted.message(), k.inUse) << deleted.detail().toStdString();
        EXPECT_EQ(count(k.namingSql, {id}), 1);
    }
    expectBooksConsistent();
}

// The delete holds the record, its use checked, when the other seat saves: the writer waits until
// the delete has committed, then finds the record gone and writes nothing.
TEST_P(DeleteWhileUsedTest, AWriterThatComesSecondWaitsAndThenFindsTheRecordGone)
{
    auto watcher = db::Database::open(temp->location());
    ASSERT_TRUE(watcher);
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.what);
        const qint64 id = k.make();
        std::unique_ptr<SecondSeat> writer;
        bool waited = false;
        const Status deleted = k.remove(db(), id, at(k.removeStep, [&] {
            writer = std::make_unique<SecondSeat>(temp->location(), [&](db::Database &seat) { return k.use(seat, id, {}); });
            waited = writer->waitsOnALock(*watcher.value());
        }));
        ASSERT_TRUE(writer) << "the delete reached its step";
        const Status used = writer->result();
        EXPECT_TRUE(deleted) << deleted.message().toStdString() << deleted.detail().toStdString();
        EXPECT_TRUE(waited) << "the writer waited for the delete";
        EXPECT_EQ(used.message(), k.gone) << used.detail().toStdString();
        EXPECT_EQ(count(k.namingSql, {id}), 0) << "nothing names the deleted record";
    }
    expectBooksConsistent();
}
