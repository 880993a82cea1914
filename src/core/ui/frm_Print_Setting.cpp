#include "core/ui/frm_Print_Setting.h"

#include "widgets/FormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Print_Setting::frm_Print_Setting(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Print_Setting"));
    setWindowTitle(QStringLiteral("تنظيمات چاپ"));
    setMinimumWidth(520);
    auto box = [this](const QString &name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        return e;
    };
    m_currency = box(QStringLiteral("T6"), 20);
    m_currency->setMaximumWidth(140);
    m_header1 = box(QStringLiteral("Header1"), 120);
    m_header2 = box(QStringLiteral("Header2"), 120);
    m_header3 = box(QStringLiteral("Header3"), 120);
    m_footer1 = box(QStringLiteral("Footer1"), 200);
    m_footer2 = box(QStringLiteral("Footer2"), 200);

    // One label width in every group, so that the boxes of the three groups line up.
    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setMinimumWidth(190);
        return l;
    };
    auto *unitGroup = new QGroupBox(QStringLiteral("واحد مالي"), this);
    auto *unitForm = new QFormLayout(unitGroup);
    unitForm->addRow(label(QStringLiteral("نام واحد مالي جهت نمايش در چاپ")), m_currency);
    auto *headGroup = new QGroupBox(QStringLiteral("سر تيتـــر"), this);
    auto *headForm = new QFormLayout(headGroup);
    headForm->addRow(label(QStringLiteral("سطر اول")), m_header1);
    headForm->addRow(label(QStringLiteral("سطر دوم")), m_header2);
    headForm->addRow(label(QStringLiteral("سطر سوم")), m_header3);
    auto *footGroup = new QGroupBox(QStringLiteral("پانويس"), this);
    auto *footForm = new QFormLayout(footGroup);
    footForm->addRow(label(QStringLiteral("توضيحــات")), m_footer1);
    footForm->addRow(label(QStringLiteral("توضيحات انتهايي")), m_footer2);

    auto *ok = new QPushButton(QStringLiteral("F2  تاييد"), this);
    ok->setObjectName(QStringLiteral("cmd_OK"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(unitGroup);
    layout->addWidget(headGroup);
    layout->addWidget(footGroup);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &frm_Print_Setting::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto loaded = core::PrintSettings::load(session.db());
    if (loaded) {
        m_settings = loaded.value();
        m_currency->setText(m_settings.currencyWord);
        m_header1->setText(m_settings.header1);
        m_header2->setText(m_settings.header2);
        m_header3->setText(m_settings.header3);
        m_footer1->setText(m_settings.footer1);
        m_footer2->setText(m_settings.footer2);
    } else {
        m_prompter.error(loaded.message());
        ok->setEnabled(false);
    }
    widgets::setUpFormKeys(this, ok, cancel);
}

void frm_Print_Setting::confirm()
{
    m_settings.currencyWord = m_currency->text().trimmed();
    m_settings.header1 = m_header1->text();
    m_settings.header2 = m_header2->text();
    m_settings.header3 = m_header3->text();
    m_settings.footer1 = m_footer1->text();
    m_settings.footer2 = m_footer2->text();
    if (Status s = m_settings.save(m_session.db()); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_session.currencyWord = m_settings.currencyWord;
    accept();
}

} // namespace tavo::ui
