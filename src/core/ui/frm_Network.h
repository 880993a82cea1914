#pragma once
// Network mode (tbl_Network of the settings database): whether this seat works on the server
// database, and where that is (a postgresql:// address). An empty server database is set up here
// as the office's server.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class frm_Network : public QDialog {
    Q_OBJECT
public:
    frm_Network(db::Database &settings, core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    // Where the administrator's password for a new server comes from; tests replace it.
    void setPasswordAsker(std::function<std::optional<QString>()> ask) { m_askPassword = std::move(ask); }
    // Tries the address in the box and shows the outcome; true on success.
    bool testConnection();
    // cmd_Init: sets up the empty database at the address as the office's server; true when done.
    bool setUpServer();

    static QString savedMessage() { return QStringLiteral("تنظيمات شبکه در اجراي بعدي برنامه اعمال مي شود."); }
    static QString alreadySetUpText() { return QStringLiteral("اين سرور از قبل آماده است."); }
    static QString setUpText(const QString &year)
    {
        return QStringLiteral("سرور دفتر با سال مالي %1 آماده شد. مدير با رمز عبوري که گذاشت وارد مي شود.").arg(year);
    }
    static QString unusableAddressQuestion()
    {
        return QStringLiteral("تا اين آدرس پاسخ ندهد، برنامه در شروع به سرور وصل نمي شود و تلاش دوباره، تنظيمات شبکه "
                              "يا خروج را پيشنهاد مي کند. آيا با اين حال ذخيره شود؟");
    }
    // The screen's help; the example address is held left to right as one piece inside the Persian.
    static QString helpText();

private:
    void updateEnabled();
    void showOutcome(bool ok, const QString &text);
    Status runTest();
    void confirm();

    db::Database &m_settings;
    core::Session &m_session;
    core::Prompter &m_prompter;
    std::function<std::optional<QString>()> m_askPassword;
    QCheckBox *m_connect;
    QLineEdit *m_path;
    QPushButton *m_setUp, *m_test;
    QLabel *m_ok, *m_error, *m_state;
};

} // namespace tavo::ui
