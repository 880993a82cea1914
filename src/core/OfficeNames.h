#pragma once
// The words a generated office is made of: first names, surnames, cities, streets, goods in their
// groups, units, vehicle types and expense headings, and a small seeded random source, so that the
// same size always gives the same office.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavo::core::officenames {

// A seeded random source (splitmix64): the same seed gives the same numbers on every platform.
class Dice {
public:
    explicit Dice(quint64 seed) : m_state(seed) {}
    quint64 next();
    // 0 .. n-1 (n > 0).
    int below(int n) { return int(next() % quint64(n)); }
    // lo .. hi, both included.
    qint64 between(qint64 lo, qint64 hi) { return lo + qint64(next() % quint64(hi - lo + 1)); }
    // True with the given chance in percent.
    bool chance(int percent) { return below(100) < percent; }
    const QString &pick(const QStringList &words) { return words.at(below(int(words.size()))); }
    // A string of n random digits (the first never 0 unless leadingZero).
    QString digits(int n, bool leadingZero = false);

private:
    quint64 m_state;
};

const QStringList &maleFirstNames();
const QStringList &femaleFirstNames();
const QStringList &surnames();
const QStringList &cities();
const QStringList &streets();
const QStringList &companyKinds();     // "بازرگانی", "صنایع غذایی", ... for senders and receivers
const QStringList &shopKinds();        // "فروشگاه", "انبار", ...
const QStringList &units();
const QStringList &vehicleTypes();
const QStringList &expenseHeadings();
const QStringList &goodsGrades();      // "درجه یک", "صادراتی", ... for more goods than the list holds
const QStringList &plateLetters();

struct GoodsKind {
    QString mainGroup;
    QString subGroup;
    QString name;
    QString unit;
};
const std::vector<GoodsKind> &goodsKinds();

// The n-th distinct person name (first name and surname) of a run of names: the pairs are walked in
// a fixed scattered order so neighbouring codes do not share a surname. offset separates runs
// (drivers, accounts) that should not repeat each other's names.
QString personName(int n, int offset, bool mayBeFemale);

} // namespace tavo::core::officenames
