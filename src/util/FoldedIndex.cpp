#include "util/FoldedIndex.h"

#include "util/TextFold.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace textfold {

std::vector<int> alphabeticalOrder(const std::vector<QString> &keys, const std::vector<int> &base, bool numericMode)
{
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    collator.setNumericMode(numericMode);
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(keys.size());
    for (const QString &key : keys)
        sortKeys.push_back(collator.sortKey(key));
    std::vector<int> out = base;
    std::stable_sort(out.begin(), out.end(),
                     [&sortKeys](int a, int b) { return sortKeys[std::size_t(a)].compare(sortKeys[std::size_t(b)]) < 0; });
    return out;
}

void FoldedIndex::reset(std::vector<std::vector<QString>> keysByField, std::vector<OrderMaker> makers)
{
    m_size = keysByField.empty() ? 0 : int(keysByField.front().size());
    m_keys = std::move(keysByField);
    m_makers = std::move(makers);
    m_orders.assign(m_makers.size(), {});
    m_orderReady.assign(m_makers.size(), false);
    m_last = {};
}

const std::vector<int> &FoldedIndex::order(int sort) const
{
    static const std::vector<int> none;
    if (m_makers.empty())
        return none;
    const std::size_t i = sort >= 0 && std::size_t(sort) < m_makers.size() ? std::size_t(sort) : 0;
    if (!m_orderReady[i]) {
        m_orders[i] = m_makers[i]();
        m_orderReady[i] = true;
    }
    return m_orders[i];
}

std::vector<int> FoldedIndex::filter(int field, const QString &text, int sort) const
{
    const QString needle = foldForSearch(text.trimmed());
    if (needle.isEmpty() || field < 0 || std::size_t(field) >= m_keys.size()) {
        m_last = {};
        return needle.isEmpty() ? order(sort) : std::vector<int>{};
    }
    const std::vector<QString> &keys = m_keys[std::size_t(field)];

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

    std::vector<char> hit(std::size_t(m_size), 0);
    for (int r : matches)
        hit[std::size_t(r)] = 1;
    std::vector<int> out;
    out.reserve(matches.size());
    for (int r : order(sort))
        if (hit[std::size_t(r)])
            out.push_back(r);
    return out;
}

} // namespace textfold
