#include "records/ui/GoodsDialogs.h"

#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tavo::ui {

NameDialog::NameDialog(const QString &formName, const QString &title, const QString &nameLabel,
                       const QString &codeLabel, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_boxes(this, 8)
{
    setObjectName(formName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_name = widgets::textBox(QStringLiteral("T1"), this);
    m_name->setMinimumWidth(260);
    m_boxes.add(nameLabel, m_name);
    if (!codeLabel.isEmpty()) {
        m_code = widgets::textBox(QStringLiteral("T2"), this);
        m_code->setLayoutDirection(Qt::LeftToRight);
        m_code->setAlignment(Qt::AlignRight);
        m_boxes.add(codeLabel, m_code);
    }

    const widgets::ConfirmRow buttons = widgets::confirmRow(this, QStringLiteral(" تاييد"), QStringLiteral("انصراف"), 100);
    m_save = buttons.confirm;
    QPushButton *cancel = buttons.cancel;
    widgets::frameForm(this, m_boxes.layout(), buttons.row, {16, 16, 16, 12}, 14);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_save->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_save, &QPushButton::clicked, this, &NameDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_save, cancel);
    // Enter in the last box saves (installed after the form's keys, so it is asked first); Enter on
    // a button presses it through the form's keys.
    QWidget *lastBox = m_code ? static_cast<QWidget *>(m_code) : static_cast<QWidget *>(m_name);
    lastBox->installEventFilter(this);
    m_save->setEnabled(false);
    m_name->setFocus();
}

bool NameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NameDialog::save()
{
    if (m_name->text().trimmed().isEmpty())
        return;
    auto saved = store(m_name->text(), m_code ? m_code->text() : QString());
    if (!saved) {
        m_prompter.error(saved.message());
        return;
    }
    m_savedId = saved.value();
    accept();
}

// ---- goods ---------------------------------------------------------------------------------------

frm_New_Kala::frm_New_Kala(records::Goods &goods, qint64 mainGroup, qint64 subGroup, const QString &unit,
                           core::Prompter &prompter, QWidget *parent)
    : NameDialog(QStringLiteral("frm_New_Kala"), QStringLiteral("کالاي جديد"), QStringLiteral(": نام کالا"),
                 QStringLiteral(": کد کالا"), prompter, parent),
      m_goods(goods), m_mainGroup(mainGroup), m_subGroup(subGroup)
{
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("DCB_Unit"));
    if (auto units = m_goods.units())
        for (const QString &u : units.value())
            m_unit->addItem(u.trimmed(), u);
    const int at = m_unit->findData(unit);
    m_unit->setCurrentIndex(at >= 0 ? at : (m_unit->count() > 0 ? 0 : -1));
    addBox(QStringLiteral(": واحد کالا"), m_unit);
    setTabOrder(codeBox(), m_unit);
    // Enter moves from the code to the unit, and saves from there.
    codeBox()->removeEventFilter(this);
    m_unit->installEventFilter(this);
}

Result<qint64> frm_New_Kala::store(const QString &name, const QString &code)
{
    return m_goods.addItem(name, code, m_mainGroup, m_subGroup, m_unit->currentData().toString());
}

frm_Edit_Kala::frm_Edit_Kala(records::Goods &goods, const records::GoodsItem &item, core::Prompter &prompter,
                             QWidget *parent)
    : NameDialog(QStringLiteral("frm_Edit_Kala"), QStringLiteral("اصلاح کالا"), QStringLiteral(": نام کالا"),
                 QStringLiteral(": کد کالا"), prompter, parent),
      m_goods(goods), m_item(item)
{
    nameBox()->setText(item.name.trimmed());
    codeBox()->setText(item.code.trimmed());
    nameBox()->selectAll();
}

Result<qint64> frm_Edit_Kala::store(const QString &name, const QString &code)
{
    if (Status s = m_goods.renameItem(m_item, name, code); !s)
        return s;
    return m_item.id;
}

// ---- groups --------------------------------------------------------------------------------------

frm_New_Group::frm_New_Group(records::Goods &goods, qint64 mainGroup, core::Prompter &prompter, QWidget *parent)
    : NameDialog(QStringLiteral("frm_New_Group"),
                 mainGroup > 0 ? QStringLiteral("ايجاد گروه فرعي") : QStringLiteral("ايجاد گروه اصلي"),
                 QStringLiteral(": نام گروه"), QString(), prompter, parent),
      m_goods(goods), m_mainGroup(mainGroup)
{
}

Result<qint64> frm_New_Group::store(const QString &name, const QString &)
{
    return m_mainGroup > 0 ? m_goods.addSubGroup(m_mainGroup, name) : m_goods.addMainGroup(name);
}

frm_Edit_Group::frm_Edit_Group(records::Goods &goods, bool subGroup, const records::GoodsGroup &group,
                               core::Prompter &prompter, QWidget *parent)
    : NameDialog(QStringLiteral("frm_Edit_Group"),
                 subGroup ? QStringLiteral("اصلاح گروه فرعي") : QStringLiteral("اصلاح گروه اصلي"),
                 QStringLiteral(": نام گروه"), QString(), prompter, parent),
      m_goods(goods), m_subGroup(subGroup), m_id(group.id)
{
    nameBox()->setText(group.name);
    nameBox()->selectAll();
}

Result<qint64> frm_Edit_Group::store(const QString &name, const QString &)
{
    const Status s = m_subGroup ? m_goods.renameSubGroup(m_id, name) : m_goods.renameMainGroup(m_id, name);
    if (!s)
        return s;
    return m_id;
}

} // namespace tavo::ui
