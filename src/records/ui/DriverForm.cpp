#include "records/ui/DriverForm.h"

#include "accounting/PartyBook.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/PhotoBox.h"
#include "widgets/Pickers.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

// Numbers read left to right inside the right-to-left form.
QLineEdit *numberBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = widgets::textBox(name, parent);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignRight);
    return box;
}

widgets::JalaliDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new widgets::JalaliDateEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(150);
    return box;
}

// A box at its own width, the rest of the row left empty.
QHBoxLayout *alone(QWidget *box)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch();
    return row;
}

QString pictureFromDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("انتخاب تصوير راننده"), QString(),
                                        QStringLiteral("Tavo Graphic Formats (*.jpg *.jpeg *.bmp);;"
                                                       "Jpeg Format (*.jpg *.jpeg);;Bitmap Format (*.bmp)"));
}

} // namespace

DriverForm::DriverForm(const QString &formName, const QString &title, core::Session &session,
                       core::Prompter &prompter, QWidget *parent)
    : RecordForm(prompter, parent), m_session(session), m_drivers(session.db(), session.userId),
      m_choosePicture(pictureFromDialog)
{
    setObjectName(formName);
    m_chooseVehicle = [this](QWidget *owner) -> std::optional<records::VehicleType> {
        auto picked = widgets::frm_Select_Car::pick(owner, m_session);
        if (!picked)
            return std::nullopt;
        return records::VehicleType{picked->id, picked->name};
    };
    buildUi(title);
    setUpKeys();
    updateSave();
}

void DriverForm::buildUi(const QString &title)
{
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);

    m_code = numberBox(QStringLiteral("T1"), this);
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setMaximumWidth(90);
    m_name = widgets::textBox(QStringLiteral("T2"), this);
    m_birthDate = dateBox(QStringLiteral("T3"), this);
    m_certificate = numberBox(QStringLiteral("T4"), this);
    m_nationalCode = numberBox(QStringLiteral("T5"), this);
    m_mobile = numberBox(QStringLiteral("T6"), this);
    m_address = widgets::textBox(QStringLiteral("T7"), this);

    m_car = widgets::commandButton(QStringLiteral("cmd_Car"), QStringLiteral("انتخاب..."), this);
    m_car->setToolTip(QStringLiteral("انتخاب وسيله نقليه از فهرست"));
    m_car->setStyleSheet(QStringLiteral("QPushButton { min-width: 40px; padding: 5px 8px; }"));
    m_carId = numberBox(QStringLiteral("T8"), this);
    widgets::digitsOnly(m_carId);
    m_carId->setMaximumWidth(50);
    m_carName = widgets::textBox(QStringLiteral("T9"), this);
    m_carName->setReadOnly(true);
    m_carName->setFocusPolicy(Qt::NoFocus);
    m_plate = widgets::textBox(QStringLiteral("T10"), this);
    // The plate is kept in right-to-left order (see records::arrangePlate), which a right-to-left
    // box shows in the order it is written on the plate.
    m_plate->setLayoutDirection(Qt::RightToLeft);
    m_iran = numberBox(QStringLiteral("T11"), this);
    m_iran->setMaximumWidth(60);
    m_smartCard = numberBox(QStringLiteral("T12"), this);
    m_licence = numberBox(QStringLiteral("T13"), this);
    m_licencePlace = widgets::textBox(QStringLiteral("T14"), this);
    m_hullExpiry = dateBox(QStringLiteral("T15"), this);
    m_liabilityExpiry = dateBox(QStringLiteral("T16"), this);
    m_percent = numberBox(QStringLiteral("T17"), this);
    widgets::digitsOnly(m_percent);
    m_percent->setMaximumWidth(60);
    m_percent->setMaxLength(3);
    m_percent->setText(QStringLiteral("0"));
    m_manual = new QCheckBox(QStringLiteral("ثبت اطلاعات راننده بصورت دستي"), this);
    m_manual->setObjectName(QStringLiteral("chk_Dasti"));

    auto *personal = new QGroupBox(QStringLiteral("مشخصات راننده"), this);
    widgets::CaptionGrid left(this, 8, 7);
    left.add(QStringLiteral(": کد راننده"), alone(m_code));
    left.add(QStringLiteral(": نام و نام خانوادگي"), m_name);
    left.add(QStringLiteral(": تاريخ تولد"), alone(m_birthDate));
    left.add(QStringLiteral(": شماره شناسنامه"), m_certificate);
    left.add(QStringLiteral(": کد ملي"), m_nationalCode);
    left.add(QStringLiteral(": شماره همراه"), m_mobile);
    left.add(QStringLiteral(": آدرس"), m_address);
    left.stretchBelow();
    personal->setLayout(left.layout());

    auto *vehicle = new QGroupBox(QStringLiteral("وسيله نقليه و گواهينامه"), this);
    widgets::CaptionGrid right(this, 8, 7);
    auto *carRow = new QHBoxLayout;
    carRow->addWidget(m_carId);
    carRow->addWidget(m_carName, 1);
    carRow->addWidget(m_car);
    right.add(QStringLiteral(": وسيله نقليه"), carRow);
    auto *plateRow = new QHBoxLayout;
    plateRow->addWidget(m_plate, 1);
    plateRow->addWidget(widgets::fieldCaption(QStringLiteral(": ايران"), this));
    plateRow->addWidget(m_iran);
    right.add(QStringLiteral(": شماره ماشين"), plateRow);
    right.add(QStringLiteral(": شماره کارت هوشمند"), m_smartCard);
    right.add(QStringLiteral(": شماره گواهينامه"), m_licence);
    right.add(QStringLiteral(": محل صدور گواهينامه"), m_licencePlace);
    right.add(QStringLiteral(": تاريخ اتمام بيمه بدنه"), alone(m_hullExpiry));
    right.add(QStringLiteral(": تاريخ اتمام بيمه ش. ثالث"), alone(m_liabilityExpiry));
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(m_percent);
    percentRow->addSpacing(8);
    auto *percentNote = new QLabel(QStringLiteral("اين درصد هنگام ثبت بارنامه اعمال مي شود"), this);
    percentNote->setStyleSheet(QStringLiteral("color: #555;"));
    percentRow->addWidget(percentNote);
    percentRow->addStretch();
    right.add(QStringLiteral(": درصد راننده"), percentRow);
    right.stretchBelow();
    vehicle->setLayout(right.layout());

    const widgets::PictureColumn picture = widgets::pictureColumn(this, QStringLiteral("Male"), Qt::Vertical);
    m_photo = picture.photo;
    auto *body = new QHBoxLayout;
    body->addWidget(personal, 1);
    body->addWidget(vehicle, 1);
    body->addLayout(picture.column);

    const widgets::ConfirmRow buttons =
        widgets::confirmRow(this, QStringLiteral("ذخيره  (F2)"), QStringLiteral("انصراف  (Esc)"), 120);
    m_save = buttons.confirm;
    m_cancel = buttons.cancel;
    buttons.row->insertWidget(0, m_manual);
    widgets::frameForm(this, body, buttons.row, {14, 14, 14, 12}, 12);

    connect(m_name, &QLineEdit::textChanged, this, &DriverForm::updateSave);
    connect(m_save, &QPushButton::clicked, this, &DriverForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_car, &QPushButton::clicked, this, &DriverForm::chooseVehicle);
    connect(picture.choose, &QPushButton::clicked, this, [this] {
        const QString path = m_choosePicture ? m_choosePicture(this) : QString();
        if (!path.isEmpty())
            m_photo->setPath(path);
    });
    resize(1000, 440);
}

