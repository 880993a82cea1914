#include "core/ui/frm_New_SalMali.h"

#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Wait::frm_Wait(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Wait"));
    setWindowTitle(core::NewFiscalYear::title());
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setMinimumWidth(420);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PB"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(widgets::fieldCaption(QStringLiteral("در حال ايجاد سال مالي جديد، لطفا صبر کنيد."), this));
    layout->addWidget(m_bar);
}

void frm_Wait::setProgress(qint64 done, qint64 total)
{
    const qint64 percent = total > 0 ? std::min<qint64>(100, done * 100 / total) : 0;
    if (percent == m_lastPaint)
        return;
    m_lastPaint = percent;
    m_bar->setValue(int(percent));
    // Painted, while the keyboard and mouse wait for the copy to end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

frm_New_SalMali::frm_New_SalMali(db::Database &settings, core::Session &session, core::Prompter &prompter,
                                 QWidget *parent)
    : QDialog(parent), m_newYear(settings, session.folder()), m_settings(settings), m_session(session),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_New_SalMali"));
    setWindowTitle(core::NewFiscalYear::title());
    setMinimumWidth(520);

    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("T1"));
    m_year->setMaxLength(4);
    m_year->setMaximumWidth(110);
    widgets::digitsOnly(m_year);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("T2"));
    // The folder follows from the year: files go only to the year's own place in the data folder.
    m_folder->setReadOnly(true);
    m_folder->setLayoutDirection(Qt::LeftToRight);

    widgets::CaptionGrid grid(this, 10);
    grid.add(QStringLiteral("سال مالي جديد :"), m_year);
    grid.add(QStringLiteral("محل ذخيره اطلاعات :"), m_folder);
    const widgets::ConfirmRow buttons = widgets::confirmRow(this, QStringLiteral("F2 ايجاد سال مالي"),
                                                            QStringLiteral("انصراف  (Esc)"), 120);
    widgets::frameForm(this, grid.layout(), buttons.row, QMargins(14, 14, 14, 14), 12);

    connect(m_year, &QLineEdit::textChanged, this, [this](const QString &year) { m_folder->setText(m_newYear.folderOf(year)); });
    m_year->setText(core::NewFiscalYear::proposedYear(m_session.fiscalYear));
    connect(buttons.confirm, &QPushButton::clicked, this, &frm_New_SalMali::save);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::chainTabOrder({m_year, buttons.confirm, buttons.cancel});
    widgets::setUpFormKeys(this, buttons.confirm, buttons.cancel);
    m_year->setFocus();
    m_year->selectAll();
}

void frm_New_SalMali::save()
{
    if (m_session.networkMode) {
        m_prompter.warning(core::NewFiscalYear::serverYearMessage());
        return;
    }
    const QString year = m_year->text().trimmed();
    if (!core::DataFolder::isYear(year)) {
        m_prompter.warning(core::DataFolder::yearRefusal(year));
        m_year->setFocus();
        return;
    }
    if (!m_prompter.askBeforeLosing(core::NewFiscalYear::title(), core::NewFiscalYear::warningQuestion()))
        return;
    auto registered = core::FiscalYearRegistry(m_settings, m_session.folder()).contains(year);
    if (registered && registered.value()) {
        m_prompter.warning(core::NewFiscalYear::alreadyCreatedMessage(year));
        return;
    }
    frm_Wait wait(this);
    wait.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto created = m_newYear.create(m_session.db(), year, m_today,
                                    [&wait](qint64 done, qint64 total) { wait.setProgress(done, total); });
    wait.close();
    if (!created) {
        m_prompter.error(created.message());
        return;
    }
    for (const QString &note : m_newYear.notes())
        m_prompter.notice(note);
    m_prompter.notice(core::NewFiscalYear::createdMessage());
    Q_EMIT yearCreated();
    accept();
}

} // namespace tavo::ui
