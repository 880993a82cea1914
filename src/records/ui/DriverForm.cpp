#include "records/ui/DriverForm.h"

#include "util/VisualText.h"
#include "waybill/ui/Pickers.h"
#include "widgets/FormKeys.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/PhotoBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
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

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(visualtext::visualLines(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    widgets::refuseApostrophe(box);
    return box;
}

// Numbers read left to right inside the right-to-left form.
QLineEdit *numberBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = textBox(name, parent);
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

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QString pictureFromDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("انتخاب تصوير راننده"), QString(),
                                        QStringLiteral("Tavo Graphic Formats (*.jpg *.jpeg *.bmp);;"
                                                       "Jpeg Format (*.jpg *.jpeg);;Bitmap Format (*.bmp)"));
}

// A grid of caption and box rows.
QGridLayout *rowsLayout()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);
    grid->setColumnStretch(1, 1);
    return grid;
}

void addRow(QGridLayout *grid, const QString &text, QWidget *box, QWidget *parent)
{
    const int row = grid->rowCount();
    grid->addWidget(caption(text, parent), row, 0);
    grid->addWidget(box, row, 1);
}

void addRow(QGridLayout *grid, const QString &text, QLayout *boxes, QWidget *parent)
{
    const int row = grid->rowCount();
    grid->addWidget(caption(text, parent), row, 0);
    grid->addLayout(boxes, row, 1);
}

} // namespace

