#include "core/ui/StandInMainWindow.h"

#include "core/ui/frm_Sal_Mali.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavo::ui {

StandInMainWindow::StandInMainWindow(core::Session &session, db::DatabasePtr settings, core::Prompter &prompter,
                                     QWidget *parent)
    : QMainWindow(parent), m_session(session), m_settings(std::move(settings)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(core::Session::programTitle() + QStringLiteral("  -  سال مالي ") + session.fiscalYear);
    resize(900, 600);

    auto *system = menuBar()->addMenu(QStringLiteral("سيستم"));
    auto *years = system->addAction(QStringLiteral("سال هاي مالي"));
    years->setObjectName(QStringLiteral("itmSal_Mali"));
    years->setEnabled(!session.networkMode);
    connect(years, &QAction::triggered, this, &StandInMainWindow::openFiscalYears);
    auto *lock = system->addAction(QStringLiteral("قفل برنامه"));
    connect(lock, &QAction::triggered, this, &StandInMainWindow::lockRequested);
    system->addSeparator();
    auto *exit = system->addAction(QStringLiteral("خروج"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *title = new QLabel(core::Session::programTitle(), central);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *year = new QLabel(QStringLiteral("سال مالي : ") + session.fiscalYear, central);
    year->setObjectName(QStringLiteral("LSal"));
    year->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(year);
    layout->addStretch();
    setCentralWidget(central);

    auto *user = new QLabel(QStringLiteral("کاربر : ") + session.userName.trimmed(), this);
    user->setObjectName(QStringLiteral("LUser"));
    statusBar()->addWidget(user);
}

void StandInMainWindow::openFiscalYears()
{
    frm_Sal_Mali dialog(*m_settings, m_session, m_prompter, this);
    connect(&dialog, &frm_Sal_Mali::newYearRequested, this, [this] {
        m_prompter.notice(QStringLiteral("ايجاد سال مالي جديد در نسخه بعدي فعال مي شود."));
    });
    connect(&dialog, &frm_Sal_Mali::restartRequired, &dialog, &QDialog::accept);
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT restartRequired();
}

} // namespace tavo::ui
