// The driver register on both engines: codes and display copies, the rename carried into the
// ledger, vouchers and waybills (or nothing at all when a step fails), deletes refused while
// anything refers to the driver, search and sort, and the mobile-number export file.
#include "RecordsFixture.h"
#include "records/DriverExport.h"
#include "records/Drivers.h"
#include "util/VisualText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tavo;
using namespace tavo::records;
using namespace tavo::test;

namespace {

// Fills only the full name and leaves every other DriverFields member at its default, so tests
// that need a bare driver differ from one another by name alone.
DriverFields named(const QString &name)
{
    DriverFields f;
    f.fullName = name;
    return f;
}

} // namespace

// Every TEST_P below runs once for each engine returned by engines(), through the
// INSTANTIATE_TEST_SUITE_P at the end of the file, so each check holds on both database engines.
class DriverRegister : public RecordsFixture {
protected:
    // logic must be set here before any test body runs, because drivers() dereferences it without
    // a check; the 3 is passed to the Drivers constructor as it stands.
    void prepare() override
    {
        logic = std::make_unique<Drivers>(db(), 3);
    }

    // Returns the new code, or 0 when the add fails, after printing the message and detail through
    // a non-fatal EXPECT_TRUE; callers that need the add to succeed compare the result with
    // ASSERT_EQ, as the new-drivers test does, so a 0 stops them there.
    qint64 addDriver(const DriverFields &f)
    {
        auto code = drivers().add(f);
        EXPECT_TRUE(code) << code.message().toStdString() << code.status().detail().toStdString();
        return code ? code.value() : 0;
    }

    // A driver with a waybill, a voucher and ledger rows that carry the name; a customer with the
    // same code whose rows must stay untouched.
    qint64 driverWithHistory(bool manual)
    {
        DriverFields f = named(QStringLiteral("حسن رضايي"));
        f.manual = manual;
        const qint64 code = addDriver(f);
        // The waybill's N_Driver copy is the one the manual flag protects: the rename test expects
        // it unchanged when manual is true and renamed when it is false.
        insert(db(), QStringLiteral("tbl_Barname_Group"),
               {{QStringLiteral("ID_Driver"), code}, {QStringLiteral("N_Driver"), QStringLiteral("حسن رضايي")}});
        // A voucher row of kind Driver with the driver's code, so a rename must reach N_THesab and
        // a delete must be refused while it exists.
        insert(db(), QStringLiteral("tbl_Sanad"), {{QStringLiteral("No_THesab"), QStringLiteral("Driver")},
                                                   {QStringLiteral("ID_THesab"), code},
                                                   {QStringLiteral("N_THesab"), QStringLiteral("حسن رضايي")}});
        // Two ledger rows with the same ID_THesab and the same description that differ only in
        // No_THesab; the rename test expects only the Driver row to change, so the rename has to
        // match on the kind as well as on the code.
        for (const QString &kind : {QStringLiteral("Driver"), QStringLiteral("Customer")})
            insert(db(), QStringLiteral("tbl_Moein"),
                   {{QStringLiteral("No_THesab"), kind},
                    {QStringLiteral("ID_THesab"), code},
                    {QStringLiteral("Rozname_Des"), QStringLiteral("سهم راننده حسن رضايي از بارنامه 12")}});
        return code;
    }

    // Valid only after prepare() has built logic.
    Drivers &drivers() { return *logic; }

    std::unique_ptr<Drivers> logic;
};

