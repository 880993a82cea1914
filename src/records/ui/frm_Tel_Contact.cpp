/*
 * One dialog class serves both adding and editing a telephone-book contact; frm_Tel_Add and
 * frm_Tel_Edit only pass an object name, a title and the starting contact. buildUi makes ten line
 * edits from kBoxes, with box n at m_boxes index n-1. fill copies the contact into the boxes and
 * contact() reads them back. save adds when the id is 0 and updates otherwise, stores the
 * resulting id in m_savedId, then accepts. Save stays enabled only while the name box holds
 * non-blank text.
 */
#include "records/ui/frm_Tel_Contact.h"

#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/InputRules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

enum class Input { Text, Telephone, CityCode };

// The boxes T1..T10 with their labels, by number.
struct BoxLayout {
    int number;
    const char16_t *label;
    Input input;
};

// Entry n-1 must carry number n. labelOf indexes this array by number minus one, buildUi fills
// m_boxes in this order, and fill and contact() map fields by the same positions.
constexpr BoxLayout kBoxes[] = {
    {1, u": نام / شرکت", Input::Text},   {2, u": تلفن 1", Input::Telephone},      {3, u": تلفن 2", Input::Telephone},
    {4, u": فاکس", Input::Telephone},     {5, u": تلفن همراه", Input::Telephone}, {6, u": ايميل", Input::Text},
    {7, u": آدرس", Input::Text},          {8, u": توضيحات", Input::Text},          {9, u": کد شهر", Input::CityCode},
    {10, u": کد شهر", Input::CityCode},
};

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(visualtext::shown(text), parent);
}

} // namespace

TelContactForm::TelContactForm(const QString &formName, const QString &title, const records::Contact &contact,
                               core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_book(session.db(), session.userId), m_prompter(prompter), m_id(contact.id)
{
    setObjectName(formName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    buildUi();
    fill(contact);
}

void TelContactForm::buildUi()
{
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Cbo_Group"));
    m_group->addItem(QString());
    // The empty first item means no group. When the groups cannot be read, only that empty item is
    // offered and no error is shown.
    if (auto groups = m_book.groups())
        m_group->addItems(groups.value());

    for (const BoxLayout &layout : kBoxes) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("T%1").arg(layout.number));
        if (layout.input == Input::Telephone) {
            widgets::telephoneNumber(box);
        } else if (layout.input == Input::CityCode) {
            widgets::digitsOnly(box);
            box->setLayoutDirection(Qt::LeftToRight);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        }
        m_boxes << box;
    }
    auto box = [this](int number) { return m_boxes.at(number - 1); };
    widgets::refuseApostrophe(box(1));
    box(6)->setLayoutDirection(Qt::LeftToRight);   // an e-mail address reads left to right
    box(9)->setFixedWidth(80);
    box(10)->setFixedWidth(80);

    // One row per field; a telephone shares its row with its city code.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto labelOf = [](int number) { return QString::fromUtf16(kBoxes[number - 1].label); };
    // Puts a city-code box after its telephone box in the same row: box 9 goes with telephone 1
    // (box 2), and box 10 with telephone 2 (box 3).
    auto withCode = [&](int tel, int code) {
        auto *row = new QHBoxLayout;
        row->addWidget(box(tel), 1);
        row->addSpacing(12);
        row->addWidget(label(labelOf(code), this));
        row->addWidget(box(code));
        return row;
    };
    form->addRow(label(QStringLiteral(": انتخاب گروه"), this), m_group);
    form->addRow(label(labelOf(1), this), box(1));
    form->addRow(label(labelOf(2), this), withCode(2, 9));
    form->addRow(label(labelOf(3), this), withCode(3, 10));
    // The mobile row comes before the fax row on screen, but each row still takes the label of its
    // own box number.
    for (int number : {5, 4, 6, 7, 8})
        form->addRow(label(labelOf(number), this), box(number));

    m_save = new QPushButton(QStringLiteral("F2  تاييد"), this);
    m_save->setObjectName(QStringLiteral("cmd_Save"));
    m_cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    m_cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(560, sizeHint().height());

    // Enter follows the form as it reads.
    QList<QWidget *> order{m_group, box(1), box(2), box(9), box(3), box(10), box(5), box(4), box(6), box(7), box(8),
                           m_save};
    // Chains each widget to the next, so Tab and Enter follow the on-screen rows, with each city
    // code after its telephone.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_save, &QPushButton::clicked, this, &TelContactForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(box(1), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_save->setEnabled(!text.trimmed().isEmpty()); });
    widgets::setUpFormKeys(this, m_save, m_cancel);
    // Reached by Enter from the last box, the save button takes Enter too.
    m_save->setAutoDefault(true);
}

void TelContactForm::fill(const records::Contact &c)
{
    // A group missing from the list is added, so saving does not silently clear the contact's
    // group.
    int group = m_group->findText(c.group);
    if (group < 0 && !c.group.isEmpty()) {
        m_group->addItem(c.group);   // a group no longer listed stays with the contact
        group = m_group->count() - 1;
    }
    m_group->setCurrentIndex(std::max(group, 0));
    const QString values[] = {c.fullName, c.tel1, c.tel2, c.fax, c.mobile, c.email,
                              c.address,  c.notes, c.code1, c.code2};
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setText(values[i]);
    // Set here as well, because setText emits textChanged only when the text changes, and an empty
    // name leaves it unchanged.
    m_save->setEnabled(!c.fullName.trimmed().isEmpty());
    m_boxes.first()->setFocus();
}

records::Contact TelContactForm::contact() const
{
    auto text = [this](int number) { return m_boxes.at(number - 1)->text(); };
    records::Contact c;
    c.id = m_id;
    c.group = m_group->currentText();
    c.fullName = text(1);
    c.tel1 = text(2);
    c.tel2 = text(3);
    c.fax = text(4);
    c.mobile = text(5);
    c.email = text(6);
    c.address = text(7);
    c.notes = text(8);
    c.code1 = text(9);
    c.code2 = text(10);
    return c;
}

// The enabled check also covers the F2 key. On a failed add or update the error is shown and the
// dialog stays open with its input.
void TelContactForm::save()
{
    if (!m_save->isEnabled())
        return;
    const records::Contact c = contact();
    if (m_id == 0) {
        auto id = m_book.add(c);
        if (!id) {
            m_prompter.error(id.message());
            return;
        }
        m_savedId = id.value();
    } else {
        if (Status s = m_book.update(c); !s) {
            m_prompter.error(s.message());
            return;
        }
        m_savedId = m_id;
    }
    accept();
}

// Starts from a default-constructed Contact; save adds only when that contact's id is 0.
frm_Tel_Add::frm_Tel_Add(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : TelContactForm(QStringLiteral("frm_Tel_Add"), QStringLiteral("مخاطب جديد"), records::Contact{}, session,
                     prompter, parent)
{
}

frm_Tel_Edit::frm_Tel_Edit(const records::Contact &contact, core::Session &session, core::Prompter &prompter,
                           QWidget *parent)
    : TelContactForm(QStringLiteral("frm_Tel_Edit"), QStringLiteral("ويرايش مخاطب"), contact, session, prompter,
                     parent)
{
}

} // namespace tavo::ui
