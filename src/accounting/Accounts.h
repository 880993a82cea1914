#pragma once
// Detailed accounts (tbl_THesab): creating, editing with the rename of the copies of the name that
// vouchers, ledger rows and waybills keep, deleting, and the list's sort choice.
#include "accounting/AccountSearch.h"
#include "db/Database.h"
#include "db/RowGuard.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavo::accounting {

// What the user types on the add and edit screens.
struct AccountFields {
    QString fullName;
    QString company;
    QString tel;
    QString mobile;
    QString address;
    QString pic;        // picture file; empty for the default picture

    AccountFields trimmed() const;
};

struct Account {
    qint64 id = 0;
    QString vId;
    AccountFields fields;
    db::RowStamp stamp;   // what an edit of it is compared with
};

class Accounts {
public:
    Accounts(db::Database &db, qint64 userId);

    // Display code of an account: a blank and the code zero-filled to four digits; empty from five
    // digits on (such a code is still found by a code search, see AccountIndex).
    static QString displayCode(qint64 id);

    // The messages of the account screens.
    static QString questionTitle() { return QStringLiteral("  پرســـش؟  "); }
    static QString deleteQuestion() { return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"); }
    static QString inUseRefusal()
    {
        return QStringLiteral(".به علت درج اطلاعات به اين طرف حساب ، نمي توان آن را حذف کرد");
    }
    static QString similarNameQuestion(const QString &existingName);
    static QString nameRequiredMessage() { return QStringLiteral("نام و نام خانوادگي طرف حساب را وارد کنيد."); }
    static QString notFoundMessage() { return QStringLiteral("طرف حساب مورد نظر يافت نشد."); }

    // The code the next new account gets: the highest code + 1, or 1.
    Result<qint64> nextCode();
    Result<Account> load(qint64 id);
    // Every account, in code order, for the list.
    Result<std::vector<AccountRow>> listAll();

    // The name of another account whose name contains this one (letter forms folded), if any;
    // exceptId leaves the edited account itself out.
    Result<std::optional<QString>> similarName(const QString &name, qint64 exceptId = 0);

    // Stores a new account under the next free code (which the caller may have shown earlier; a
    // seat that saved meanwhile moves it on) and logs it. Returns the code.
    Result<qint64> add(const AccountFields &fields);
    // Stores the changed fields of the account as load() gave it and logs them; a changed name is
    // written into the account's ledger texts, vouchers and waybills in the same transaction.
    // Refused when another seat changed or deleted the account since it was loaded.
    Status edit(const Account &loaded, const AccountFields &fields);
    // Refused while waybills or vouchers refer to the account.
    Status remove(qint64 id);
    // Whether waybills or vouchers refer to the account.
    Result<bool> inUse(qint64 id);

    // The list's sort choice (tbl_Setting.THesab_Sort), 0 to 2.
    Result<AccountSort> sortChoice();
    Status setSortChoice(AccountSort sort);

    // A test seam: called after each step of a save ("account", "tbl_Moein", "tbl_Sanad",
    // "tbl_Barname_Group", "log"); a failure it returns stops the save like a failed statement.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

private:
    static QVariantMap columnsOf(const AccountFields &f);

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_stepHook;
};

} // namespace tavo::accounting
