#include "comm/ui/frm_Setting_Call_ID.h"

#include "comm/CallerIdDevice.h"
#include "comm/ui/CallerIdReader.h"
#include "comm/ui/CallerIdService.h"
#include "util/VisualText.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {
constexpr QSize SwatchSize(36, 22);
} // namespace

frm_Setting_Call_ID::frm_Setting_Call_ID(ScreenContext &context) : QDialog(context.parent), m_context(context)
{
    chooseColour = [](const QColor &current, QWidget *parent) {
        return QColorDialog::getColor(current, parent);
    };
    buildUi();
    load();
}

QStringList frm_Setting_Call_ID::systemPorts()
{
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    return ports;
}

void frm_Setting_Call_ID::buildUi()
{
    setObjectName(QStringLiteral("frm_Setting_Call_ID"));
    setWindowTitle(QStringLiteral("تنظيمات دستگاه کالرآيدي"));
    setLayoutDirection(Qt::RightToLeft);

    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("T4"));
    m_port->setEditable(true);
    m_port->setLayoutDirection(Qt::LeftToRight);
    m_prefix = widgets::textBox(QStringLiteral("T3"), this);
    widgets::digitsOnly(m_prefix);

    auto *device = new QGridLayout;
    device->addWidget(widgets::fieldCaption(QStringLiteral(": شماره پورت"), this), 0, 0);
    device->addWidget(m_port, 0, 1);
    device->addWidget(widgets::fieldCaption(QStringLiteral(": پيش شماره شهر شما"), this), 1, 0);
    device->addWidget(m_prefix, 1, 1);

    auto *lines = new QGroupBox(this);
    auto *lineGrid = new QGridLayout(lines);
    for (int i = 0; i < comm::LineCount; ++i) {
        m_captions[i] = widgets::textBox(QStringLiteral("T%1").arg(5 + i), this);
        m_swatches[i] = new QPushButton(this);
        m_swatches[i]->setObjectName(QStringLiteral("C%1").arg(i + 1));
        m_swatches[i]->setFixedSize(SwatchSize);
        m_swatches[i]->setFocusPolicy(Qt::NoFocus);
        lineGrid->addWidget(widgets::fieldCaption(QStringLiteral(": خط شماره %1").arg(i + 1), this), i, 0);
        lineGrid->addWidget(m_captions[i], i, 1);
        lineGrid->addWidget(m_swatches[i], i, 2);
        connect(m_swatches[i], &QPushButton::clicked, this, [this, i] {
            const QColor chosen = chooseColour(QColor::fromRgb(m_settings.colours[i] | 0xFF000000u), this);
            if (!chosen.isValid())
                return;
            m_settings.colours[i] = quint32(chosen.rgb()) & 0xFFFFFFu;
            paintSwatch(i);
        });
    }

    m_sound = new QCheckBox(QStringLiteral("پخش صدا هنگام دريافت تماس جديد"), this);
    m_sound->setObjectName(QStringLiteral("Sound_Play"));
    auto *checkButton = new QPushButton(QStringLiteral("بررسي وضعيت دستگاه"), this);
    checkButton->setObjectName(QStringLiteral("cmd_Check"));
    m_state = new QLabel(visualtext::shown(notFoundText()), this);
    m_state->setObjectName(QStringLiteral("lbl_State"));
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(checkButton);
    checkRow->addWidget(m_state, 1);

    auto *body = new QVBoxLayout;
    body->addLayout(device);
    body->addWidget(lines);
    body->addWidget(m_sound);
    body->addLayout(checkRow);
    const widgets::ConfirmRow buttons = widgets::confirmRow(this, QStringLiteral("تاييد"), QStringLiteral("انصراف"), 90);
    buttons.confirm->setObjectName(QStringLiteral("cmd_OK"));
    buttons.cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    widgets::frameForm(this, body, buttons.row, QMargins(12, 12, 12, 12), 8);

    connect(checkButton, &QPushButton::clicked, this, &frm_Setting_Call_ID::check);
    connect(buttons.confirm, &QPushButton::clicked, this, &frm_Setting_Call_ID::store);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Setting_Call_ID::load()
{
    auto settings = comm::readCallerIdSettings(m_context.session.db());
    if (!settings)
        m_context.prompter.error(settings.message());
    else
        m_settings = settings.value();
    const comm::CallerIdSource source = comm::readCallerIdSource(CallerIdService::seatFolder(m_context.session));
    QStringList ports = systemPorts();
    if (!source.serialPort.isEmpty() && !ports.contains(source.serialPort))
        ports.prepend(source.serialPort);
    m_port->addItems(ports);
    m_port->setCurrentText(source.serialPort);
    m_prefix->setText(m_settings.cityPrefix);
    for (int i = 0; i < comm::LineCount; ++i) {
        m_captions[i]->setText(m_settings.captions[i]);
        paintSwatch(i);
    }
    m_sound->setChecked(m_settings.playSound);
}

void frm_Setting_Call_ID::paintSwatch(int line)
{
    // A swatch, not a command button: none of the buttons' padding and least width, which would
    // widen it over the caption box beside it.
    m_swatches[line]->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #555; padding: 0; min-width: 0; }")
                                        .arg(QColor::fromRgb(m_settings.colours[line] | 0xFF000000u).name()));
    m_swatches[line]->setFixedSize(SwatchSize);
}

void frm_Setting_Call_ID::store()
{
    comm::CallerIdSettings s = m_settings;
    s.cityPrefix = m_prefix->text();
    for (int i = 0; i < comm::LineCount; ++i)
        s.captions[i] = m_captions[i]->text();
    s.playSound = m_sound->isChecked();
    comm::CallerIdSource source = comm::readCallerIdSource(CallerIdService::seatFolder(m_context.session));
    source.serialPort = m_port->currentText().trimmed();
    if (Status st = comm::writeCallerIdSource(CallerIdService::seatFolder(m_context.session), source); !st) {
        m_context.prompter.error(st.message());
        return;
    }
    if (Status st = comm::writeCallerIdSettings(m_context.session.db(), s); !st) {
        m_context.prompter.error(st.message());
        return;
    }
    accept();
}

void frm_Setting_Call_ID::check()
{
    const QString path = m_port->currentText().trimmed();
    // The main window's port is let go for the check, and taken again on the checked port.
    CallerIdService *service = CallerIdService::of(m_context.parent);
    if (service)
        service->reader()->close();
    if (!comm::isDevicePath(path) || !CallerIdReader::canOpen(path)) {
        m_state->setText(visualtext::shown(notFoundText()));
        m_state->setStyleSheet(QString());
        // Calls are not left unread because of a failed check: the seat's own port is taken again.
        if (service)
            service->openConfiguredPort();
        return;
    }
    m_state->setText(visualtext::shown(connectedText()));
    m_state->setStyleSheet(QStringLiteral("color: rgb(0, 192, 0);"));
    if (service)
        service->reader()->open(path);
}

} // namespace tavo::ui
