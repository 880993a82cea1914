// The posting module on both engines: the payment-kind text, a hand voucher posted, rewritten and
// deleted, balances under the four filters from one query, and the ledger check finding what is
// wrong.
#include "accounting/LedgerCheck.h"
#include "accounting/Posting.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceFilter;
using accounting::EntryScope;
using accounting::LedgerEntry;
using accounting::PartyKind;
using accounting::PaymentSplit;
using accounting::Posting;
using accounting::PostingPlan;

namespace {

// Shorthand so every amount in the cases reads as whole rials. Expectations that look at stored
// columns compare against raw(), so they do not depend on how many raw units make one rial.
Money rials(qint64 n)
{
    return Money::fromRials(n);
}

} // namespace

// Each split lists cash, cheque, credit and discount in that order. Only the parts that are not
// zero are named, joined in that fixed order whatever mix is set. A split that is all empty gives
// an empty QString rather than any word.
TEST(PaymentKindText, NamesThePartsThatAreNotZeroInTheirOrder)
{
    const std::vector<std::pair<PaymentSplit, QString>> cases = {
        {{rials(1), {}, {}, {}}, QStringLiteral("نقد")},
        {{rials(6), rials(4), {}, {}}, QStringLiteral("نقد + چک")},
        {{rials(3), {}, {}, rials(2)}, QStringLiteral("نقد + تخفيف")},
        {{{}, {}, rials(9), {}}, QStringLiteral("نسيه")},
        {{rials(1), rials(1), rials(1), rials(1)}, QStringLiteral("نقد + چک + نسيه + تخفيف")},
        {{}, QString()},
    };
    // Each case's split goes through paymentKindText, and the result must equal the text paired
    // with it.
    for (const auto &[split, text] : cases)
        EXPECT_EQ(accounting::paymentKindText(split), text);
    // The saved message puts the voucher number between quotes padded with spaces. The exact
    // spacing is pinned here, so any change to the text fails this line.
    EXPECT_EQ(Posting::savedMessage(42), QStringLiteral(".عمليات طي سند شماره   ' 42 '   ثبت شد"));
}

// Each test gets a fresh temporary database on the engine it is instantiated for, with eight
// parties added before the test body runs.
class PostingTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        // A failed ASSERT inside SetUp ends the test before its body, so no test runs against a
        // missing database.
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
        test::addParties(temp->db(), 8);
    }
    db::Database &db() { return temp->db(); }

    // Returns the single number a query yields. On failure it records a non-fatal failure and
    // returns -1, so a later EXPECT_EQ against a real count also fails visibly instead of
    // crashing.
    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        auto n = db::scalar(db(), sql, values);
        EXPECT_TRUE(n) << n.status().detail().toStdString();
        return n ? n.value() : -1;
    }
    // Binds the values positionally in the order given, then returns the first column of the first
    // row. When there is no row it returns a marker string, so an empty result never equals an
    // empty stored text.
    QString text(const QString &sql, const QVariantList &values = {})
    {
        db::Query q(db(), sql);
        for (const QVariant &v : values)
            q.bind(v);
        EXPECT_TRUE(q.exec());
        // Callers that want the newest row order by ID DESC, because only the first row is read.
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }

    // A receipt (credit) or payment (debit) of one party, as the hand-voucher screen posts it.
    PostingPlan handVoucher(PartyKind kind, qint64 party, const QString &name, Money amount, bool receipt,
                            const QString &date = QStringLiteral("1405/03/01"))
    {
        PostingPlan p;
        p.header.party = kind;
        p.header.partyId = party;
        p.header.partyName = name;
        p.header.date = date;
        (receipt ? p.header.received : p.header.paid) = amount;
        // The whole amount is put in cash, so the split always sums to the voucher amount.
        p.header.split.cash = amount;
        // The log text is built from the number the post assigns. The plan cannot know the number
        // in advance, so it supplies a function instead.
        p.logText = [](qint64 no) { return QStringLiteral(" ثبت سند جديد به شماره ") + QString::number(no); };
        // Captured by value: the parameters are references and locals that end when handVoucher
        // returns, but the plan calls this lambda later, during post or repost.
        p.entries = [=](qint64 no) {
            LedgerEntry e;
            // The row's link is the voucher number as text. Deleting by voucher scope must still
            // leave alone other rows that merely carry the same text, as a later test shows.
            e.link = QString::number(no);
            e.party = kind;
            e.partyId = party;
            e.date = date;
            (receipt ? e.credit : e.debit) = amount;
            e.journal = (kind == PartyKind::Customer ? QStringLiteral("طرف حساب : ") : QStringLiteral("نام راننده : ")) + name;
            e.sharh = QStringLiteral("دريافت به صورت نقد");
            return std::vector<LedgerEntry>{e};
        };
        return p;
    }

    // The voucher as a screen opening it now finds it.
    accounting::VoucherSeen seenNow(qint64 voucherNo, db::Database *seat = nullptr)
    {
        // Reads through a separate Posting on the seat given, or the fixture database by default.
        // This lets one test hold snapshots from two connections.
        auto seen = Posting(seat ? *seat : db(), 1).look(voucherNo);
        EXPECT_TRUE(seen && seen.value()) << voucherNo;
        // After a non-fatal failure it returns an empty snapshot, so the test goes on and reports
        // every further mismatch.
        return seen && seen.value() ? *seen.value() : accounting::VoucherSeen{};
    }

    void expectBooksConsistent()
    {
        // ledgerProblems returns the texts of what it finds wrong. An empty list means header
        // totals and ledger rows agree.
        auto problems = accounting::ledgerProblems(db());
        // The ASSERT returns only from this helper, not from the calling test.
        ASSERT_TRUE(problems) << problems.status().detail().toStdString();
        EXPECT_EQ(problems.value(), QStringList());
    }

    std::unique_ptr<test::TempDatabase> temp;
};

