/*
 * Shows one incoming call in a small always-on-top window that deletes itself when closed. The
 * constructor builds the widgets, looks the caller up and reads the caller identification
 * settings, then fills the labels and buttons through display and logs the call through logCall.
 * When either read fails, the call is shown as unrecognised and the failure status goes to logCall
 * in place of a logged ID. A one-second timer plays a second ring after the first, the buttons
 * open account forms or a ledger screen for the shown record, and presses and moves on the window
 * or its band drag it.
 */
#include "comm/ui/frm_CallerID.h"

#include "comm/ui/CallerIdService.h"

#include "accounting/ui/AccountForm.h"
#include "comm/PhoneNumbers.h"
#include "comm/ui/Sounds.h"
#include "core/ui/frm_Main.h"
#include "records/ui/DriverForm.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tavo::ui {

namespace {

// Tick length of the ring timer, so the second ring comes RingAgainOnTick × 1000 ms, about 3 s,
// after the first.
constexpr int RingIntervalMs = 1000;
// The timer lambda compares the incremented tick count with this: ticks 1 and 2 do nothing, tick 3
// rings and stops the timer, so at most two rings are played.
constexpr int RingAgainOnTick = 3;

// Builds a value label whose text the user can select with the mouse, named so it can be found by
// object name.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

frm_CallerID::frm_CallerID(ScreenContext context, const comm::IncomingCall &call, const QDateTime &at,
                           const ScreenRegistry &screens)
    : QWidget(context.parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_context(std::move(context)), m_screens(screens)
{
    // The pop-up is created with new and shown without an owner keeping it, so closing it is what
    // frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets must exist before display and logCall below, which write into them and read
    // m_context.
    buildUi();

    // Both reads must succeed for the call to be treated as recognised; either failing falls
    // through to the unrecognised path.
    auto record = comm::recognise(m_context.session.db(), call, at);
    const auto settings = comm::readCallerIdSettings(m_context.session.db());
    if (!record || !settings) {
        m_record = comm::unrecognised(call, at);
        // An unrecognised call gets a fixed band colour instead of its line's colour, and never
        // rings, because settings may not have been read.
        display(m_record, 0x808080u);
        // Passes the first failure, the lookup's before the settings', so logCall skips the
        // database write and hands the call on with that status.
        logCall((!record ? record.status() : settings.status()));
        return;
    }
    m_record = record.value();
    display(m_record, settings->colours[std::clamp(call.line, 1, comm::LineCount) - 1]);

    if (settings->playSound) {
        // The first ring plays at once; starting the timer after it schedules the second one three
        // ticks later.
        ring();
        m_ringTimer->start();
    }
    logCall(Status::success());
}

void frm_CallerID::logCall(const Status &lookup)
{
    // A failed lookup is turned into a failed result without touching the database, so both
    // failures share the hand-off path below.
    auto logged = lookup ? comm::logCall(m_context.session.db(), m_record) : Result<qint64>(lookup);
    if (logged) {
        // The logged row's ID, kept for loggedId(); it stays 0 when the call was handed on or
        // reported.
        m_loggedId = logged.value();
        return;
    }
    // The call is never dropped: the seat's caller identification keeps it and logs it once the
    // database answers again. A pop-up without one says why at once.
    if (auto *service = CallerIdService::of(m_context.parent))
        service->keepUnlogged(m_record, logged.status());
    else
        m_context.prompter.error(logged.message());
}

void frm_CallerID::buildUi()
{
    setObjectName(QStringLiteral("frm_CallerID"));
    setWindowTitle(QStringLiteral("تماس ورودي"));
    setLayoutDirection(Qt::RightToLeft);
    setMinimumWidth(380);

    m_band = new QFrame(this);
    m_band->setObjectName(QStringLiteral("Line_Color"));
    m_band->setAutoFillBackground(true);
    m_band->installEventFilter(this);
    m_line = valueLabel(QStringLiteral("LLine"), m_band);
    m_line->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13pt;"));
    auto *bandLayout = new QHBoxLayout(m_band);
    bandLayout->addWidget(m_line);

    m_tel = valueLabel(QStringLiteral("LTel"), this);
    m_tel->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    m_name = valueLabel(QStringLiteral("LName"), this);
    m_name->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold;"));
    m_company = valueLabel(QStringLiteral("LCompany"), this);
    m_date = valueLabel(QStringLiteral("LDate"), this);
    m_time = valueLabel(QStringLiteral("LTime"), this);

    auto *fields = new QGridLayout;
    int row = 0;
    for (const auto &[caption, value] : {std::pair{QStringLiteral(": شماره تماس"), m_tel},
                                         std::pair{QStringLiteral(": نام تماس گيرنده"), m_name},
                                         std::pair{QStringLiteral(": شرکت"), m_company},
                                         std::pair{QStringLiteral(": تاريخ"), m_date},
                                         std::pair{QStringLiteral(": ساعت"), m_time}}) {
        fields->addWidget(new QLabel(visualtext::shown(caption), this), row, 0);
        fields->addWidget(value, row++, 1);
    }
    fields->setColumnStretch(1, 1);

    m_add = widgets::commandButton(QStringLiteral("cmd_Add"), QStringLiteral("حساب جديد"), this);
    m_edit = widgets::commandButton(QStringLiteral("cmd_Edit"), QStringLiteral("ويرايش"), this);
    m_ledger = widgets::commandButton(QStringLiteral("cmd_Moein"), QStringLiteral("دفتر معين"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_ledger})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_band);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addLayout(fields);
    body->addLayout(buttons);
    layout->addLayout(body);

    m_ringTimer = new QTimer(this);
    m_ringTimer->setObjectName(QStringLiteral("TRing"));
    m_ringTimer->setInterval(RingIntervalMs);
    connect(m_ringTimer, &QTimer::timeout, this, [this] {
        if (++m_ringTicks == RingAgainOnTick) {
            ring();
            m_ringTimer->stop();
        }
    });
    connect(m_add, &QPushButton::clicked, this, &frm_CallerID::addAccount);
    connect(m_edit, &QPushButton::clicked, this, &frm_CallerID::editCaller);
    connect(m_ledger, &QPushButton::clicked, this, &frm_CallerID::openLedger);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void frm_CallerID::display(const comm::CallRecord &r, quint32 colour)
{
    // The caption is shown trimmed, unless trimming would leave nothing, in which case it is shown
    // as it came.
    m_line->setText(r.lineCaption.trimmed().isEmpty() ? r.lineCaption : r.lineCaption.trimmed());
    QPalette band = m_band->palette();
    band.setColor(QPalette::Window, QColor::fromRgb(colour | 0xFF000000u));
    m_band->setPalette(band);
    m_tel->setText(visualtext::leftToRight(r.number));
    m_name->setText(r.caller.known() ? r.caller.name : comm::unknownCallerName());
    m_company->setText(r.caller.known() ? r.caller.company : comm::noneText());
    m_date->setText(r.date);
    m_time->setText(r.time);

    // An unknown caller may become an account; a known one is opened or its ledger shown.
    const auto &s = m_context.session;
    const bool customer = r.caller.kind == comm::Caller::Kind::Customer;
    const bool open = !s.closedYear;
    // Add and the pair edit and ledger are never visible together: add shows only for an unknown
    // caller, the other two only for a known one.
    m_add->setVisible(!r.caller.known());
    m_edit->setVisible(r.caller.known());
    m_ledger->setVisible(r.caller.known());
    const bool known = r.caller.known();
    // Adding or editing also needs an open financial year; the ledger is only read, so it is
    // offered in a closed year too.
    m_add->setEnabled(!known && open && s.can(QStringLiteral("TH_Add")));
    // The permission checked depends on the caller's kind: TH_Edit for a customer, D_Edit for any
    // other kind.
    m_edit->setEnabled(known && open && s.can(customer ? QStringLiteral("TH_Edit") : QStringLiteral("D_Edit")));
    // The driver ledger has no key of its own in the main window; the account ledger has R_Dafater.
    m_ledger->setEnabled(known && (!customer || s.can(QStringLiteral("R_Dafater"))));
}

void frm_CallerID::ring()
{
    // Counted for ringsPlayed(), so the count is 1 after the constructor and 2 after the timer's
    // third tick.
    ++m_rings;
    playSound(QStringLiteral("Ring"), this);
}

void frm_CallerID::addAccount()
{
    // Repeats the button's state, so calling the slot directly while the button is off does
    // nothing.
    if (!m_add->isEnabled())
        return;
    frm_THesab_Add form(m_context.session, m_context.prompter, this);
    // The number goes where it belongs: a mobile into the mobile box, any other into the telephone box.
    const bool mobile = comm::phone::isMobile(m_record.number);
    // If the form has no box of that name, the form still opens, just without the number filled
    // in.
    if (auto *box = form.findChild<QLineEdit *>(mobile ? QStringLiteral("T5") : QStringLiteral("T4")))
        box->setText(m_record.number);
    form.exec();
}

void frm_CallerID::editCaller()
{
    if (!m_edit->isEnabled())
        return;
    if (m_record.caller.kind == comm::Caller::Kind::Customer) {
        frm_THesab_Edit form(m_context.session, m_context.prompter, m_record.caller.id, this);
        form.exec();
    } else {
        frm_R_Edit form(m_context.session, m_context.prompter, m_record.caller.id, this);
        form.exec();
    }
}

void frm_CallerID::openLedger()
{
    if (!m_ledger->isEnabled())
        return;
    const QString form = m_record.caller.kind == comm::Caller::Kind::Customer ? QStringLiteral("frm_Moein")
                                                                               : QStringLiteral("frm_Moein_Driver");
    // The ledger screen gets the caller's ID as its record, and this pop-up as its parent.
    ScreenContext ledger{m_context.session, m_context.prompter, m_context.settings, this, m_record.caller.id};
    // The registry reports false when it cannot open the named screen, and the user then gets the
    // not-ready notice instead.
    if (!m_screens.open(form, ledger))
        m_context.prompter.notice(frm_Main::notReadyMessage());
}

void frm_CallerID::mousePressEvent(QMouseEvent *event)
{
    // Keeps the cursor's offset from the window's top-left corner: a press at global (500, 300)
    // with the window at (400, 250) stores (100, 50).
    m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void frm_CallerID::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragFrom);
    QWidget::mouseMoveEvent(event);
}

bool frm_CallerID::eventFilter(QObject *watched, QEvent *event)
{
    // The band moves the window as the body does.
    if (watched == m_band && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        // Safe to forward, because only press and move events reach here and both are mouse
        // events; the handlers use global positions, so it does not matter that the band received
        // them.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(mouse);
        else
            mouseMoveEvent(mouse);
        // The event is consumed so the band does not handle it a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo::ui