// The display code is a blank followed by the code zero-padded to four digits, so 7 gives " 0007"
// and 1234 gives " 1234"; 12345 has five digits and gives an empty string.
TEST(DriverCodes, DisplayCodeAndPlateLayout)
{
    const struct {
        qint64 code;
        const char *view;
    } codes[] = {{1, " 0001"}, {7, " 0007"}, {123, " 0123"}, {1234, " 1234"}, {9999, " 9999"}, {12345, ""}};
    for (const auto &c : codes)
        EXPECT_EQ(driverDisplayCode(c.code), QString::fromUtf8(c.view)) << c.code;

    // arrangePlate trims blanks, then reorders only six-character plates: the last three
    // characters, then the third, then the first two, so "123456" becomes "456312". Plates of five
    // or seven characters, and the empty string, are kept as typed.
    const struct {
        const char *typed;
        const char *stored;
    } plates[] = {
        {"12ب345", "345ب12"},      // two digits, a letter, three digits: read right to left
        {" 12ب345 ", "345ب12"},    // blanks around do not count
        {"123456", "456312"},
        {"12ب34", "12ب34"},        // five characters: as typed
        {"12ب3456", "12ب3456"},    // seven characters: as typed
        {"", ""},
    };
    for (const auto &p : plates)
        EXPECT_EQ(arrangePlate(QString::fromUtf8(p.typed)), QString::fromUtf8(p.stored)) << p.typed;
}

// plateAsWritten turns the stored layout back into the left-to-right written order, and
// plateForBox gives the stored order for the right-to-left box. Both recognise a plate that is
// already in the written layout, keep Persian digits as they are, and leave five-character and
// unusual plates unchanged apart from trimming.
TEST(DriverCodes, PlatesAreShownAsWrittenOnThePlate)
{
    const struct {
        const char *stored;
        const char *written;   // left to right, as on the plate
        const char *box;       // what the form's right-to-left box holds
    } plates[] = {
        {"345ع12", "12ع345", "345ع12"},      // stored by arrangePlate
        {"12ع345", "12ع345", "345ع12"},      // already in the written layout
        {"۳۴۵ع۱۲", "۱۲ع۳۴۵", "۳۴۵ع۱۲"},      // Persian digits
        {"456312", "123456", "456312"},      // six other characters, arranged all the same
        {" 12ب34 ", "12ب34", "12ب34"},       // five characters: as typed
        {"12الف345", "12الف345", "12الف345"},
        {"", "", ""},
    };
    for (const auto &p : plates) {
        SCOPED_TRACE(p.stored);
        const QString stored = QString::fromUtf8(p.stored);
        EXPECT_EQ(plateAsWritten(stored), QString::fromUtf8(p.written));
        EXPECT_EQ(plateForBox(stored), QString::fromUtf8(p.box));
        // plateView adds marks for display; once visualtext::withoutMarks removes them, what
        // remains must be the written order.
        EXPECT_EQ(visualtext::withoutMarks(plateView(stored)), QString::fromUtf8(p.written));
        // Typing the plate as written and storing it gives back the same plate.
        EXPECT_EQ(plateAsWritten(arrangePlate(plateAsWritten(stored))), plateAsWritten(stored));
    }
}

// Checks the trimming rules on save: the name loses its outer blanks but keeps its inner ones,
// each V_ display copy gets a leading blank, Persian digits in Car_Id are stored as Latin digits
// without the leading zero, an empty second insurance date is stored empty with a display copy of
// one blank, and an empty percent is stored as 0.
TEST_P(DriverRegister, NewDriversGetTheNextCodeDisplayCopiesAndALogRow)
{
    DriverFields f = named(QStringLiteral("  علي   احمدي "));
    f.carId = QStringLiteral("۰۷");
    f.carName = QStringLiteral(" نيسان ");
    f.plate = QStringLiteral("345ب12");
    f.hullExpiry = QStringLiteral("1404/05/01");
    f.percent = QString();
    // The register starts empty in this test, so codes are given in order from 1.
    ASSERT_EQ(addDriver(f), 1);
    ASSERT_EQ(addDriver(named(QStringLiteral("رضا"))), 2);

    db::Query q(db(), QStringLiteral("SELECT V_ID, Full_Name, V_Full_Name, Car_Id, V_Car_Name, V_Pelak, "
                                     "T_Bime_Badane, V_T_Bime_Badane, T_Bime_Sales, V_T_Bime_Sales, Driver_Darsad "
                                     "FROM tbl_Driver WHERE ID = 1"));
    ASSERT_TRUE(q.exec() && q.next());
    // Listed in the same order as the columns in the SELECT above, so position i checks column i.
    const QStringList expected{QStringLiteral(" 0001"),      QStringLiteral("علي   احمدي"), QStringLiteral(" علي   احمدي"),
                               QStringLiteral("7"),          QStringLiteral(" نيسان"),      QStringLiteral(" 345ب12"),
                               QStringLiteral("1404/05/01"), QStringLiteral(" 1404/05/01"), QString(),
                               QStringLiteral(" "),          QStringLiteral("0")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected.at(i)) << "column " << i;
    // lastLog shows the newest log row, so after two adds it names the second driver.
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد راننده جديد - نام راننده [رضا]"));
}

