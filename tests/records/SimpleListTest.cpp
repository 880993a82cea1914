// The simple list registers on both engines: new rows with their display copies and log entry,
// renames that rewrite every kept copy of the name or nothing at all, deletes refused while other
// rows use the name, and searches that fold the Arabic and Persian letter forms.
#include "RecordsFixture.h"
#include "records/RecordLists.h"

using namespace tavo;
using namespace tavo::records;
using namespace tavo::test;

namespace {

QStringList column(db::Database &db, const QString &sql)
{
    db::Query q(db, sql);
    QStringList out;
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

qint64 logCount(db::Database &db)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Process")).value();
}

// Every insert into the activity log fails from now on: the last step of each save.
void refuseLogRows(db::Database &db)
{
    if (db.dialect().isPostgres()) {
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                                              "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER refuse_log BEFORE INSERT ON tbl_Process "
                                              "FOR EACH ROW EXECUTE FUNCTION refuse_row()")));
    } else {
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER refuse_log BEFORE INSERT ON tbl_Process "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
}

// The registers whose names waybills and ledger rows copy beside their codes.
struct PartyCase {
    const char *label;
    SimpleListConfig (*config)();
    const char *nameColumn;   // the column in the register and in the copies
    const char *renamePrefix;
};

const PartyCase kParties[] = {
    {"sender", &senderList, "Frestande", " اصلاح نام فرستنده از ["},
    {"receiver", &receiverList, "Girande", " اصلاح نام گيرنده از ["},
    {"origin", &originList, "Mabda", " اصلاح مقصد از ["},
    {"destination", &destinationList, "Magsad", " اصلاح مقصد از ["},
};

} // namespace

class SimpleList : public RecordsFixture {
protected:
    SimpleListService service(SimpleListConfig config) { return SimpleListService(db(), std::move(config), 7); }
};

TEST_P(SimpleList, NewSenderStoresTrimmedTextsDisplayCopiesAndLogsIt)
{
    auto senders = service(senderList());
    auto id = senders.add({QStringLiteral("  حمل بار البرز "),
                           {{QStringLiteral("Tel"), QStringLiteral(" ۰۲۱۸۸۷۷ ")},
                            {QStringLiteral("Mobile"), QString()},
                            {QStringLiteral("F_Address"), QStringLiteral(" تهران ")}}});
    ASSERT_TRUE(id) << id.status().detail().toStdString();
    db::Query q(db(), QStringLiteral("SELECT Frestande, V_Frestande, Tel, V_Tel, Mobile, V_Mobile, F_Address "
                                     "FROM tbl_Frestande WHERE ID = ?"));
    q.bind(id.value());
    ASSERT_TRUE(q.exec() && q.next());
    const QStringList expected{QStringLiteral("حمل بار البرز"), QStringLiteral(" حمل بار البرز"),
                               QStringLiteral("0218877"), QStringLiteral(" 0218877"), QString(),
                               QStringLiteral(" "), QStringLiteral("تهران")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected.at(i)) << "column " << i;
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد فرستنده جديد - نام فرستنده [حمل بار البرز]"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT User_ID FROM tbl_Process ORDER BY ID DESC LIMIT 1")),
              QStringLiteral("7"));
}

TEST_P(SimpleList, EmptyNameIsRefusedAndDuplicatesAreAllowed)
{
    auto origins = service(originList());
    auto empty = origins.add({QStringLiteral("   "), {}});
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.message(), SimpleListService::emptyNameMessage());
    EXPECT_EQ(logCount(db()), 0);

    ASSERT_TRUE(origins.add({QStringLiteral("تهران"), {}}));
    ASSERT_TRUE(origins.add({QStringLiteral("تهران"), {}}));
    EXPECT_EQ(origins.rows()->size(), 2);
    auto first = origins.rows()->first().id;
    EXPECT_FALSE(origins.rename(first, {QString(), {}}));
    EXPECT_EQ(origins.row(first)->name, QStringLiteral("تهران"));
}

