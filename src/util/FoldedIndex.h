#pragma once
// A list held in memory for its search box: folded copies of the searched columns, one row order
// per sort choice (made when first asked for), and the previous search, so that each keystroke only
// scans strings and a text typed on from the previous one only looks at the rows that one found.
// The lists keep their own rows; this index works on row numbers.
#include <QString>
#include <functional>
#include <vector>

namespace textfold {

// Row numbers in Persian alphabetical order of their keys (پ after ب, گ after ک, which code-point
// order is not); rows with equal keys keep their order in `base`. With numericMode, digits inside
// the keys compare as numbers.
std::vector<int> alphabeticalOrder(const std::vector<QString> &keys, const std::vector<int> &base, bool numericMode);

class FoldedIndex {
public:
    using OrderMaker = std::function<std::vector<int>()>;

    // New rows: keysByField[field][row] is the folded text of that column (every field as long as
    // the list), and makers[sort] gives the row order of each sort choice when it is first needed.
    void reset(std::vector<std::vector<QString>> keysByField, std::vector<OrderMaker> makers);

    int size() const { return m_size; }
    // The rows of a sort choice; an unknown choice gives the first one.
    const std::vector<int> &order(int sort) const;
    // Rows whose field contains the text (folded, blanks around it ignored), in the order of the
    // sort choice. An empty text lists every row.
    std::vector<int> filter(int field, const QString &text, int sort) const;

private:
    int m_size = 0;
    std::vector<std::vector<QString>> m_keys;
    std::vector<OrderMaker> m_makers;
    mutable std::vector<std::vector<int>> m_orders;
    mutable std::vector<bool> m_orderReady;

    struct LastSearch {
        int field = 0;
        QString needle;
        std::vector<int> rows;   // matching rows, ascending
        bool valid = false;
    };
    mutable LastSearch m_last;
};

} // namespace textfold
