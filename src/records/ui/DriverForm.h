#pragma once
// The new-driver and edit-driver screens (frm_R_Add, frm_R_Edit): personal details, the vehicle
// with its type (by code in T8 or through the vehicle picker), plate, licence, insurance dates, the
// driver's percentage, the photograph and the "kept by hand" mark.
//
// Keys: Enter moves T2, T3 ... T7, cmd_Car, then T8 to T10 ... T17, cmd_Save; Enter on a button
// presses it; F2 saves; Esc cancels.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/Drivers.h"
#include "widgets/RecordForm.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavo::widgets {
class JalaliDateEdit;
class PhotoBox;
} // namespace tavo::widgets

namespace tavo::ui {

class DriverForm : public widgets::RecordForm {
    Q_OBJECT
public:
    // How cmd_Pic asks for a picture file and cmd_Car for a vehicle type; tests replace them.
    using PictureChooser = std::function<QString(QWidget *parent)>;
    using VehicleChooser = std::function<std::optional<records::VehicleType>(QWidget *parent)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }
    void setVehicleChooser(VehicleChooser chooser) { m_chooseVehicle = std::move(chooser); }

    // What the boxes hold now.
    records::DriverFields fields() const;

protected:
    DriverForm(const QString &formName, const QString &title, core::Session &session, core::Prompter &prompter,
               QWidget *parent);

    // Stores the fields; true when the screen may close.
    virtual bool store(const records::DriverFields &fields) = 0;
    // The driver whose name is not a namesake of itself (0 for a new driver).
    virtual qint64 ownCode() const { return 0; }

    void fill(qint64 code, const records::DriverFields &fields);
    void setCode(qint64 code);

    bool eventFilter(QObject *watched, QEvent *event) override;

    core::Session &m_session;
    records::Drivers m_drivers;

private:
    void buildUi(const QString &title);
    void setUpKeys();
    void save();
    bool confirmNamesake(const QString &name);
    void chooseVehicle();
    // Looks up the code in T8; true when it names a vehicle type.
    bool lookUpVehicle();
    void updateSave();

    QLineEdit *m_code;          // T1
    QLineEdit *m_name;          // T2
    widgets::JalaliDateEdit *m_birthDate;    // T3
    QLineEdit *m_certificate;   // T4
    QLineEdit *m_nationalCode;  // T5
    QLineEdit *m_mobile;        // T6
    QLineEdit *m_address;       // T7
    QPushButton *m_car;         // cmd_Car
    QLineEdit *m_carId;         // T8
    QLineEdit *m_carName;       // T9
    QLineEdit *m_plate;         // T10
    QLineEdit *m_iran;          // T11
    QLineEdit *m_smartCard;     // T12
    QLineEdit *m_licence;       // T13
    QLineEdit *m_licencePlace;  // T14
    widgets::JalaliDateEdit *m_hullExpiry;       // T15
    widgets::JalaliDateEdit *m_liabilityExpiry;  // T16
    QLineEdit *m_percent;       // T17
    QCheckBox *m_manual;        // chk_Dasti
    widgets::PhotoBox *m_photo; // Male
    QPushButton *m_save;
    QPushButton *m_cancel;
    PictureChooser m_choosePicture;
    VehicleChooser m_chooseVehicle;
};

class frm_R_Add : public DriverForm {
    Q_OBJECT
public:
    frm_R_Add(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

protected:
    bool store(const records::DriverFields &fields) override;

private:
    qint64 m_shownCode = 1;   // the code shown when the form opened
};

class frm_R_Edit : public DriverForm {
    Q_OBJECT
public:
    frm_R_Edit(core::Session &session, core::Prompter &prompter, qint64 code, QWidget *parent = nullptr);

protected:
    bool store(const records::DriverFields &fields) override;
    qint64 ownCode() const override { return m_driverCode; }

private:
    qint64 m_driverCode;
    records::Driver m_driver;   // as loaded: the save is compared with it
};

} // namespace tavo::ui