TEST_P(SimpleList, RenameRewritesTheNameOnEveryWaybillAndLedgerRowOfThatCode)
{
    for (const PartyCase &c : kParties) {
        SCOPED_TRACE(c.label);
        const QString name = QString::fromLatin1(c.nameColumn);
        const QString code = QStringLiteral("ID_") + name;
        auto list = service(c.config());
        const qint64 id = list.add({QStringLiteral("کرج"), {}}).value();
        const qint64 other = list.add({QStringLiteral("قم"), {}}).value();
        for (const QString &table : {QStringLiteral("tbl_Barname_Group"), QStringLiteral("tbl_Moein")}) {
            insert(db(), table, {{code, id}, {name, QStringLiteral("کرج")}});
            insert(db(), table, {{code, id}, {name, QStringLiteral("کرج")}});
            insert(db(), table, {{code, other}, {name, QStringLiteral("کرج")}});   // another code, same text
        }

        ASSERT_TRUE(list.rename(id, {QStringLiteral(" کرج جديد "), {}}));

        for (const QString &table : {QStringLiteral("tbl_Barname_Group"), QStringLiteral("tbl_Moein")}) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY ID");
            EXPECT_EQ(column(db(), sql.arg(name, table, code).arg(id)),
                      QStringList({QStringLiteral("کرج جديد"), QStringLiteral("کرج جديد")}))
                << table.toStdString();
            EXPECT_EQ(column(db(), sql.arg(name, table, code).arg(other)), QStringList{QStringLiteral("کرج")});
        }
        EXPECT_EQ(list.row(id)->name, QStringLiteral("کرج جديد"));
        EXPECT_EQ(list.row(id)->values.value(QStringLiteral("V_") + name).toString(), QStringLiteral(" کرج جديد"));
        EXPECT_EQ(lastLog(db()), QString::fromUtf8(c.renamePrefix) + QStringLiteral("کرج]  به  [کرج جديد]"));
    }
}

TEST_P(SimpleList, RenameThatFailsAtAnyStepLeavesEveryRowAsItWas)
{
    const qint64 id = service(senderList()).add({QStringLiteral("الف"), {}}).value();
    const qint64 waybill = insert(db(), QStringLiteral("tbl_Barname_Group"),
                                  {{QStringLiteral("ID_Frestande"), id}, {QStringLiteral("Frestande"), QStringLiteral("الف")}});
    const qint64 ledger = insert(db(), QStringLiteral("tbl_Moein"),
                                 {{QStringLiteral("ID_Frestande"), id}, {QStringLiteral("Frestande"), QStringLiteral("الف")}});
    const qint64 logsBefore = logCount(db());
    auto unchanged = [&](const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Frestande FROM tbl_Frestande WHERE ID = ?"), {id}), QStringLiteral("الف"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Frestande FROM tbl_Barname_Group WHERE ID = ?"), {waybill}),
                  QStringLiteral("الف"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Frestande FROM tbl_Moein WHERE ID = ?"), {ledger}), QStringLiteral("الف"));
        EXPECT_EQ(logCount(db()), logsBefore);
    };

    // A copy that cannot be written after the waybills were rewritten.
    SimpleListConfig broken = senderList();
    broken.copies.append(NameCopy{{QStringLiteral("tbl_Missing"), QStringLiteral("ID_Frestande"), RowMatch::By::Code},
                                  QStringLiteral("Frestande")});
    Status s = service(broken).rename(id, {QStringLiteral("ب"), {}});
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.message().isEmpty());
    unchanged("copy fails");

    // The log entry, written last, fails after every copy and the row itself were written.
    refuseLogRows(db());
    EXPECT_FALSE(service(senderList()).rename(id, {QStringLiteral("ب"), {}}));
    unchanged("log fails");
    // The failed new row and the failed delete leave nothing behind either.
    EXPECT_FALSE(service(senderList()).add({QStringLiteral("ج"), {}}));
    EXPECT_EQ(service(senderList()).rows()->size(), 1);
    EXPECT_FALSE(service(senderList()).remove(id));
    unchanged("delete fails");
}

