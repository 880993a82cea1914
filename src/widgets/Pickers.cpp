#include "widgets/Pickers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

namespace tavo::widgets {

namespace {

// Shows a picker until it is closed and hands back what was chosen there.
template <typename Picker, typename... Args>
auto chosenIn(Args &&...args)
{
    Picker picker(std::forward<Args>(args)...);
    picker.exec();
    return picker.chosen();
}

const QString kShown = QStringLiteral("shown");
const QString kCode = QStringLiteral("code");
const QString kName = QStringLiteral("name");
const QString kUnit = QStringLiteral("unit");

// Database errors while filling a picker leave it empty; the user closes it and carries on.
template <typename Rows>
Rows rowsOrEmpty(Result<Rows> loaded)
{
    return loaded ? std::move(loaded).value() : Rows();
}

void onKey(QWidget *window, Qt::Key key, std::function<void()> action)
{
    auto *shortcut = new QShortcut(QKeySequence(key), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

} // namespace

// ---- frm_Search ----------------------------------------------------------------------------------

frm_Search::frm_Search(const QString &formName, const QString &caption,
                       Result<records::PickerRows<records::LookupRow>> rows, QWidget *parent)
    : PickerDialog(formName, QStringLiteral("  جستجو"), {{kShown, caption}}, parent), m_rows(rowsOrEmpty(std::move(rows)))
{
    m_search = addSearchBox(QStringLiteral("T1"), QStringLiteral(": (F6) عنوان جستجو"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { showIndexes(m_rows.filter(text)); });
    onKey(this, Qt::Key_F6, [this] { focusBox(m_search); });
    showIndexes(m_rows.filter(QString()));
    m_search->setFocus();
}

frm_Search::frm_Search(records::LookupTable table, core::Session &session, QWidget *parent)
    : frm_Search(QStringLiteral("frm_Search"), records::lookupSpec(table).caption,
                 records::loadLookup(session.db(), table), parent)
{
}

widgets::RecordRow frm_Search::rowValues(int index) const
{
    const records::LookupRow &r = m_rows.all().at(index);
    return {r.id, {{kShown, r.shown}}};
}

std::optional<records::PickedRow> frm_Search::chosen() const
{
    if (chosenIndex() < 0)
        return std::nullopt;
    const records::LookupRow &r = m_rows.all().at(chosenIndex());
    return records::PickedRow{r.id, r.name};
}

std::optional<records::PickedRow> frm_Search::pick(records::LookupTable table, QWidget *parent, core::Session &session)
{
    return chosenIn<frm_Search>(table, session, parent);
}

frm_Search1::frm_Search1(core::Session &session, QWidget *parent)
    : frm_Search(QStringLiteral("frm_Search1"), QStringLiteral(" نام طرف حساب"),
                 records::loadAccountsByName(session.db()), parent)
{
}

std::optional<records::PickedRow> frm_Search1::pick(QWidget *parent, core::Session &session)
{
    return chosenIn<frm_Search1>(session, parent);
}

frm_Search_Hazine::frm_Search_Hazine(core::Session &session, QWidget *parent)
    : frm_Search(QStringLiteral("frm_Search_Hazine"), QStringLiteral(" مرکز هزينه"),
                 records::loadExpenseHeadings(session.db()), parent)
{
}

std::optional<records::PickedRow> frm_Search_Hazine::pick(QWidget *parent, core::Session &session)
{
    return chosenIn<frm_Search_Hazine>(session, parent);
}

// ---- frm_Select_Kala -----------------------------------------------------------------------------

frm_Select_Kala::frm_Select_Kala(core::Session &session, QWidget *parent)
    : PickerDialog(QStringLiteral("frm_Select_Kala"), QStringLiteral("انتخاب کالا"),
                   {{kCode, QStringLiteral(" کد کالا")}, {kName, QStringLiteral(" نام کالا")}, {kUnit, QStringLiteral(" واحد")}},
                   parent),
      m_rows(rowsOrEmpty(records::loadGoods(session.db())))
{
    m_code = addSearchBox(QStringLiteral("T1"), QStringLiteral(": (F5) کد کالا"));
    m_name = addSearchBox(QStringLiteral("T2"), QStringLiteral(": (F6) نام کالا"));
    // Each box searches on its own: the box typed in last decides what the grid shows.
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &text) { showIndexes(m_rows.filter(text, 0)); });
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { showIndexes(m_rows.filter(text, 1)); });
    onKey(this, Qt::Key_F5, [this] { focusBox(m_code); });
    onKey(this, Qt::Key_F6, [this] { focusBox(m_name); });
    grid()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    grid()->setColumnWidth(0, 100);
    showIndexes(m_rows.filter(QString()));
    m_name->setFocus();
}

widgets::RecordRow frm_Select_Kala::rowValues(int index) const
{
    const records::GoodsRow &r = m_rows.all().at(index);
    return {r.id, {{kCode, r.code}, {kName, r.name}, {kUnit, r.unit}}};
}

std::optional<records::GoodsRow> frm_Select_Kala::chosen() const
{
    if (chosenIndex() < 0)
        return std::nullopt;
    return m_rows.all().at(chosenIndex());
}

std::optional<records::GoodsRow> frm_Select_Kala::pick(QWidget *parent, core::Session &session)
{
    return chosenIn<frm_Select_Kala>(session, parent);
}

// ---- frm_Select_Car ------------------------------------------------------------------------------

frm_Select_Car::frm_Select_Car(core::Session &session, QWidget *parent)
    : PickerDialog(QStringLiteral("frm_Select_Car"), QStringLiteral("انتخاب وسيله نقليه"),
                   {{kCode, QStringLiteral(" کد وسيله نقليه")}, {kName, QStringLiteral(" نام وسيله نقليه")}}, parent),
      m_rows(rowsOrEmpty(records::loadVehicleTypes(session.db())))
{
    m_search = addSearchBox(QStringLiteral("T1"), QStringLiteral(": نام وسيله نقليه"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { showIndexes(m_rows.filter(text)); });
    onKey(this, Qt::Key_F6, [this] { focusBox(m_search); });
    resize(420, 420);
    showIndexes(m_rows.filter(QString()));
    m_search->setFocus();
}

widgets::RecordRow frm_Select_Car::rowValues(int index) const
{
    const records::VehicleRow &r = m_rows.all().at(index);
    return {r.id, {{kCode, r.code}, {kName, r.name}}};
}

std::optional<records::VehicleRow> frm_Select_Car::chosen() const
{
    if (chosenIndex() < 0)
        return std::nullopt;
    return m_rows.all().at(chosenIndex());
}

std::optional<records::VehicleRow> frm_Select_Car::pick(QWidget *parent, core::Session &session)
{
    return chosenIn<frm_Select_Car>(session, parent);
}

} // namespace tavo::widgets
