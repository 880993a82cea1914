#pragma once
// The general settings of the office (tbl_Setting): backup reminder and folder, insurance
// reminders, background picture, keyboard, start with the session, login check, prayer times,
// the waybill rates and the insurance premiums by cargo value.
#include "core/OfficeSettings.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavo::widgets {
class MoneyEdit;
}

namespace tavo::ui {

class frm_Setting : public QDialog {
    Q_OBJECT
public:
    // The choosers and the password question the screen asks the desktop for; tests replace them.
    struct Askers {
        std::function<QString(QWidget *)> chooseFolder;
        std::function<QString(QWidget *)> choosePicture;
        std::function<std::optional<QString>(QWidget *)> askNewPassword;
    };

    frm_Setting(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    void setAskers(Askers askers) { m_askers = std::move(askers); }
    static QString pictureFailedMessage() { return QStringLiteral(".امکان بارگذاري تصوير از مسير مورد نظر وجود ندارد"); }
    // The data folder to name in the autostart entry: empty when it is the default one.
    static QString autostartDataFolder(const core::Session &session);

Q_SIGNALS:
    // After OK: the background picture the main window should show; empty for the default picture.
    void backgroundChanged(const QString &path);

private:
    QWidget *buildBackupGroup();
    QWidget *buildReminderGroup();
    QWidget *buildProgramGroup();
    QWidget *buildRatesGroup();
    QWidget *buildPremiumGroup();
    void load();
    void updateEnabled();
    void choosePremium(int index);
    void chooseBackupFolder();
    void choosePicture();
    void passwordCheckClicked(bool checked);
    // Reads the boxes into m_settings; false (after telling the user) when a box is not valid.
    bool collect();
    void confirm();

    core::Session &m_session;
    core::Prompter &m_prompter;
    Askers m_askers;
    core::OfficeSettings m_settings;
    QString m_newPassword;
    int m_premiumIndex = -1;

    QCheckBox *m_backupWarning, *m_bodyWarning, *m_liabilityWarning, *m_picture, *m_keyboard, *m_autoStart,
        *m_passwordCheck, *m_prayer;
    QLineEdit *m_backupDays, *m_backupPath, *m_bodyDays, *m_liabilityDays, *m_picturePath, *m_garage, *m_terminal;
    QPushButton *m_backupButton, *m_pictureButton, *m_ok;
    QComboBox *m_city, *m_premiumList;
    widgets::MoneyEdit *m_asset, *m_premium;
};

} // namespace tavo::ui