// Each of the three inputs (a blank name, month 13, a percent of 150) is refused with a message,
// and neither the driver table nor the log gains a row, so validation has to finish before
// anything is written.
TEST_P(DriverRegister, BadInputIsRefusedAndStoresNothing)
{
    DriverFields badDate = named(QStringLiteral("رضا"));
    badDate.liabilityExpiry = QStringLiteral("1404/13/01");
    DriverFields badPercent = named(QStringLiteral("رضا"));
    badPercent.percent = QStringLiteral("150");
    for (const DriverFields &f : {named(QStringLiteral("   ")), badDate, badPercent}) {
        auto code = drivers().add(f);
        EXPECT_FALSE(code);
        EXPECT_FALSE(code.message().isEmpty());
    }
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Driver")), 0);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), 0);
}

TEST_P(DriverRegister, RenameIsCarriedIntoLedgerVouchersAndWaybillsUnlessKeptByHand)
{
    // Both passes run on the same database, so the second pass adds a second driver with the same
    // old name; every query filters on that pass's code.
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "kept by hand" : "renamed everywhere");
        const qint64 code = driverWithHistory(manual);
        DriverFields f = drivers().load(code)->fields;
        f.fullName = QStringLiteral(" حسن رضائي نژاد ");
        // edit takes the record as loaded together with the new fields; load is called again here
        // so that the record is read fresh.
        ASSERT_TRUE(drivers().edit(drivers().load(code).value(), f));

        EXPECT_EQ(text(db(), QStringLiteral("SELECT V_Full_Name FROM tbl_Driver WHERE ID = ?"), {code}),
                  QStringLiteral(" حسن رضائي نژاد"));
        // Inside the Driver ledger description only the name is replaced; the surrounding words
        // and the waybill number stay as they were.
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Rozname_Des FROM tbl_Moein WHERE No_THesab = 'Driver' AND ID_THesab = ?"), {code}),
                  QStringLiteral("سهم راننده حسن رضائي نژاد از بارنامه 12"));
        // The Customer row with the same code keeps the old name, which shows that the rename
        // matches on No_THesab.
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Rozname_Des FROM tbl_Moein WHERE No_THesab = 'Customer' AND ID_THesab = ?"), {code}),
                  QStringLiteral("سهم راننده حسن رضايي از بارنامه 12"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT N_THesab FROM tbl_Sanad WHERE ID_THesab = ?"), {code}),
                  QStringLiteral("حسن رضائي نژاد"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT N_Driver FROM tbl_Barname_Group WHERE ID_Driver = ?"), {code}),
                  manual ? QStringLiteral("حسن رضايي") : QStringLiteral("حسن رضائي نژاد"));
        EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح مشخصات راننده [حسن رضائي نژاد]"));
    }
}

// The hook fails one named step on each pass, and the test then checks that the driver keeps its
// old name, no voucher, waybill or ledger row holds the new name, and the log has the same number
// of rows as before: every step has to run in one transaction that is rolled back as a whole.
TEST_P(DriverRegister, AFailedStepOfARenameLeavesEverythingAsItWas)
{
    const qint64 code = driverWithHistory(false);
    const qint64 logRows = count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
    for (const QString &step : {QStringLiteral("driver"), QStringLiteral("log"), QStringLiteral("tbl_Moein"),
                               QStringLiteral("tbl_Sanad"), QStringLiteral("tbl_Barname_Group")}) {
        SCOPED_TRACE(step.toStdString());
        // The hook is called with the name of each step as the edit reaches it; a failure returned
        // for the chosen step makes the edit fail. Each pass replaces the previous hook.
        drivers().setStepHook([step](const QString &reached) {
            return reached == step ? Status::failure(QStringLiteral("injected")) : Status::success();
        });
        DriverFields f = drivers().load(code)->fields;
        f.fullName = QStringLiteral("نام تازه");
        EXPECT_FALSE(drivers().edit(drivers().load(code).value(), f));
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Driver WHERE Full_Name = ?"), {QStringLiteral("حسن رضايي")}), 1);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE N_THesab = ?"), {QStringLiteral("نام تازه")}), 0);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE N_Driver = ?"), {QStringLiteral("نام تازه")}), 0);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Rozname_Des LIKE ?"), {QStringLiteral("%نام تازه%")}), 0);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logRows);
    }
}

