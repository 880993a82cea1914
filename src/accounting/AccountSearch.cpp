#include "accounting/AccountSearch.h"

#include "util/TextFold.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace tavo::accounting {

QString AccountRow::codeView() const
{
    return vId.isEmpty() ? QStringLiteral(" ") + QString::number(id) : vId;
}

QVariantMap AccountRow::reportRow() const
{
    return {
        {QStringLiteral("ID"), id},
        {QStringLiteral("V_ID"), codeView()},
        {QStringLiteral("Full_Name"), fullName},
        {QStringLiteral("Company"), company},
        {QStringLiteral("Tel"), tel},
        {QStringLiteral("Mobile"), mobile},
        {QStringLiteral("Address"), address},
        {QStringLiteral("V_Full_Name"), textfold::trimmedView(fullName)},
        {QStringLiteral("V_Company"), textfold::trimmedView(company)},
        {QStringLiteral("V_Tel"), textfold::trimmedView(tel)},
        {QStringLiteral("V_Mobile"), textfold::trimmedView(mobile)},
        {QStringLiteral("V_Address"), textfold::trimmedView(address)},
    };
}

void AccountIndex::reset(std::vector<AccountRow> rows)
{
    m_rows = std::move(rows);
    m_last = {};
    const std::size_t n = m_rows.size();
    for (auto &keys : m_keys) {
        keys.clear();
        keys.reserve(n);
    }
    for (const AccountRow &r : m_rows) {
        m_keys[int(AccountSearchField::Code)].push_back(textfold::foldForSearch(r.codeView()));
        m_keys[int(AccountSearchField::Name)].push_back(textfold::foldForSearch(r.fullName));
        m_keys[int(AccountSearchField::Mobile)].push_back(textfold::foldForSearch(r.mobile));
        m_keys[int(AccountSearchField::Address)].push_back(textfold::foldForSearch(r.address));
    }

    std::vector<int> byCode(n);
    std::iota(byCode.begin(), byCode.end(), 0);
    std::stable_sort(byCode.begin(), byCode.end(), [this](int a, int b) { return m_rows[a].id < m_rows[b].id; });
    // The display code sorts like the code itself up to four digits; from five digits on the
    // display code is empty, so the number decides for every code alike.
    m_orders[int(AccountSort::None)] = byCode;
    m_orders[int(AccountSort::Code)] = byCode;

    // The name order is made when it is first asked for: most lists open in code order.
    m_orders[int(AccountSort::Name)].clear();
    m_nameOrderReady = false;
}

void AccountIndex::makeNameOrder() const
{
    // Names in Persian alphabetical order (پ after ب, گ after ک), which code-point order is not.
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_rows.size());
    for (const QString &name : m_keys[int(AccountSearchField::Name)])
        keys.push_back(collator.sortKey(name.trimmed()));
    std::vector<int> byName = m_orders[int(AccountSort::Code)];
    std::stable_sort(byName.begin(), byName.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    m_orders[int(AccountSort::Name)] = std::move(byName);
    m_nameOrderReady = true;
}

const std::vector<int> &AccountIndex::order(AccountSort sort) const
{
    const int i = int(sort);
    if (sort == AccountSort::Name && !m_nameOrderReady)
        makeNameOrder();
    return m_orders[i >= 0 && i < 3 ? i : 0];
}

std::vector<int> AccountIndex::filter(AccountSearchField field, const QString &text, AccountSort sort) const
{
    const QString needle = textfold::foldForSearch(text.trimmed());
    if (needle.isEmpty()) {
        m_last = {};
        return order(sort);
    }
    const std::vector<QString> &keys = m_keys[int(field)];

    // Typing on only narrows the previous result: look at its rows alone.
    std::vector<int> matches;
    if (m_last.valid && m_last.field == field && needle.contains(m_last.needle)) {
        for (int r : m_last.rows)
            if (keys[std::size_t(r)].contains(needle))
                matches.push_back(r);
    } else {
        for (std::size_t r = 0; r < keys.size(); ++r)
            if (keys[r].contains(needle))
                matches.push_back(int(r));
    }
    m_last = {field, needle, matches, true};

    std::vector<char> hit(m_rows.size(), 0);
    for (int r : matches)
        hit[std::size_t(r)] = 1;
    std::vector<int> out;
    out.reserve(matches.size());
    for (int r : order(sort))
        if (hit[std::size_t(r)])
            out.push_back(r);
    return out;
}

} // namespace tavo::accounting
