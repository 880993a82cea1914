#pragma once
// Network mode (tbl_Network of the settings database): whether this seat works on the server
// database, and where that is (a postgresql:// address; a shared SQLite file is still offered).
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class frm_Network : public QDialog {
    Q_OBJECT
public:
    frm_Network(db::Database &settings, core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    // The file chooser of cmd_Path; tests replace it.
    void setPathChooser(std::function<QString(QWidget *)> chooser) { m_choosePath = std::move(chooser); }
    // Tries the address in the box and shows the outcome; true on success.
    bool testConnection();

    static QString savedMessage() { return QStringLiteral("تنظيمات شبکه در اجراي بعدي برنامه اعمال مي شود."); }
    static QString unusableAddressQuestion()
    {
        return QStringLiteral("تا اين آدرس پاسخ ندهد، برنامه در شروع به سرور وصل نمي شود و بازگشت به کار محلي را "
                              "پيشنهاد مي کند. آيا با اين حال ذخيره شود؟");
    }

private:
    void updateEnabled();
    void choosePath();
    void showOutcome(bool ok, const QString &text);
    Status runTest();
    void confirm();

    db::Database &m_settings;
    core::Session &m_session;
    core::Prompter &m_prompter;
    std::function<QString(QWidget *)> m_choosePath;
    QCheckBox *m_connect;
    QLineEdit *m_path;
    QPushButton *m_pathButton, *m_test;
    QLabel *m_ok, *m_error, *m_state;
};

} // namespace tavo::ui