// Every TEST_P below runs once for each engine test::engines() lists.
INSTANTIATE_TEST_SUITE_P(Engines, PostingTest, ::testing::ValuesIn(test::engines()));

TEST_P(PostingTest, AVoucherIsPostedRewrittenInPlaceAndDeletedWithItsRows)
{
    // The Posting here is created with 3 as its second argument.
    Posting posting(db(), 3);
    auto no = posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(1'000), true));
    ASSERT_TRUE(no) << no.status().detail().toStdString();
    // The post writes one ledger row, and its voucher number is the number post returned.
    EXPECT_EQ(text(QStringLiteral("SELECT ID_Sanad FROM tbl_Moein")), QString::number(no.value()));
    EXPECT_EQ(text(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")),
              QStringLiteral(" ثبت سند جديد به شماره ") + QString::number(no.value()));
    expectBooksConsistent();

    // The repost takes the snapshot seen just before and a scope limited to this voucher, and
    // raises the amount from 1,000 to 2,500.
    ASSERT_TRUE(posting.repost(seenNow(no.value()), EntryScope::ofVoucher(no.value()),
                               handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(2'500), true)));
    // Rewritten in place: still one voucher and one row, and the party's credit is 2,500, not
    // 1,000 + 2,500.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 1);
    EXPECT_EQ(accounting::balanceOf(db(), PartyKind::Customer, 5)->credit, rials(2'500));
    expectBooksConsistent();

    // Deletion also takes the current snapshot, plus the text it logs.
    ASSERT_TRUE(posting.remove(seenNow(no.value()), EntryScope::ofVoucher(no.value()), QStringLiteral(" حذف سند")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 0);
    // The three log rows from post, repost and delete all remain after the voucher itself is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), 3);
}

// Seat B opened a voucher; seat A re-posts it, then deletes it. Each save B makes on what it saw
// is refused with its message and writes nothing.
TEST_P(PostingTest, ASaveOnAVoucherRepostedOrDeletedMeanwhileIsRefusedAndWritesNothing)
{
    // A second connection to the same stored database acts as seat B.
    auto other = db::Database::open(temp->location());
    ASSERT_TRUE(other) << other.status().detail().toStdString();
    Posting seatA(db(), 1), seatB(*other.value(), 2);
    auto no = seatA.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(1'000), true));
    ASSERT_TRUE(no);
    const qint64 n = no.value();

    struct Case {
        const char *what;
        std::function<Status(const accounting::VoucherSeen &)> byA;
        QString message;
    };
    // The "deleted" case must come after "re-posted": once A deletes the voucher, there is nothing
    // left for the next case to open.
    const std::vector<Case> cases = {
        {"re-posted",
         [&](const accounting::VoucherSeen &seen) {
             return seatA.repost(seen, EntryScope::ofVoucher(n),
                                 handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(2'000), true));
         },
         Posting::changedMeanwhileMessage(n)},
        {"deleted",
         [&](const accounting::VoucherSeen &seen) { return seatA.remove(seen, EntryScope::ofVoucher(n), QStringLiteral(" حذف سند")); },
         Posting::deletedMeanwhileMessage(n)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // B's snapshot is taken before A acts, so it is stale by the time B saves.
        const accounting::VoucherSeen seenByB = seenNow(n, other.value().get());
        // A works from a fresh snapshot, so its own save is accepted.
        ASSERT_TRUE(c.byA(seenNow(n)));
        // The state right after A's change is the reference that B's refused attempts must leave
        // untouched.
        const qint64 vouchers = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad"));
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein"));
        const qint64 logs = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
        const Money credit = accounting::balanceOf(db(), PartyKind::Customer, 5)->credit;

        // B's repost and B's delete must both be refused with the same message, and that message
        // depends on what A did.
        EXPECT_EQ(seatB.repost(seenByB, EntryScope::ofVoucher(n),
                               handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(3'000), true))
                      .message(),
                  c.message);
        EXPECT_EQ(seatB.remove(seenByB, EntryScope::ofVoucher(n), QStringLiteral(" حذف سند")).message(), c.message);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), vouchers);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), rows);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logs);
        EXPECT_EQ(accounting::balanceOf(db(), PartyKind::Customer, 5)->credit, credit);
        expectBooksConsistent();
    }
}

TEST_P(PostingTest, DeletingAVoucherLeavesTheRowsOfAWaybillNumberedLikeIt)
{
    Posting posting(db(), 1);
    auto no = posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(1'000), true));
    ASSERT_TRUE(no);
    // A waybill charge row whose link (the waybill number) equals this voucher's number.
    ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Moein"),
                              {{QStringLiteral("ID_Sanad"), 999},
                               {QStringLiteral("ID_Sanad_Barname"), QString::number(no.value())},
                               {QStringLiteral("Barname_ID"), 77},
                               {QStringLiteral("Bed"), rials(5).raw()}}));
    // An empty log text is allowed for a deletion.
    ASSERT_TRUE(posting.remove(seenNow(no.value()), EntryScope::ofVoucher(no.value()), {}));
    // The waybill row survives because its voucher column is 999. Only its link text equals this
    // voucher's number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = 77")), 1);
}

TEST_P(PostingTest, AnInterruptedPostLeavesNoVoucherAndNoRows)
{
    // Each step name makes the hook fail at that step of the post: writing the voucher, the log,
    // or a ledger entry.
    for (const QString &failAt : {QStringLiteral("voucher"), QStringLiteral("log"), QStringLiteral("entry")}) {
        // A new Posting each time, so only this iteration's hook is installed.
        Posting posting(db(), 1);
        posting.setStepHook([&](const QString &step) {
            return step == failAt ? Status::failure(QStringLiteral("interrupted")) : Status::success();
        });
        // Every interrupted post must fail, and must leave no voucher, no ledger row and no log
        // row. The log write is undone together with the voucher.
        EXPECT_FALSE(posting.post(handVoucher(PartyKind::Driver, 2, QStringLiteral("علي"), rials(10), false)));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 0) << failAt.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 0) << failAt.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), 0) << failAt.toStdString();
    }
}

TEST_P(PostingTest, BalancesUnderTheFourFiltersFromOneQuery)
{
    Posting posting(db(), 1);
    // Customer 5: debit 1,000 on 03/01 (voucher 1), credit 300 on 03/05 (2), debit 50 on 04/01 (3).
    // Driver 5 (same key, other kind): credit 7,000.
    ASSERT_TRUE(posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(1'000), false, QStringLiteral("1405/03/01"))));
    ASSERT_TRUE(posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(300), true, QStringLiteral("1405/03/05"))));
    ASSERT_TRUE(posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(50), false, QStringLiteral("1405/04/01"))));
    // Same id 5 but the driver kind, so its 7,000 must never appear in customer 5's totals.
    ASSERT_TRUE(posting.post(handVoucher(PartyKind::Driver, 5, QStringLiteral("علي"), rials(7'000), true)));
    ASSERT_TRUE(posting.post(handVoucher(PartyKind::Customer, 6, QStringLiteral("مينا"), rials(40), true)));

    struct Case {
        const char *name;
        BalanceFilter filter;
        qint64 debit, credit;
    };
    // Traced for customer 5. None: debit 1,000 + 50 = 1,050, credit 300. Day 03/05: only the 300
    // credit. Dates 03/01 to 03/31: 1,000 and 300, since 04/01 is outside. Vouchers 2 to 3: credit
    // 300 from voucher 2, debit 50 from voucher 3.
    const std::vector<Case> cases = {
        {"none", BalanceFilter::none(), 1'050, 300},
        {"day", BalanceFilter::day(QStringLiteral("1405/03/05")), 0, 300},
        {"dates", BalanceFilter::dates(QStringLiteral("1405/03/01"), QStringLiteral("1405/03/31")), 1'000, 300},
        {"vouchers", BalanceFilter::vouchers(2, 3), 50, 300},
    };
    for (const Case &c : cases) {
        auto one = accounting::balanceOf(db(), PartyKind::Customer, 5, c.filter);
        ASSERT_TRUE(one) << c.name << one.status().detail().toStdString();
        EXPECT_EQ(one->debit, rials(c.debit)) << c.name;
        EXPECT_EQ(one->credit, rials(c.credit)) << c.name;
        // balancesOf gives every customer at once, keyed by party id. Its entry for 5 must match
        // the single-party query under the same filter.
        auto all = accounting::balancesOf(db(), PartyKind::Customer, c.filter);
        ASSERT_TRUE(all) << c.name;
        EXPECT_EQ(all->value(5).debit, one->debit) << c.name;
        EXPECT_EQ(all->value(5).credit, one->credit) << c.name;
    }

    // Net 1,050 − 300 = 750 on the debit side. The amount and the stored debit are both 750, and
    // the stored credit stays empty.
    const auto customer = accounting::balanceOf(db(), PartyKind::Customer, 5).value();
    EXPECT_EQ(customer.sideWord(), QStringLiteral("بدهکار"));
    EXPECT_EQ(customer.amount(), rials(750));
    EXPECT_EQ(customer.storedDebit(), rials(750));
    EXPECT_EQ(customer.storedCredit(), Money());
    EXPECT_EQ(accounting::balanceOf(db(), PartyKind::Driver, 5)->sideWord(), QStringLiteral("بستانکار"));
    // A party with no rows has zero totals and an empty side word, not either side's word.
    const auto none = accounting::balanceOf(db(), PartyKind::Customer, 99).value();
    EXPECT_EQ(none.debit, Money());
    EXPECT_EQ(none.sideWord(), QString()) << "no rows, no balance";
    // Only customers 5 and 6 have rows, so the map has two entries.
    EXPECT_EQ(accounting::balancesOf(db(), PartyKind::Customer)->size(), 2);
    expectBooksConsistent();
}

TEST_P(PostingTest, TheLedgerCheckFindsOrphansEmptyVouchersAndMismatches)
{
    Posting posting(db(), 1);
    auto no = posting.post(handVoucher(PartyKind::Customer, 5, QStringLiteral("رضا"), rials(100), true));
    ASSERT_TRUE(no);
    // A ledger row names voucher 9999, which does not exist.
    ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Moein"), {{QStringLiteral("ID_Sanad"), 9999}}));
    // A voucher header with no ledger rows at all.
    ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Sanad"), {{QStringLiteral("N_THesab"), QStringLiteral("x")}}));
    // The posted voucher's received amount becomes 99, while its row still holds 100.
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Sanad"), no.value(), {{QStringLiteral("Mablag_Daryaft"), rials(99).raw()}}));
    auto problems = accounting::ledgerProblems(db());
    ASSERT_TRUE(problems);
    // The problems are joined into one text so each fragment can be searched for without depending
    // on the order in which they are reported.
    const QString all = problems->join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("سند 9999 را نام مي برد"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("رديف دفتر ندارد"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("با دريافتي"))) << all.toStdString();
}