// A driver is held by a waybill row, or by a voucher of kind Driver with its code; a Customer
// voucher that has the same code does not hold it.
TEST_P(DriverRegister, DeleteIsRefusedWhileWaybillsOrVouchersReferToTheDriver)
{
    const qint64 onWaybill = addDriver(named(QStringLiteral("الف")));
    const qint64 onVoucher = addDriver(named(QStringLiteral("ب")));
    const qint64 free = addDriver(named(QStringLiteral("ج")));
    insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Driver"), onWaybill}});
    insert(db(), QStringLiteral("tbl_Sanad"), {{QStringLiteral("No_THesab"), QStringLiteral("Driver")}, {QStringLiteral("ID_THesab"), onVoucher}});
    // A customer's voucher with the free driver's code does not hold the driver.
    insert(db(), QStringLiteral("tbl_Sanad"), {{QStringLiteral("No_THesab"), QStringLiteral("Customer")}, {QStringLiteral("ID_THesab"), free}});

    for (const qint64 code : {onWaybill, onVoucher}) {
        const Status s = drivers().remove(code);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.message(), QStringLiteral(".به علت درج اطلاعات به اين راننده ، نمي توان آن را حذف کرد"));
    }
    // Both refused deletes leave all three drivers in the table.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Driver")), 3);
    ASSERT_TRUE(drivers().remove(free));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Driver WHERE ID = ?"), {free}), 0);
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف اطلاعات راننده [ج]"));
}

// The rows are inserted directly with chosen codes. A code search for "12" finds 12, 112 and 1200
// but not 21, so the digits must appear in that order somewhere in the code, not only at its
// start.
TEST_P(DriverRegister, SearchFoldsLetterFormsFindsCodesInsideAndSorts)
{
    for (int code : {12, 21, 112, 1200}) {
        DriverFields f = named(QStringLiteral("راننده %1").arg(code));
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Driver"),
                                  {{QStringLiteral("ID"), code},
                                   {QStringLiteral("V_ID"), driverDisplayCode(code)},
                                   {QStringLiteral("Full_Name"), f.fullName}}));
    }
    auto codes = [](const QList<Driver> &found) {
        QList<qint64> out;
        for (const Driver &d : found)
            out << d.id;
        return out;
    };
    EXPECT_EQ(codes(drivers().list(DriverSearchField::Code, QStringLiteral("12")).value()), (QList<qint64>{12, 112, 1200}));
    // The next code is one above the highest code, whatever gaps lie below it: 1200 + 1.
    EXPECT_EQ(drivers().nextCode().value(), 1201);

    // Stored with Arabic kaf and yeh while the searches below type the Persian letters, so the
    // name search has to fold the two forms together.
    addDriver(named(QStringLiteral("كريم يوسفي")));   // Arabic kaf and yeh
    addDriver(named(QStringLiteral("بهرام")));
    EXPECT_EQ(drivers().list(DriverSearchField::Name, QStringLiteral("کریم")).value().size(), 1);
    EXPECT_EQ(drivers().list(DriverSearchField::Name, QStringLiteral("یوسف")).value().size(), 1);
    const QList<Driver> byName = drivers().list(DriverSearchField::Name, QString(), DriverSort::Name).value();
    EXPECT_EQ(byName.first().fields.fullName, QStringLiteral("بهرام"));

    ASSERT_TRUE(drivers().setSortChoice(DriverSort::Vehicle));
    EXPECT_EQ(drivers().sortChoice().value(), DriverSort::Vehicle);
    ASSERT_TRUE(drivers().namesake(QStringLiteral("كريم")).value());
    EXPECT_FALSE(drivers().namesake(QStringLiteral("كريم"), 1201).value());
}

