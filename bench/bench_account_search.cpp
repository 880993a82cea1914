// Search as you type in the account list of a large office: 100,000 accounts, one measured step per
// keystroke (the filter alone, and the grid's model with its view), plus the work done once when
// the list opens or comes back from a save (reading every account and building the index).
#include "accounting/AccountSearch.h"
#include "accounting/Accounts.h"
#include "accounting/ui/AccountListModel.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "widgets/AppStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavo;
using accounting::AccountRow;
using accounting::AccountSearchField;
using accounting::AccountSort;

namespace {

constexpr int kAccounts = 100000;

// Names, mobiles and addresses as an office types them, in both Arabic and Persian letter forms.
std::vector<AccountRow> makeAccounts()
{
    const QStringList first = {"محمد", "علي", "حسين", "رضا", "مهدي", "فاطمه", "زهرا", "مريم", "كاظم", "يوسف",
                               "پرويز", "ژاله", "گلناز", "چنگيز", "سعيد", "ابوالفضل", "اکبر", "نرگس", "سارا", "كريم"};
    const QStringList last = {"احمدي", "رضايي", "محمدي", "حسيني", "كريمي", "موسوي", "جعفري", "قاسمي", "صادقي",
                              "پورمحمد", "نوروزي", "گودرزي", "ترابي", "شيرازي", "تهراني", "اصفهاني", "يزدي", "زماني"};
    const QStringList cities = {"تهران", "مشهد", "اصفهان", "شيراز", "تبريز", "كرج", "قم", "اهواز", "كرمانشاه", "رشت"};
    const QStringList streets = {"خيابان وليعصر", "خيابان آزادي", "بلوار كشاورز", "ميدان انقلاب", "خيابان امام"};
    QRandomGenerator random(1405);
    std::vector<AccountRow> rows;
    rows.reserve(kAccounts);
    for (int i = 1; i <= kAccounts; ++i) {
        AccountRow r;
        r.id = i;
        r.vId = accounting::Accounts::displayCode(i);
        r.fullName = first[random.bounded(first.size())] + u' ' + last[random.bounded(last.size())];
        r.company = i % 5 == 0 ? QStringLiteral("شرکت حمل ") + last[random.bounded(last.size())] : QString();
        r.tel = QStringLiteral("021%1").arg(random.bounded(10000000, 99999999));
        r.mobile = QStringLiteral("09%1").arg(random.bounded(100000000, 999999999));
        r.address = cities[random.bounded(cities.size())] + QStringLiteral("، ") + streets[random.bounded(streets.size())]
                  + QStringLiteral("، پلاک ") + QString::number(random.bounded(1, 400));
        rows.push_back(std::move(r));
    }
    return rows;
}

const std::vector<AccountRow> &accounts()
{
    static const std::vector<AccountRow> rows = makeAccounts();
    return rows;
}

// What a user types, keystroke by keystroke, including a correction and a cleared box.
struct Keystroke {
    AccountSearchField field;
    QString text;
};
const std::vector<Keystroke> &typing()
{
    static const std::vector<Keystroke> keys = [] {
        std::vector<Keystroke> k;
        auto type = [&k](AccountSearchField field, const QString &word) {
            for (int n = 1; n <= word.size(); ++n)
                k.push_back({field, word.left(n)});
        };
        type(AccountSearchField::Name, QStringLiteral("محمد كري"));      // Arabic kaf and yeh
        k.push_back({AccountSearchField::Name, QStringLiteral("محمد كر")});   // a correction
        type(AccountSearchField::Name, QStringLiteral("کریمی"));          // Persian forms, from the start
        k.push_back({AccountSearchField::Name, QString()});                 // the box cleared
        type(AccountSearchField::Mobile, QStringLiteral("۰۹۱۲۳"));        // Persian digits
        type(AccountSearchField::Address, QStringLiteral("اصفهان، خيابان"));
        type(AccountSearchField::Code, QStringLiteral("4567"));
        return k;
    }();
    return keys;
}

void BM_Keystroke_Filter(benchmark::State &state)
{
    accounting::AccountIndex index;
    index.reset(accounts());
    const AccountSort sort = AccountSort(state.range(0));
    const auto &keys = typing();
    std::size_t i = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        const Keystroke &k = keys[i++ % keys.size()];
        const auto rows = index.filter(k.field, k.text, sort);
        shown += rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows_shown_avg"] = double(shown) / double(state.iterations());
}

// The grid's model with a view on screen: what one keystroke in the search box costs the user.
void BM_Keystroke_Grid(benchmark::State &state)
{
    ui::AccountListModel model;
    model.setAccounts(accounts());
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->hide();
    view.resize(860, 480);
    view.show();
    QApplication::processEvents();
    const AccountSort sort = AccountSort(state.range(0));
    const auto &keys = typing();
    std::size_t i = 0;
    for (auto _ : state) {
        const Keystroke &k = keys[i++ % keys.size()];
        model.setView(k.field, k.text, sort);
        if (model.rowCount() > 0)
            view.selectRow(0);
        view.repaint();
    }
}

// Building the folded index and the sort orders alone.
void BM_OpenList_IndexOnly(benchmark::State &state)
{
    for (auto _ : state) {
        accounting::AccountIndex index;
        index.reset(accounts());
        benchmark::DoNotOptimize(&index);
    }
}

// Opening the list or returning to it after a save: every account read and indexed.
void BM_OpenList_ReadAndIndex(benchmark::State &state)
{
    static QTemporaryDir dir;
    static const db::DatabasePtr database = [] {
        auto d = db::Database::open(db::Location::sqlite(dir.filePath(QStringLiteral("bench.db"))), true).value();
        db::Schema::create(*d, db::DatabaseKind::FiscalYear);
        db::Transaction tx(*d);
        db::Query insert(*d, QStringLiteral("INSERT INTO tbl_THesab (ID, V_ID, Full_Name, Company, Tel, Mobile, Address) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const AccountRow &r : accounts()) {
            insert.bind(r.id).bind(r.vId).bind(r.fullName).bind(r.company).bind(r.tel).bind(r.mobile).bind(r.address);
            insert.exec();
        }
        tx.commit();
        return d;
    }();
    accounting::Accounts store(*database, 1);
    ui::AccountListModel model;
    for (auto _ : state) {
        auto rows = store.listAll();
        if (!rows) {
            state.SkipWithError("the accounts could not be read");
            break;
        }
        model.setAccounts(std::move(rows).value());
    }
}

} // namespace

BENCHMARK(BM_Keystroke_Filter)->Arg(int(AccountSort::None))->Arg(int(AccountSort::Name))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke_Grid)->Arg(int(AccountSort::None))->Arg(int(AccountSort::Name))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList_IndexOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenList_ReadAndIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    widgets::applyAppStyle(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
