#include "accounting/ui/AccountForm.h"

#include "accounting/PartyBook.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PhotoBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavo::ui {

namespace {

// Leaving a box trims its text.
QLineEdit *trimmedBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = widgets::textBox(name, parent);
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] {
        if (box->text() != box->text().trimmed())
            box->setText(box->text().trimmed());
    });
    return box;
}

QString pictureFromDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("انتخاب تصوير"), QString(),
                                        QStringLiteral("تصوير (*.jpg *.jpeg *.png *.bmp *.gif)"));
}

} // namespace

AccountForm::AccountForm(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : RecordForm(prompter, parent), m_session(session), m_accounts(session.db(), session.userId),
      m_choosePicture(pictureFromDialog)
{
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("T1"));
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setMaximumWidth(120);
    m_name = trimmedBox(QStringLiteral("T2"), this);
    m_company = trimmedBox(QStringLiteral("T3"), this);
    m_tel = trimmedBox(QStringLiteral("T4"), this);
    m_mobile = trimmedBox(QStringLiteral("T5"), this);
    m_address = trimmedBox(QStringLiteral("T6"), this);
    for (QLineEdit *phone : {m_tel, m_mobile}) {
        phone->setLayoutDirection(Qt::LeftToRight);
        phone->setAlignment(Qt::AlignRight);
    }

    widgets::CaptionGrid boxes(this, 10, 8);
    boxes.add(QStringLiteral(": کد طرف حساب"), m_code, Qt::AlignLeading);
    boxes.add(QStringLiteral(": نام و نام خانوادگي"), m_name);
    boxes.add(QStringLiteral(": نام شرکت"), m_company);
    boxes.add(QStringLiteral(": تلفن محل کار"), m_tel);
    boxes.add(QStringLiteral(": تلفن همراه"), m_mobile);
    boxes.add(QStringLiteral(": آدرس"), m_address);

    const widgets::PictureColumn picture = widgets::pictureColumn(this, QStringLiteral("Pic"), Qt::Horizontal);
    m_picture = picture.photo;
    auto *body = new QHBoxLayout;
    body->addLayout(boxes.layout(), 1);
    body->addSpacing(12);
    body->addLayout(picture.column);

    const widgets::ConfirmRow buttons =
        widgets::confirmRow(this, QStringLiteral("ذخيره  (F2)"), QStringLiteral("انصراف  (Esc)"), 110);
    m_save = buttons.confirm;
    widgets::frameForm(this, body, buttons.row, {16, 16, 16, 12}, 14);
    widgets::chainTabOrder({m_name, m_company, m_tel, m_mobile, m_address, m_save, buttons.cancel});

    connect(m_name, &QLineEdit::textChanged, this, &AccountForm::updateSave);
    connect(m_save, &QPushButton::clicked, this, &AccountForm::save);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picture.choose, &QPushButton::clicked, this, &AccountForm::choosePicture);
    widgets::setUpFormKeys(this, m_save, buttons.cancel);

    updateSave();
    resize(700, 330);
    m_name->setFocus();
}

accounting::AccountFields AccountForm::fields() const
{
    return {m_name->text(), m_company->text(), m_tel->text(), m_mobile->text(), m_address->text(), m_picture->path()};
}

void AccountForm::fill(qint64 code, const accounting::AccountFields &f)
{
    m_code->setText(accounting::partyCodeText(code));
    m_name->setText(f.fullName);
    m_company->setText(f.company);
    m_tel->setText(f.tel);
    m_mobile->setText(f.mobile);
    m_address->setText(f.address);
    m_picture->setPath(f.pic);
}

void AccountForm::updateSave()
{
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
}

void AccountForm::choosePicture()
{
    const QString path = m_choosePicture ? m_choosePicture(this) : QString();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_picture->setPath(path);
}

bool AccountForm::confirmSimilarName(const QString &name, qint64 exceptId)
{
    auto similar = m_accounts.similarName(name, exceptId);
    if (!succeeded(similar.status()))
        return false;
    if (!similar.value())
        return true;
    return m_prompter.ask(accounting::Accounts::questionTitle(),
                          accounting::Accounts::similarNameQuestion(*similar.value()));
}

void AccountForm::save()
{
    if (!m_save->isEnabled())
        return;
    for (QLineEdit *box : {m_name, m_company, m_tel, m_mobile, m_address})
        box->setText(box->text().trimmed());
    if (store(fields()))
        accept();
}

frm_THesab_Add::frm_THesab_Add(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : AccountForm(session, prompter, parent)
{
    setObjectName(QStringLiteral("frm_THesab_Add"));
    setWindowTitle(QStringLiteral("  طرف حساب جديد"));
    auto code = m_accounts.nextCode();
    m_shownCode = code ? code.value() : 1;
    fill(m_shownCode, {});
}

bool frm_THesab_Add::store(const accounting::AccountFields &f)
{
    if (!confirmSimilarName(f.fullName, 0))
        return false;
    return storedNew(m_accounts.add(f), m_shownCode, QStringLiteral("طرف حساب"));
}

frm_THesab_Edit::frm_THesab_Edit(core::Session &session, core::Prompter &prompter, qint64 code, QWidget *parent)
    : AccountForm(session, prompter, parent), m_code(code)
{
    setObjectName(QStringLiteral("frm_THesab_Edit"));
    setWindowTitle(QStringLiteral("  ويرايش مشخصات طرف حساب"));
    auto account = m_accounts.load(code);
    if (!succeeded(account.status()))
        return;
    m_account = account.value();
    m_storedName = account->fields.fullName.trimmed();
    fill(code, account->fields);
    m_loaded = true;
}

bool frm_THesab_Edit::store(const accounting::AccountFields &f)
{
    if (f.fullName.trimmed() != m_storedName && !confirmSimilarName(f.fullName, m_code))
        return false;
    return stored(m_accounts.edit(m_account, f), m_code);
}

} // namespace tavo::ui
