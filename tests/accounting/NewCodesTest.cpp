// New accounts and drivers take the highest code in use plus one. Seats that add at the same
// moment each get their own code: none is refused for a code another seat took meanwhile.
#include "accounting/Accounts.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "records/Drivers.h"

#include <barrier>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace tavo;

namespace {

class NewCodesTest : public ::testing::TestWithParam<db::Engine> {};

INSTANTIATE_TEST_SUITE_P(Engines, NewCodesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

} // namespace

TEST_P(NewCodesTest, SeatsAddingAtTheSameMomentEachGetTheirOwnCode)
{
    auto temp = test::TempDatabase::create(GetParam());
    ASSERT_TRUE(temp);
    // Each register pairs a label, the table whose IDs are counted afterwards, and a call that
    // adds one named entry through the given connection.
    const struct {
        const char *what;
        QString table;
        std::function<Result<qint64>(db::Database &, const QString &)> add;
    } registers[] = {
        {"accounts", QStringLiteral("tbl_THesab"),
         [](db::Database &db, const QString &name) { return accounting::Accounts(db, 1).add({name, {}, {}, {}, {}, {}}); }},
        {"drivers", QStringLiteral("tbl_Driver"),
         [](db::Database &db, const QString &name) {
             records::DriverFields f;
             f.fullName = name;
             return records::Drivers(db, 1).add(f);
         }},
    };
    // Four seats adding eight entries each must leave 32 distinct codes per register.
    constexpr int seats = 4, each = 8;
    for (const auto &r : registers) {
        // Every seat opens its connection first and then waits here, so all four start adding at
        // the same moment.
        std::barrier together(seats);
        // Each thread writes only its own slot of codes and failures, so no lock is needed.
        std::vector<std::vector<qint64>> codes(seats);
        std::vector<QString> failures(seats);
        auto seat = [&](int s) {
            auto connection = db::Database::open(temp->location());   // a connection per thread
            together.arrive_and_wait();
            for (int i = 0; i < each && connection; ++i) {
                auto code = r.add(*connection.value(), QStringLiteral("نفر %1-%2").arg(s).arg(i));
                // A seat stops at its first refused add and keeps the message and detail for the
                // check below.
                if (!code) {
                    failures[s] = code.status().message() + QStringLiteral(" ") + code.status().detail();
                    return;
                }
                codes[s].push_back(code.value());
            }
            if (!connection)
                failures[s] = connection.status().detail();
        };
        std::vector<std::thread> threads;
        for (int s = 0; s < seats; ++s)
            threads.emplace_back(seat, s);
        for (std::thread &t : threads)
            t.join();
        // Merging the codes of all seats into a set drops duplicates, so a size of 32 means no two
        // adds returned the same code.
        std::set<qint64> all;
        for (int s = 0; s < seats; ++s) {
            EXPECT_TRUE(failures[s].isEmpty()) << r.what << ": " << failures[s].toStdString();
            all.insert(codes[s].begin(), codes[s].end());
        }
        EXPECT_EQ(all.size(), std::size_t(seats * each)) << r.what;
        // The stored table must hold as many distinct IDs as there were codes returned.
        auto stored = db::scalar(temp->db(), QStringLiteral("SELECT COUNT(DISTINCT ID) FROM %1").arg(r.table));
        EXPECT_EQ(stored.value(), qint64(all.size())) << r.what;
    }
}
