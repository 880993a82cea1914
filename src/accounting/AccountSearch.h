#pragma once
// The account list in memory: every account once, with folded copies of the searched columns and
// the three sort orders made ready, so that each keystroke of a search only scans strings.
#include "util/FoldedIndex.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace tavo::accounting {

// One account as the list shows, searches and prints it.
struct AccountRow {
    qint64 id = 0;
    QString vId;          // " 0007"; empty from five digits on
    QString fullName;
    QString company;
    QString tel;
    QString mobile;
    QString address;

    // The code column as the grid shows it: V_ID, or the code itself where V_ID stays empty.
    QString codeView() const;
    // The row for a printed report: every column under its table name.
    QVariantMap reportRow() const;
};

// The sort box: 0 no choice (by code), 1 by display code, 2 by name.
enum class AccountSort { None = 0, Code = 1, Name = 2 };
// The search options Opt1 to Opt4.
enum class AccountSearchField { Code = 0, Name = 1, Mobile = 2, Address = 3 };

class AccountIndex {
public:
    void reset(std::vector<AccountRow> rows);

    int size() const { return int(m_rows.size()); }
    const AccountRow &row(int i) const { return m_rows[std::size_t(i)]; }

    // Rows whose column contains the text (letter forms and digits folded, blanks around the text
    // ignored), in the chosen order. An empty text lists every row.
    std::vector<int> filter(AccountSearchField field, const QString &text, AccountSort sort) const;

private:
    std::vector<AccountRow> m_rows;
    textfold::FoldedIndex m_index;
};

} // namespace tavo::accounting
