#pragma once
// What the main window reads when it opens and while it runs: the user's row with the permission
// columns, the currency word, the look-and-feel settings, and the unread messages of the user.
#include "core/CommandTable.h"
#include "core/Session.h"

namespace tavo::core {

struct UserRow {
    QString name;                 // User_Name
    QString role;                 // User_Permission
    PermissionTable permissions;  // every permission column, Yes or No
};

// The row of tbl_Users with this ID; a user who is not there has every permission No.
Result<UserRow> readUserRow(db::Database &db, qint64 userId);

// Vahed_Mali of tbl_Print_Setting.
Result<QString> readCurrencyWord(db::Database &db);

// The settings the main window applies to itself.
struct MainWindowSettings {
    bool pictureChange = false;   // Pic_Change
    QString picturePath;          // Pic_Path
    bool persianKeyboard = false; // Lan_Change
    bool prayerTimes = false;     // Ogat_Shari
    QString prayerCity;           // Ogat_City
    // The background picture to load: Pic_Path when the change is switched on and the path is
    // not blank; empty for the built-in picture.
    QString backgroundPicture() const;
};
Result<MainWindowSettings> readMainWindowSettings(db::Database &db);

// The year's state and the user's permissions, as the main window puts them into the run state:
// the closed-year flag from the year's state row, the effective permission table, and the user's
// name and role. Returns the user's row as read.
Result<UserRow> loadUserIntoSession(Session &session);

// IDs of the user's messages that no pop-up has shown yet, oldest first.
Result<QList<qint64>> unreadMessages(db::Database &db, qint64 userId);

// The text the main window shows when a closed year is opened.
inline QString closedYearMessage()
{
    return QStringLiteral(".حساب هاي اين سال مالي بسته شده و امکان تغيير در اين سال مالي وجود ندارد");
}

// Today's month and day, "mm/dd", as the prayer times look them up.
QString monthDayOf(const QString &jalaliDate);

} // namespace tavo::core