TEST_P(SimpleList, DeleteIsRefusedWhileAWaybillNamesTheRow)
{
    for (const PartyCase &c : kParties) {
        SCOPED_TRACE(c.label);
        const QString code = QStringLiteral("ID_") + QString::fromLatin1(c.nameColumn);
        auto list = service(c.config());
        const qint64 id = list.add({QStringLiteral("يزد"), {}}).value();
        const qint64 waybill = insert(db(), QStringLiteral("tbl_Barname_Group"), {{code, id}});
        insert(db(), QStringLiteral("tbl_Moein"), {{code, id}});
        const qint64 logsBefore = logCount(db());

        EXPECT_EQ(list.deleteRefusal(id).value(), usedInWaybillMessage());
        Status refused = list.remove(id);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.message(), QStringLiteral(".به علت استفاده از اين فيلد در بارنامه نمي توانيد آن را حذف کنيد"));
        EXPECT_TRUE(list.row(id));
        EXPECT_EQ(logCount(db()), logsBefore);

        // Ledger rows alone do not hold the row.
        ASSERT_TRUE(db::deleteRow(db(), QStringLiteral("tbl_Barname_Group"), waybill));
        EXPECT_TRUE(list.remove(id));
        EXPECT_FALSE(list.row(id));
        EXPECT_EQ(lastLog(db()), list.config().log.deleted + QStringLiteral("يزد]"));
    }
}

TEST_P(SimpleList, SearchFoldsArabicAndPersianLetterForms)
{
    auto receivers = service(receiverList());
    for (const QString &n : {QStringLiteral("علي كريمي"),     // Arabic yeh and kaf
                             QStringLiteral("علی کریمی"),     // Persian yeh and keheh
                             QStringLiteral("شرکت ياس"), QStringLiteral("حسن")})
        ASSERT_TRUE(receivers.add({n, {}}));
    auto names = [&](const QString &typed) {
        QStringList out;
        for (const ListRow &r : receivers.search(typed).value())
            out << r.name;
        return out;
    };
    const QStringList both{QStringLiteral("علي كريمي"), QStringLiteral("علی کریمی")};
    EXPECT_EQ(names(QStringLiteral("كريمي")), both);
    EXPECT_EQ(names(QStringLiteral("کریمی")), both);
    EXPECT_EQ(names(QStringLiteral(" علی ")), both);
    EXPECT_EQ(names(QStringLiteral("ياس")), QStringList{QStringLiteral("شرکت ياس")});
    EXPECT_EQ(names(QStringLiteral("یاس")), QStringList{QStringLiteral("شرکت ياس")});
    EXPECT_EQ(names(QString()).size(), 4);
    EXPECT_TRUE(names(QStringLiteral("رضا")).isEmpty());
}

TEST_P(SimpleList, TelephoneGroupRenameAndDeleteFollowTheContactsThatNameIt)
{
    auto groups = service(telBookGroupList());
    const qint64 friends = groups.add({QStringLiteral("دوستان"), {}}).value();
    const qint64 drivers = groups.add({QStringLiteral("رانندگان"), {}}).value();
    const qint64 unnamed = insert(db(), QStringLiteral("tbl_TelBook_Group"), {{QStringLiteral("Group_Name"), QString()}});
    insert(db(), QStringLiteral("tbl_TelBook"), {{QStringLiteral("Group_Name"), QStringLiteral(" دوستان")},
                                                 {QStringLiteral("Full_Name"), QStringLiteral(" رضا")}});
    insert(db(), QStringLiteral("tbl_TelBook"), {{QStringLiteral("Group_Name"), QStringLiteral(" رانندگان")},
                                                 {QStringLiteral("Full_Name"), QStringLiteral(" علي")}});
    insert(db(), QStringLiteral("tbl_TelBook"), {{QStringLiteral("Group_Name"), QStringLiteral(" ")},
                                                 {QStringLiteral("Full_Name"), QStringLiteral(" بي گروه")}});

    ASSERT_TRUE(groups.rename(friends, {QStringLiteral("دوستان قديمي"), {}}));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT Group_Name FROM tbl_TelBook ORDER BY ID")),
              QStringList({QStringLiteral(" دوستان قديمي"), QStringLiteral(" رانندگان"), QStringLiteral(" ")}));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح نام گروه دفتر تلفن از [دوستان]  به  [دوستان قديمي]"));

    const QString inUse = QStringLiteral(".به علت استفاده از اين گروه در دفتر تلفن نمي توانيد آن را حذف کنيد");
    EXPECT_EQ(groups.remove(drivers).message(), inUse);
    EXPECT_EQ(groups.remove(friends).message(), inUse);
    // A group without a name is not taken for the contacts without a group.
    EXPECT_TRUE(groups.remove(unnamed));
    ASSERT_TRUE(db::deleteRow(db(), QStringLiteral("tbl_TelBook"), 2));
    EXPECT_TRUE(groups.remove(drivers));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف گروه دفتر تلفن - نام گروه [رانندگان]"));
}

