#include "accounting/AccountSearch.h"

#include "util/TextFold.h"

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
    const std::size_t n = m_rows.size();
    std::vector<std::vector<QString>> keys(4);
    for (auto &column : keys)
        column.reserve(n);
    for (const AccountRow &r : m_rows) {
        keys[int(AccountSearchField::Code)].push_back(textfold::foldForSearch(r.codeView()));
        keys[int(AccountSearchField::Name)].push_back(textfold::foldForSearch(r.fullName));
        keys[int(AccountSearchField::Mobile)].push_back(textfold::foldForSearch(r.mobile));
        keys[int(AccountSearchField::Address)].push_back(textfold::foldForSearch(r.address));
    }

    // The orders keep their own copies of what they sort by, so the index may be copied or moved.
    std::vector<qint64> ids;
    ids.reserve(n);
    for (const AccountRow &r : m_rows)
        ids.push_back(r.id);
    auto byCode = [ids] {
        std::vector<int> order(ids.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&ids](int a, int b) { return ids[a] < ids[b]; });
        return order;
    };
    // The display code sorts like the code itself up to four digits; from five digits on the
    // display code is empty, so the number decides for every code alike. The name order is made
    // when it is first asked for: most lists open in code order.
    auto byName = [names = keys[int(AccountSearchField::Name)], byCode] {
        std::vector<QString> trimmed;
        trimmed.reserve(names.size());
        for (const QString &name : names)
            trimmed.push_back(name.trimmed());
        return textfold::alphabeticalOrder(trimmed, byCode(), false);
    };
    m_index.reset(std::move(keys), {byCode, byCode, byName});
}

std::vector<int> AccountIndex::filter(AccountSearchField field, const QString &text, AccountSort sort) const
{
    return m_index.filter(int(field), text, int(sort));
}

} // namespace tavo::accounting
