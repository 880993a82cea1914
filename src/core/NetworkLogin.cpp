#include "core/NetworkLogin.h"

#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "db/OfficeRoles.h"
#include "db/Query.h"
#include "db/ServerLogin.h"
#include "db/Transaction.h"

#include <QRegularExpression>

namespace tavo::core::networklogin {

namespace {

QString databaseOf(const QString &address)
{
    const auto a = db::PgAddress::parse(address);
    return a ? a->database : QString();
}

Status wrongLogin(bool newSeat, const QString &database)
{
    QString text = Authentication::wrongLoginMessage();
    if (newSeat)
        text += QLatin1Char('\n') + newSeatHint(database);
    return Status::failure(text);
}

} // namespace

QString newSeatHint(const QString &database)
{
    return QStringLiteral("اين رايانه هنوز کاربران دفتر را نمي شناسد: بار اول نام کاربر سرور خود را (که مدير سيستم در "
                          "صفحه کاربران مي بيند، مانند %1) به جاي نام کاربري بنويسيد.")
        .arg(QChar(0x2066) + db::officeroles::userRole(database, 2) + QChar(0x2069));
}

QString forgottenPasswordText(bool isAdministrator, const QString &database)
{
    if (!isAdministrator)
        return Authentication::forgottenPasswordText(false);
    return QStringLiteral("رمز عبور مدير سيستم را مدير سرور روي سرور با دستور\n"
                          "sudo -u postgres psql -c '\\password %1'\nدوباره تعيين مي کند.")
        .arg(db::officeroles::userRole(database, 1));
}

Result<QList<KnownUser>> knownUsers(db::Database &settings, const QString &address)
{
    db::Query q(settings, QStringLiteral("SELECT User_ID, U_Name FROM tbl_Office_Users WHERE Server_Path = ? ORDER BY User_ID"));
    q.bind(address.trimmed());
    if (!q.exec())
        return q.status();
    QList<KnownUser> out;
    while (q.next())
        out << KnownUser{q.integer(QStringLiteral("User_ID")), q.text(QStringLiteral("U_Name"))};
    return out;
}

Status rememberUsers(db::Database &settings, const QString &address, db::Database &year)
{
    db::Query read(year, QStringLiteral("SELECT ID, U_Name FROM tbl_Users ORDER BY ID"));
    if (!read.exec())
        return read.status();
    QList<KnownUser> users;
    while (read.next())
        users << KnownUser{read.integer(QStringLiteral("ID")), read.text(QStringLiteral("U_Name")).trimmed()};
    db::Transaction tx(settings);
    if (!tx.active())
        return tx.status();
    db::Query drop(settings, QStringLiteral("DELETE FROM tbl_Office_Users"));
    if (!drop.exec())
        return drop.status();
    for (const KnownUser &u : users) {
        db::Query add(settings, QStringLiteral("INSERT INTO tbl_Office_Users (User_ID, U_Name, Server_Path) VALUES (?, ?, ?)"));
        add.bind(u.id).bind(u.loginName).bind(address.trimmed());
        if (!add.exec())
            return add.status();
    }
    return tx.commit();
}

std::optional<qint64> userFor(const QList<KnownUser> &known, const QString &database, const QString &typed)
{
    const QString name = Authentication::nameKey(typed);
    if (name.isEmpty())
        return std::nullopt;
    for (const KnownUser &u : known)
        if (Authentication::nameKey(u.loginName).startsWith(name))
            return u.id;
    const QRegularExpression role(QStringLiteral("^") + QRegularExpression::escape(db::officeroles::officePrefix(database))
                                  + QStringLiteral("_u([1-9][0-9]{0,17})$"));
    const auto m = role.match(typed.trimmed().toLower());
    if (m.hasMatch())
        return m.captured(1).toLongLong();
    return std::nullopt;
}

Result<LoggedIn> logIn(db::Database &settings, const QString &address, const QString &typedName, const QString &password)
{
    // Whoever was logged in before is forgotten whatever the outcome.
    db::serverlogin::clear();
    const QString database = databaseOf(address);
    if (database.isEmpty())
        return Status::failure(serverconnection::addressRefusal(address));
    auto known = knownUsers(settings, address);
    if (!known)
        return known.status();
    const auto id = userFor(known.value(), database, typedName);
    if (!id || password.isEmpty())
        return wrongLogin(known->isEmpty(), database);
    const QString role = db::officeroles::userRole(database, *id);
    db::serverlogin::set(database, role, password);
    auto failed = [](const Status &s) {
        db::serverlogin::clear();
        return s;
    };
    auto place = office::place(address);
    if (!place) {
        // The server answers but would not let this role in: a wrong name or password.
        if (place.message().startsWith(serverconnection::failedText())
            && db::serverlogin::ping(address) == db::serverlogin::Reach::Accepting)
            return failed(wrongLogin(known->isEmpty(), database));
        return failed(place.status());
    }
    auto year = Startup::openYear(place->location);
    if (!year)
        return failed(Status::failure(Startup::cannotOpenYearMessage(place->year, year.message()), year.status().detail()));
    const auto user = Authentication(*year.value()).findById(*id);
    if (!user)
        return failed(wrongLogin(known->isEmpty(), database));
    if (Status s = rememberUsers(settings, address, *year.value()); !s)
        return failed(s);
    return LoggedIn{year.value(), user.value(), role};
}

} // namespace tavo::core::networklogin