// The editor's configuration also carries the registers with a display code, copies found by a
// code kept as text or by the name, and names kept with a leading blank (vehicle types, units).
TEST_P(SimpleList, ConfigurationCoversDisplayCodesCodeTextAndLeadingBlankNames)
{
    SimpleListConfig types;
    types.table = QStringLiteral("tbl_Car");
    types.nameColumn = QStringLiteral("Car");
    types.codeColumn = QStringLiteral("ID_Car");
    types.copies = {
        NameCopy{{QStringLiteral("tbl_Driver"), QStringLiteral("Car_Id"), RowMatch::By::CodeText},
                 QStringLiteral("Car_Name"), NameForm::Trimmed, QStringLiteral("V_Car_Name")},
        NameCopy{{QStringLiteral("tbl_Barname_Group"), QStringLiteral("Vasile_Nagliye"), RowMatch::By::Name},
                 QStringLiteral("Vasile_Nagliye")},
    };
    types.refusals = {DeleteRefusal{{QStringLiteral("tbl_Driver"), QStringLiteral("Car_Name"), RowMatch::By::Name},
                                    QStringLiteral("drivers")}};
    auto cars = service(types);
    const qint64 truck = cars.add({QStringLiteral("تريلي"), {}}).value();
    EXPECT_EQ(cars.row(truck)->values.value(QStringLiteral("ID_Car")).toString(),
              QStringLiteral(" %1").arg(truck, 3, 10, QLatin1Char('0')));
    insert(db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("Car_Id"), QString::number(truck)},
                                                {QStringLiteral("Car_Name"), QStringLiteral("تريلي")}});
    insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Vasile_Nagliye"), QStringLiteral("تريلي")}});
    EXPECT_EQ(cars.remove(truck).message(), QStringLiteral("drivers"));
    ASSERT_TRUE(cars.rename(truck, {QStringLiteral("کاميون"), {}}));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Car_Name || '|' || V_Car_Name FROM tbl_Driver")),
              QStringLiteral("کاميون| کاميون"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Vasile_Nagliye FROM tbl_Barname_Group")), QStringLiteral("کاميون"));

    SimpleListConfig units;
    units.table = QStringLiteral("tbl_Unit");
    units.nameColumn = QStringLiteral("Unit");
    units.nameForm = NameForm::LeadingBlank;
    units.copies = {NameCopy{{QStringLiteral("tbl_Kala"), QStringLiteral("Unit"), RowMatch::By::Name},
                             QStringLiteral("Unit"), NameForm::LeadingBlank}};
    auto unitList = service(units);
    const qint64 box = unitList.add({QStringLiteral("کارتن"), {}}).value();
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Unit FROM tbl_Unit WHERE ID = ?"), {box}), QStringLiteral(" کارتن"));
    insert(db(), QStringLiteral("tbl_Kala"), {{QStringLiteral("Unit"), QStringLiteral(" کارتن")}});
    ASSERT_TRUE(unitList.rename(box, {QStringLiteral("جعبه"), {}}));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Unit FROM tbl_Kala")), QStringLiteral(" جعبه"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SimpleList, ::testing::ValuesIn(engines()), engineCaseName);
