#include "core/ui/frm_Login.h"

#include "core/Session.h"
#include "widgets/InputRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Login::frm_Login(db::Database &db, core::Prompter &prompter, QWidget *parent)
    : frm_Login([&db](const QString &name, const QString &password) { return core::Authentication(db).login(name, password); },
                [&db](const QString &name) { return core::Authentication(db).findExact(name); }, prompter, parent)
{
}

frm_Login::frm_Login(Check check, Find find, core::Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_check(std::move(check)), m_find(std::move(find)),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(core::Session::programTitle());
    setFixedSize(420, 300);
    setStyleSheet(QStringLiteral(
        "#frm_Login { background: #f5f7fa; border: 1px solid #1f4e79; }"
        "#header { background: #1f4e79; }"
        "#header QLabel { color: white; font-weight: bold; }"
        "#header QToolButton { color: white; border: 0; padding: 2px 8px; }"
        "#header QToolButton:hover { background: #2f6fb3; }"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 6, 6, 6);
    headerLayout->addWidget(new QLabel(QStringLiteral("ورود به ") + core::Session::programTitle(), header));
    headerLayout->addStretch();
    auto *minimise = new QToolButton(header);
    minimise->setObjectName(QStringLiteral("cmd_Min"));
    minimise->setText(QStringLiteral("–"));
    minimise->setToolTip(QStringLiteral("کوچک کردن"));
    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("cmd_Close"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("بستن"));
    headerLayout->addWidget(minimise);
    headerLayout->addWidget(close);
    outer->addWidget(header);

    auto *form = new QGridLayout;
    form->setContentsMargins(32, 24, 32, 8);
    form->setVerticalSpacing(12);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("T1"));
    widgets::refuseApostrophe(m_name);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("T2"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addWidget(new QLabel(QStringLiteral("نام کاربري :"), this), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("رمز عبور :"), this), 1, 0);
    form->addWidget(m_password, 1, 1);
    auto *forgot = new QLabel(QStringLiteral("<a href=\"#\">رمز عبور را فراموش کرده ايد؟</a>"), this);
    forgot->setObjectName(QStringLiteral("LForgot"));
    form->addWidget(forgot, 2, 1);
    outer->addLayout(form);
    outer->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(32, 0, 32, 20);
    auto *ok = new QPushButton(QStringLiteral("ورود"), this);
    ok->setObjectName(QStringLiteral("cmd_OK"));
    ok->setDefault(true);
    auto *exit = new QPushButton(QStringLiteral("خروج"), this);
    exit->setObjectName(QStringLiteral("cmd_Exit"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    outer->addLayout(buttons);

    m_name->installEventFilter(this);
    m_password->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &frm_Login::confirm);
    connect(exit, &QPushButton::clicked, this, &frm_Login::exitRequested);
    connect(close, &QToolButton::clicked, this, &frm_Login::exitRequested);
    connect(minimise, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(forgot, &QLabel::linkActivated, this, &frm_Login::forgotPassword);
    setTabOrder(m_name, m_password);
    m_name->setFocus();
}

bool frm_Login::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_name)
                m_password->setFocus();
            else
                confirm();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

void frm_Login::confirm()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto user = m_check(m_name->text(), m_password->text());
    QApplication::restoreOverrideCursor();
    if (!user) {
        m_prompter.inform(QStringLiteral("  !خطا"), user.message(), core::PromptIcon::Error);
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    Q_EMIT loggedIn(user.value());
}

void frm_Login::forgotPassword()
{
    const auto user = m_find(m_name->text());
    if (!user) {
        m_prompter.notice(QStringLiteral("\n.نام کاربري مورد نظر اشتباه مي باشد\n"
                                         ".براي بازيابي رمز عبور نام کاربري را درست وارد نماييد"));
        return;
    }
    m_prompter.inform(QStringLiteral("بازيابي رمز عبور"), m_forgottenText ? m_forgottenText(*user)
                                                                         : core::Authentication::forgottenPasswordText(user->id == 1));
}

void frm_Login::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager (Alt+F4): the same as the exit button.
    QWidget::closeEvent(event);
    Q_EMIT exitRequested();
}

void frm_Login::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void frm_Login::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

} // namespace tavo::ui
