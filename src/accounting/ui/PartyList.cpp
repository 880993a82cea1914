#include "accounting/ui/PartyList.h"

#include "widgets/FormParts.h"
#include "widgets/Pickers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace tavo::ui {

PartyList::PartyList(const QString &title, const QString &listName, const QString &caption, core::Session &session,
                     const Loader &load, Picker pick, QWidget *parent)
    : QGroupBox(title, parent), m_session(session), m_pick(std::move(pick))
{
    auto *row = new QHBoxLayout(this);
    m_list = new QComboBox(this);
    m_list->setObjectName(listName);
    m_list->setMinimumWidth(280);
    m_list->setMaxVisibleItems(20);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("TID"));
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setFixedWidth(70);
    m_code->setAlignment(Qt::AlignCenter);
    row->addWidget(widgets::fieldCaption(caption, this));
    row->addWidget(m_list, 1);
    row->addWidget(m_code);
    connect(m_list, &QComboBox::currentIndexChanged, this,
            [this] { m_code->setText(chosenId() ? QString::number(chosenId()) : QString()); });

    auto parties = load(session.db());
    if (parties)
        for (const records::LookupRow &r : parties->all())
            m_list->addItem(r.name, r.id);
    m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
    // Installed after the form's keys, so the list sees Space first.
    m_list->installEventFilter(this);
}

bool PartyList::isEmpty() const
{
    return m_list->count() == 0;
}

qint64 PartyList::chosenId() const
{
    return m_list->currentIndex() < 0 ? 0 : m_list->currentData().toLongLong();
}

QString PartyList::chosenName() const
{
    return m_list->currentText();
}

void PartyList::choose(qint64 id)
{
    const int index = m_list->findData(id);
    if (index >= 0)
        m_list->setCurrentIndex(index);
}

bool PartyList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        if (auto picked = m_pick(window(), m_session))
            choose(picked->id);
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

PartyList::Loader PartyList::drivers()
{
    return [](db::Database &db) { return records::loadLookup(db, records::LookupTable::Drivers); };
}

PartyList::Picker PartyList::driverPicker()
{
    return [](QWidget *parent, core::Session &session) {
        return widgets::frm_Search::pick(records::LookupTable::Drivers, parent, session);
    };
}

} // namespace tavo::ui