DriverForm::DriverForm(const QString &formName, const QString &title, core::Session &session,
                       core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_drivers(session.db(), session.userId),
      m_choosePicture(pictureFromDialog)
{
    setObjectName(formName);
    m_chooseVehicle = [this](QWidget *owner) -> std::optional<records::VehicleType> {
        auto picked = frm_Select_Car::pick(owner, m_session);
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
    m_name = textBox(QStringLiteral("T2"), this);
    m_birthDate = dateBox(QStringLiteral("T3"), this);
    m_certificate = numberBox(QStringLiteral("T4"), this);
    m_nationalCode = numberBox(QStringLiteral("T5"), this);
    m_mobile = numberBox(QStringLiteral("T6"), this);
    m_address = textBox(QStringLiteral("T7"), this);

    m_car = button(QStringLiteral("cmd_Car"), QStringLiteral("انتخاب..."), this);
    m_car->setToolTip(QStringLiteral("انتخاب وسيله نقليه از فهرست"));
    m_car->setStyleSheet(QStringLiteral("QPushButton { min-width: 40px; padding: 5px 8px; }"));
    m_carId = numberBox(QStringLiteral("T8"), this);
    widgets::digitsOnly(m_carId);
    m_carId->setMaximumWidth(50);
    m_carName = textBox(QStringLiteral("T9"), this);
    m_carName->setReadOnly(true);
    m_carName->setFocusPolicy(Qt::NoFocus);
    m_plate = textBox(QStringLiteral("T10"), this);
    m_iran = numberBox(QStringLiteral("T11"), this);
    m_iran->setMaximumWidth(60);
    m_smartCard = numberBox(QStringLiteral("T12"), this);
    m_licence = numberBox(QStringLiteral("T13"), this);
    m_licencePlace = textBox(QStringLiteral("T14"), this);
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
    QGridLayout *left = rowsLayout();
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addStretch();
    addRow(left, QStringLiteral(": کد راننده"), codeRow, this);
    addRow(left, QStringLiteral(": نام و نام خانوادگي"), m_name, this);
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(m_birthDate);
    birthRow->addStretch();
    addRow(left, QStringLiteral(": تاريخ تولد"), birthRow, this);
    addRow(left, QStringLiteral(": شماره شناسنامه"), m_certificate, this);
    addRow(left, QStringLiteral(": کد ملي"), m_nationalCode, this);
    addRow(left, QStringLiteral(": شماره همراه"), m_mobile, this);
    addRow(left, QStringLiteral(": آدرس"), m_address, this);
    left->setRowStretch(left->rowCount(), 1);
    personal->setLayout(left);

    auto *vehicle = new QGroupBox(QStringLiteral("وسيله نقليه و گواهينامه"), this);
    QGridLayout *right = rowsLayout();
    auto *carRow = new QHBoxLayout;
    carRow->addWidget(m_carId);
    carRow->addWidget(m_carName, 1);
    carRow->addWidget(m_car);
    addRow(right, QStringLiteral(": وسيله نقليه"), carRow, this);
    auto *plateRow = new QHBoxLayout;
    plateRow->addWidget(m_plate, 1);
    plateRow->addWidget(caption(QStringLiteral(": ايران"), this));
    plateRow->addWidget(m_iran);
    addRow(right, QStringLiteral(": شماره ماشين"), plateRow, this);
    addRow(right, QStringLiteral(": شماره کارت هوشمند"), m_smartCard, this);
    addRow(right, QStringLiteral(": شماره گواهينامه"), m_licence, this);
    addRow(right, QStringLiteral(": محل صدور گواهينامه"), m_licencePlace, this);
    auto *hullRow = new QHBoxLayout;
    hullRow->addWidget(m_hullExpiry);
    hullRow->addStretch();
    addRow(right, QStringLiteral(": تاريخ اتمام بيمه بدنه"), hullRow, this);
    auto *liabilityRow = new QHBoxLayout;
    liabilityRow->addWidget(m_liabilityExpiry);
    liabilityRow->addStretch();
    addRow(right, QStringLiteral(": تاريخ اتمام بيمه ش. ثالث"), liabilityRow, this);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(m_percent);
    percentRow->addSpacing(8);
    auto *percentNote = new QLabel(QStringLiteral("اين درصد هنگام ثبت بارنامه اعمال مي شود"), this);
    percentNote->setStyleSheet(QStringLiteral("color: #555;"));
    percentRow->addWidget(percentNote);
    percentRow->addStretch();
    addRow(right, QStringLiteral(": درصد راننده"), percentRow, this);
    right->setRowStretch(right->rowCount(), 1);
    vehicle->setLayout(right);

    m_photo = new widgets::PhotoBox(this);
    m_photo->setObjectName(QStringLiteral("Male"));
    auto *choosePicture = button(QStringLiteral("cmd_Pic"), QStringLiteral("انتخاب تصوير"), this);
    auto *clearPicture = button(QStringLiteral("cmd_Del"), QStringLiteral("حذف تصوير"), this);
    for (QPushButton *b : {choosePicture, clearPicture})
        b->setFocusPolicy(Qt::NoFocus);
    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(m_photo, 0, Qt::AlignHCenter);
    photoColumn->addWidget(choosePicture);
    photoColumn->addWidget(clearPicture);
    photoColumn->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(personal, 1);
    body->addWidget(vehicle, 1);
    body->addLayout(photoColumn);

    m_save = button(QStringLiteral("cmd_Save"), QStringLiteral("ذخيره  (F2)"), this);
    m_cancel = button(QStringLiteral("cmd_Cancel"), QStringLiteral("انصراف  (Esc)"), this);
    for (QPushButton *b : {m_save, m_cancel})
        b->setMinimumWidth(120);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_manual);
    bottom->addStretch();
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addLayout(body);
    layout->addLayout(bottom);

    connect(m_name, &QLineEdit::textChanged, this, &DriverForm::updateSave);
    connect(m_save, &QPushButton::clicked, this, &DriverForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_car, &QPushButton::clicked, this, &DriverForm::chooseVehicle);
    connect(choosePicture, &QPushButton::clicked, this, [this] {
        const QString path = m_choosePicture ? m_choosePicture(this) : QString();
        if (!path.isEmpty())
            m_photo->setPath(path);
    });
    connect(clearPicture, &QPushButton::clicked, this, [this] { m_photo->setPath({}); });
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
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    setTabOrder(m_save, m_cancel);
    setTabOrder(m_cancel, m_manual);
    for (QWidget *w : order)
        w->installEventFilter(this);
    m_cancel->installEventFilter(this);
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
            if (auto *b = qobject_cast<QPushButton *>(watched)) {
                if (b->isEnabled())
                    b->click();
                return true;
            }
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
    m_code->setText(QString::number(code));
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
    m_plate->setText(f.plate);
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
    if (Status s = records::Drivers::validate(f); !s) {
        m_prompter.error(s.message());
        return;
    }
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
    setCode(code ? code.value() : 1);
    findChild<QLineEdit *>(QStringLiteral("T2"))->setFocus();
}

bool frm_R_Add::store(const records::DriverFields &fields)
{
    auto code = m_drivers.add(fields);
    if (!code) {
        m_prompter.error(code.message());
        return false;
    }
    m_savedCode = code.value();
    return true;
}

// ---- frm_R_Edit --------------------------------------------------------------------------------

frm_R_Edit::frm_R_Edit(core::Session &session, core::Prompter &prompter, qint64 code, QWidget *parent)
    : DriverForm(QStringLiteral("frm_R_Edit"), QStringLiteral("اصلاح مشخصات راننده"), session, prompter, parent),
      m_driverCode(code)
{
    auto driver = m_drivers.load(code);
    if (!driver) {
        m_prompter.error(driver.message());
        return;
    }
    fill(code, driver->fields);
    m_loaded = true;
    findChild<QLineEdit *>(QStringLiteral("T2"))->setFocus();
}

bool frm_R_Edit::store(const records::DriverFields &fields)
{
    if (Status s = m_drivers.edit(m_driverCode, fields); !s) {
        m_prompter.error(s.message());
        return false;
    }
    m_savedCode = m_driverCode;
    return true;
}

} // namespace tavo::ui