// The list held in memory gives what a search of the register gives, for every field and sort,
// while the text is typed on, corrected backwards and switched to another field: the rows run in
// order against one index, so each row also checks the narrowing from the row before.
TEST_P(DriverRegister, TheIndexInMemoryListsWhatTheRegisterSearchLists)
{
    struct Person {
        const char *name, *nationalCode, *mobile, *vehicle, *plate;
    } people[] = {
        {"كريم يوسفي", "0012345678", "09121234567", "كاميون", "345ع12"},        // Arabic kaf and yeh
        {"کریم احمدی", "۰۰۱۲۳۴۵۶۷۸", "۰۹۱۲۷۷۷۰۰۰۰", "کامیون", "۳۴۵ع۱۲"},  // Persian digits
        {"فاطمة رحيمي", "1234567890", "09351112233", "تريلي", "456ب78"},
        {"بهرام پاکزاد", "", "09127654321", "وانت", "12ب34"},
        {"گلاره کاظمی", "2223334445", "09121230000", "تریلی", ""},
    };
    for (const Person &p : people) {
        DriverFields f = named(QString::fromUtf8(p.name));
        f.nationalCode = QString::fromUtf8(p.nationalCode);
        f.mobile = QString::fromUtf8(p.mobile);
        f.carName = QString::fromUtf8(p.vehicle);
        f.plate = QString::fromUtf8(p.plate);
        addDriver(f);
    }
    // Inserted directly. 10000 has five digits, so its display code is empty, and it can only be
    // found through its digits.
    for (const auto &[code, name] : {std::pair{12, "علی رضایی"}, std::pair{10000, "رضا کریمی"}})
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Driver"),
                                  {{QStringLiteral("ID"), code},
                                   {QStringLiteral("V_ID"), driverDisplayCode(code)},
                                   {QStringLiteral("Full_Name"), QString::fromUtf8(name)}}));

    // The index is loaded once; the steps then run against the same index in order, so each step
    // also checks how the index narrows or widens from the step before.
    DriverIndex index;
    index.reset(drivers().all().value());
    auto codes = [](const QList<Driver> &found) {
        QList<qint64> out;
        for (const Driver &d : found)
            out << d.id;
        return out;
    };
    // Code "00" lists every row: codes 1 to 5 and 12 hold it only in their padded display form,
    // and 10000 only in its digits. Name "ع" follows a Plate search for the same text and must not
    // be narrowed by it.
    const struct {
        DriverSearchField field;
        const char *text;
        QList<qint64> found;   // in code order
    } steps[] = {
        {DriverSearchField::Name, "ک", {1, 2, 4, 5, 10000}},
        {DriverSearchField::Name, "کر", {1, 2, 10000}},
        {DriverSearchField::Name, "کري", {1, 2, 10000}},
        {DriverSearchField::Name, "کریم ی", {1}},
        {DriverSearchField::Name, "کر", {1, 2, 10000}},                  // corrected backwards
        {DriverSearchField::Name, "  ي  ", {1, 2, 3, 5, 12, 10000}},     // blanks around the text
        {DriverSearchField::Name, "فاطمه", {3}},                         // heh finds teh marbuta
        {DriverSearchField::Name, "", {1, 2, 3, 4, 5, 12, 10000}},
        {DriverSearchField::NationalCode, "123", {1, 2, 3}},
        {DriverSearchField::NationalCode, "۱۲۳۴۵۶۷", {1, 2, 3}},         // Persian digits typed
        {DriverSearchField::NationalCode, "0012", {1, 2}},
        {DriverSearchField::Mobile, "0912", {1, 2, 4, 5}},
        {DriverSearchField::Mobile, "09121", {1, 5}},
        {DriverSearchField::Mobile, "0912123", {1, 5}},
        {DriverSearchField::Mobile, "09121234", {1}},
        {DriverSearchField::Vehicle, "کامیون", {1, 2}},
        {DriverSearchField::Vehicle, "تريلي", {3, 5}},
        {DriverSearchField::Plate, "ع", {1, 2}},
        {DriverSearchField::Name, "ع", {12}},                            // another field: not narrowed
        {DriverSearchField::Plate, "12", {1, 2, 4}},
        {DriverSearchField::Code, "1", {1, 12, 10000}},
        {DriverSearchField::Code, "12", {12}},
        {DriverSearchField::Code, "00", {1, 2, 3, 4, 5, 12, 10000}},
        {DriverSearchField::Code, "x", {}},
    };
    // Each step first checks the unsorted result against the expected codes, then checks every
    // sort value from 0 to Vehicle against the register search, so the index and SQL must agree on
    // both order and content.
    for (const auto &step : steps) {
        const QString text = QString::fromUtf8(step.text);
        SCOPED_TRACE(testing::Message() << int(step.field) << " " << step.text);
        EXPECT_EQ(codes(index.list(step.field, text, DriverSort::None)), step.found);
        for (int sort = 0; sort <= int(DriverSort::Vehicle); ++sort) {
            SCOPED_TRACE(sort);
            EXPECT_EQ(codes(index.list(step.field, text, DriverSort(sort))),
                      codes(drivers().list(step.field, text, DriverSort(sort)).value()));
        }
    }
}