// The Enter order of the form, then the boxes' own rules on leaving.
void DriverForm::setUpKeys()
{
    widgets::setUpFormKeys(this, m_save, m_cancel);
    const QList<QWidget *> order = {m_name,          m_birthDate->lineEdit(), m_certificate, m_nationalCode,
                                    m_mobile,        m_address,               m_car,         m_carId,
                                    m_plate,         m_iran,                  m_smartCard,   m_licence,
                                    m_licencePlace,  m_hullExpiry->lineEdit(), m_liabilityExpiry->lineEdit(),
                                    m_percent,       m_save};
    widgets::chainTabOrder(order);
    widgets::chainTabOrder({m_save, m_cancel, m_manual});
    for (QWidget *w : order)
        w->installEventFilter(this);
}

bool DriverForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::FocusIn && box && !box->isReadOnly()) {
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && box) {
        if (box == m_carId && !m_carId->text().trimmed().isEmpty()) {
            lookUpVehicle();
        } else if (box == m_carId) {
            m_carName->clear();
        } else if (box == m_plate && m_plate->isModified()) {
            // Only a plate the user typed is rearranged: leaving it again leaves it alone.
            m_plate->setText(records::arrangePlate(m_plate->text()));
        } else if (box == m_percent && m_percent->text().trimmed().isEmpty()) {
            m_percent->setText(QStringLiteral("0"));
        }
        if (box->inputMask().isEmpty() && box->text() != box->text().trimmed())
            box->setText(box->text().trimmed());
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (watched == m_carId) {
                if (m_carId->text().trimmed().isEmpty() || lookUpVehicle())
                    m_plate->setFocus();
                return true;
            }
            // Everything else moves on in the tab order set above (the form's keys do that).
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DriverForm::updateSave()
{
    m_save->setEnabled(!m_name->text().trimmed().isEmpty());
}

bool DriverForm::lookUpVehicle()
{
    auto type = m_drivers.vehicleType(m_carId->text());
    if (type && type.value()) {
        m_carId->setText(QString::number(type.value()->id));
        m_carName->setText(type.value()->name);
        return true;
    }
    m_carName->clear();
    m_carId->selectAll();
    return false;
}

void DriverForm::chooseVehicle()
{
    const auto type = m_chooseVehicle ? m_chooseVehicle(this) : std::nullopt;
    if (!type) {
        m_carId->setFocus();
        return;
    }
    m_carId->setText(QString::number(type->id));
    m_carName->setText(type->name);
    m_plate->setFocus();
}

records::DriverFields DriverForm::fields() const
{
    records::DriverFields f;
    f.fullName = m_name->text();
    f.birthDate = m_birthDate->date();
    f.birthCertificate = m_certificate->text();
    f.nationalCode = m_nationalCode->text();
    f.mobile = m_mobile->text();
    f.address = m_address->text();
    f.carId = m_carId->text();
    f.carName = m_carName->text();
    f.plate = m_plate->text();
    f.iran = m_iran->text();
    f.smartCard = m_smartCard->text();
    f.licence = m_licence->text();
    f.licencePlace = m_licencePlace->text();
    f.hullExpiry = m_hullExpiry->date();
    f.liabilityExpiry = m_liabilityExpiry->date();
    f.percent = m_percent->text();
    f.picture = m_photo->path();
    f.manual = m_manual->isChecked();
    return f;
}

void DriverForm::setCode(qint64 code)
{
    m_code->setText(accounting::partyCodeText(code));
}

void DriverForm::fill(qint64 code, const records::DriverFields &f)
{
    setCode(code);
    m_name->setText(f.fullName.trimmed());
    m_birthDate->setDate(f.birthDate);
    m_certificate->setText(f.birthCertificate);
    m_nationalCode->setText(f.nationalCode);
    m_mobile->setText(f.mobile);
    m_address->setText(f.address);
    m_carId->setText(f.carId);
    m_carName->setText(f.carName.trimmed());
    m_plate->setText(records::plateForBox(f.plate));
    m_iran->setText(f.iran);
    m_smartCard->setText(f.smartCard);
    m_licence->setText(f.licence);
    m_licencePlace->setText(f.licencePlace);
    m_hullExpiry->setDate(f.hullExpiry);
    m_liabilityExpiry->setDate(f.liabilityExpiry);
    m_percent->setText(f.percent);
    m_manual->setChecked(f.manual);
    m_photo->setPath(f.picture);
}

bool DriverForm::confirmNamesake(const QString &name)
{
    auto namesake = m_drivers.namesake(name, ownCode());
    if (!namesake || !namesake.value())
        return true;
    return m_prompter.ask(records::Drivers::questionTitle(), records::Drivers::namesakeQuestion(*namesake.value()));
}

void DriverForm::save()
{
    if (!m_save->isEnabled())
        return;
    const records::DriverFields f = fields();
    if (!succeeded(records::Drivers::validate(f)))
        return;
    if (!confirmNamesake(f.fullName))
        return;
    if (store(f))
        accept();
}

// ---- frm_R_Add ---------------------------------------------------------------------------------

frm_R_Add::frm_R_Add(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : DriverForm(QStringLiteral("frm_R_Add"), QStringLiteral("معرفي راننده جديد"), session, prompter, parent)
{
    auto code = m_drivers.nextCode();
    m_shownCode = code ? code.value() : 1;
    setCode(m_shownCode);
    findChild<QLineEdit *>(QStringLiteral("T2"))->setFocus();
}

bool frm_R_Add::store(const records::DriverFields &fields)
{
    return storedNew(m_drivers.add(fields), m_shownCode, QStringLiteral("راننده"));
}

// ---- frm_R_Edit --------------------------------------------------------------------------------

frm_R_Edit::frm_R_Edit(core::Session &session, core::Prompter &prompter, qint64 code, QWidget *parent)
    : DriverForm(QStringLiteral("frm_R_Edit"), QStringLiteral("اصلاح مشخصات راننده"), session, prompter, parent),
      m_driverCode(code)
{
    auto driver = m_drivers.load(code);
    if (!succeeded(driver.status()))
        return;
    m_driver = driver.value();
    fill(code, driver->fields);
    m_loaded = true;
    findChild<QLineEdit *>(QStringLiteral("T2"))->setFocus();
}

bool frm_R_Edit::store(const records::DriverFields &fields)
{
    return stored(m_drivers.edit(m_driver, fields), m_driverCode);
}

} // namespace tavo::ui
