#include "core/ui/frm_Splash.h"

#include "core/FiscalYears.h"
#include "core/ServerConnection.h"
#include "core/FolderRepair.h"
#include "core/ui/frm_Network.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Splash::frm_Splash(core::DataFolder folder, core::Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_startup(std::move(folder)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Splash"));
    setWindowTitle(core::Session::programTitle());
    setFixedSize(520, 260);
    setStyleSheet(QStringLiteral("#frm_Splash { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #1f4e79, stop:1 #2f6fb3); }"
                                 "QLabel { color: white; }"
                                 "QProgressBar { background: #163a5c; border: 0; height: 8px; }"
                                 "QProgressBar::chunk { background: #f2b134; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 36, 32, 24);
    auto *title = new QLabel(core::Session::programTitle(), this);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(QStringLiteral("صدور بارنامه، حسابداري و گزارش هاي باربري"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(QStringLiteral("در حال آماده سازي ..."), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PB"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    connect(&m_timer, &QTimer::timeout, this, &frm_Splash::tick);
    m_networkScreen = [this](db::Database &settings) {
        core::Session noUser(m_startup.folder());
        frm_Network screen(settings, noUser, m_prompter, this);
        screen.exec();
    };
}

frm_Splash::~frm_Splash() = default;

void frm_Splash::start(int tickMs)
{
    m_progress->setValue(0);
    m_timer.start(tickMs);
}

void frm_Splash::tick()
{
    const int step = m_progress->value() + 1;
    m_progress->setValue(step);
    if (step == 3) {
        m_status->setText(QStringLiteral("بررسي اجراي برنامه ..."));
        if (!checkSingleCopy())
            return;
    } else if (step == 45) {
        m_status->setText(QStringLiteral("باز کردن سال مالي ..."));
        m_timer.stop();   // questions may be asked below; the bar waits for them
        if (!openFiscalYear())
            return;
        m_timer.start();
    } else if (step >= 100) {
        m_timer.stop();
        // On the office's server every user logs in as themselves: the login is never skipped.
        const bool login = m_session->networkMode || core::Startup::passwordRequired(m_session->db());
        Q_EMIT finished(login);
    }
}

void frm_Splash::fail(const QString &message)
{
    m_timer.stop();
    if (!message.isEmpty())
        m_prompter.error(message);
    Q_EMIT failed();
}

bool frm_Splash::checkSingleCopy()
{
    auto held = core::repair::holdFolder(m_startup.folder());
    if (!held) {
        fail(held.message());
        return false;
    }
    m_lock = std::move(held.value().lock);
    // What a killed run left was put right; the user hears what.
    for (const QString &said : held->said)
        m_prompter.notice(said);
    return true;
}

bool frm_Splash::openFiscalYear()
{
    if (Status s = m_startup.openSettings(); !s) {
        fail(s.message());
        return false;
    }
    for (;;) {
        auto plan = m_startup.plan(m_today);
        if (!plan) {
            fail(plan.message());
            return false;
        }
        if (plan->kind == core::Startup::Plan::Network) {
            const ServerAnswer answer = checkServer(plan->location.display());
            if (answer == ServerAnswer::Retry)
                continue;
            if (answer == ServerAnswer::Quit) {
                fail({});
                return false;
            }
        }
        return openPlannedYear(plan.value());
    }
}

frm_Splash::ServerAnswer frm_Splash::checkServer(const QString &address)
{
    namespace server = core::serverconnection;
    // Asked without a user: the year opens once the user has logged in as themselves.
    const server::Outcome outcome = server::reach(address);
    if (outcome.ok())
        return ServerAnswer::Usable;
    const QStringList choices = server::startupChoices();
    const int choice = m_prompter.choose(core::titles::error(), server::startupFailureText(address, outcome.status),
                                         choices, core::PromptIcon::Error);
    if (choice == choices.indexOf(server::retryChoice()))
        return ServerAnswer::Retry;
    if (choice == choices.indexOf(server::networkSettingsChoice())) {
        m_networkScreen(m_startup.settings());
        return ServerAnswer::Retry;
    }
    return ServerAnswer::Quit;
}

bool frm_Splash::openPlannedYear(const core::Startup::Plan &planned)
{
    std::optional<core::Startup::Plan> plan = planned;
    auto session = std::make_unique<core::Session>(m_startup.folder());
    switch (plan->kind) {
    case core::Startup::Plan::NoDefaultYear:
        fail(core::Startup::noDefaultYearMessage());
        return false;
    case core::Startup::Plan::OfferFirstYear: {
        const QString year = plan->year;
        const QString question = QStringLiteral(".سال مالي   '") + year + QStringLiteral("'   ايجاد نشده است")
                                 + QStringLiteral("\n\nآيا مايل به ايجاد سال مالي هستيد؟");
        if (!m_prompter.ask(core::Session::programTitle(), question)) {
            fail({});
            return false;
        }
        auto created = m_startup.createYear(year, m_today, true);
        if (!created) {
            fail(created.message());
            return false;
        }
        m_prompter.notice(QStringLiteral(".سال مالي جديد با موفقيت ايجاد شد"));
        plan = core::Startup::Plan{core::Startup::Plan::OpenYear, year,
                                   db::Location::sqlite(created->databasePath)};
        break;
    }
    case core::Startup::Plan::OpenYear:
    case core::Startup::Plan::Network:
        break;
    }
    if (plan->kind == core::Startup::Plan::Network) {
        // The year is opened by the login, connected as the user who logs in.
        session->networkMode = true;
        session->databasePath = plan->location.display();
        m_session = std::move(session);
        return true;
    }
    auto db = core::Startup::openYear(plan->location);
    if (!db) {
        const QString year = plan->year.isEmpty() ? plan->location.display() : plan->year;
        fail(core::Startup::cannotOpenYearMessage(year, db.message()));
        return false;
    }
    session->setDatabase(db.value());
    session->networkMode = plan->kind == core::Startup::Plan::Network;
    session->fiscalYear = session->networkMode ? core::yearstate::yearOf(*db.value()) : plan->year;
    session->databasePath = plan->location.display();
    session->closedYear = core::yearstate::isClosed(*db.value());
    m_session = std::move(session);
    return true;
}

} // namespace tavo::ui