// The telephone-book row gets an empty group, and the name, mobile and address are trimmed with
// the usual leading blank, as in the driver's display copies.
TEST_P(DriverRegister, CopyToTheTelephoneBook)
{
    DriverFields f = named(QStringLiteral("رضا"));
    f.mobile = QStringLiteral(" 09121112233 ");
    f.address = QStringLiteral("تهران");
    ASSERT_TRUE(drivers().copyToTelBook(addDriver(f)));
    db::Query q(db(), QStringLiteral("SELECT Group_Name, Full_Name, Mobile, Address FROM tbl_TelBook"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QString());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(" رضا"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral(" 09121112233"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral(" تهران"));
}

// Of the three mobiles, the blank one is left out and the Persian-digit one is written in Latin
// digits without its trailing blank. The file is a quoted header line, an empty line, then one
// quoted block of CRLF-ended numbers; with no numbers the block is an empty pair of quotes.
TEST_P(DriverRegister, MobileExportFileIsExactAndAnUnwritablePathChangesNothing)
{
    for (const char *mobile : {"09121112233", "  ", "۰۹۳۵۰۰۰۰۰۰۰ "}) {
        DriverFields f = named(QStringLiteral("راننده"));
        f.mobile = QString::fromUtf8(mobile);
        addDriver(f);
    }
    auto mobiles = driverMobiles(db());
    ASSERT_TRUE(mobiles);
    const QByteArray golden = "\"Created by Tavo Transport v5   [www.tavotransport.ir]\"\r\n"
                              "\r\n"
                              "\"09121112233\r\n09350000000\r\n\"\r\n";
    EXPECT_EQ(mobileExportContent(mobiles.value()), golden);
    EXPECT_EQ(mobileExportContent({}), QByteArray("\"Created by Tavo Transport v5   [www.tavotransport.ir]\"\r\n\r\n\"\"\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mobiles.txt"));
    // The bytes are written as given and read back unchanged.
    ASSERT_TRUE(writeMobileExport(path, golden));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden);

    // A folder in the way, or a folder that does not exist: the message, and nothing written.
    const QString folder = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A path that is an existing folder and a path whose parent folder does not exist both fail
    // with the same message; afterwards the folder is still a folder and the missing parent has
    // not been created.
    for (const QString &bad : {folder, dir.filePath(QStringLiteral("missing/mobiles.txt"))}) {
        const Status s = writeMobileExport(bad, golden);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.message(), QStringLiteral(".امکان ذخيره اطلاعات در اين مسير وجود ندارد"));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// engineCaseName turns each engine value into the name of its test case.
INSTANTIATE_TEST_SUITE_P(Engines, DriverRegister, ::testing::ValuesIn(engines()), engineCaseName);
