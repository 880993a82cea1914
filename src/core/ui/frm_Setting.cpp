#include "core/ui/frm_Setting.h"

#include "core/Authentication.h"
#include "core/Autostart.h"
#include "core/ui/NewPasswordDialog.h"
#include "util/TextFold.h"
#include "widgets/FormKeys.h"
#include "widgets/InputRules.h"
#include "widgets/MoneyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit *daysBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(3);
    box->setFixedWidth(56);
    box->setAlignment(Qt::AlignCenter);
    widgets::digitsOnly(box);
    return box;
}

QLineEdit *percentBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFixedWidth(80);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]{0,3}([.\u066B][0-9\u06F0-\u06F9\u0660-\u0669]{0,2})?")),
        box));
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        QString ascii = textfold::toAsciiDigits(text);
        ascii.replace(QChar(0x066B), QLatin1Char('.'));
        if (ascii != text) {
            const int pos = box->cursorPosition();
            box->setText(ascii);
            box->setCursorPosition(pos);
        }
    });
    return box;
}

QString percentText(double value)
{
    return QString::number(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QPushButton *browseButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("min-width: 28px; padding: 4px 6px;"));
    return b;
}

QLabel *hint(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #5b6570;"));
    return l;
}

// A check box, its box and a unit word on one line.
QHBoxLayout *checkedRow(QCheckBox *check, QWidget *box, const QString &unit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(box);
    row->addWidget(new QLabel(unit, box->parentWidget()));
    row->addStretch();
    return row;
}

// A box followed by its unit word, kept together at the start of the line.
QHBoxLayout *unitRow(QWidget *box, const QString &unit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(new QLabel(unit, box->parentWidget()));
    row->addStretch();
    return row;
}

} // namespace

frm_Setting::frm_Setting(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Setting"));
    setWindowTitle(QStringLiteral("تنظيمات اوليه"));
    m_askers.chooseFolder = [](QWidget *parent) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("انتخاب مسير ذخيره اطلاعات پشتيبان :"));
    };
    m_askers.choosePicture = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("انتخاب تصوير"), QString(),
                                            QStringLiteral("تصويرها (*.jpg *.jpeg *.bmp *.png);;"
                                                           "Jpeg (*.jpg *.jpeg);;Bitmap (*.bmp);;PNG (*.png)"));
    };
    m_askers.askNewPassword = [this](QWidget *parent) {
        return NewPasswordDialog::ask(m_session.userName, m_prompter, parent);
    };

    auto *right = new QVBoxLayout;
    right->addWidget(buildBackupGroup());
    right->addWidget(buildReminderGroup());
    right->addWidget(buildProgramGroup());
    right->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(buildRatesGroup());
    left->addWidget(buildPremiumGroup());
    left->addStretch();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(right, 3);
    columns->addLayout(left, 2);

    m_ok = new QPushButton(QStringLiteral("F2  تاييد"), this);
    m_ok->setObjectName(QStringLiteral("cmd_OK"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    for (QCheckBox *c : {m_backupWarning, m_bodyWarning, m_liabilityWarning, m_picture, m_prayer})
        connect(c, &QCheckBox::toggled, this, &frm_Setting::updateEnabled);
    connect(m_passwordCheck, &QCheckBox::clicked, this, &frm_Setting::passwordCheckClicked);
    connect(m_premiumList, &QComboBox::currentIndexChanged, this, &frm_Setting::choosePremium);
    connect(m_backupButton, &QPushButton::clicked, this, &frm_Setting::chooseBackupFolder);
    connect(m_pictureButton, &QPushButton::clicked, this, &frm_Setting::choosePicture);
    connect(m_ok, &QPushButton::clicked, this, &frm_Setting::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    load();
    widgets::setUpFormKeys(this, m_ok, cancel);
}

QWidget *frm_Setting::buildBackupGroup()
{
    auto *group = new QGroupBox(QStringLiteral("پشتيبان گيري"), this);
    m_backupWarning = checkBox(group, QStringLiteral("chkBackup"), QStringLiteral("اعلام هشدار تهيه نسخه پشتيبان بعد از"));
    m_backupDays = daysBox(group, QStringLiteral("Backup_Day"));
    m_backupPath = new QLineEdit(group);
    m_backupPath->setObjectName(QStringLiteral("Backup_Path"));
    m_backupPath->setLayoutDirection(Qt::LeftToRight);
    m_backupPath->setPlaceholderText(QStringLiteral("پوشه پشتيبان اطلاعات برنامه"));
    m_backupButton = browseButton(group, QStringLiteral("cmd_Backup"), QStringLiteral("انتخاب مسير ذخيره اطلاعات پشتيبان"));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_backupPath, 1);
    pathRow->addWidget(m_backupButton);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(checkedRow(m_backupWarning, m_backupDays, QStringLiteral("روز")));
    layout->addWidget(new QLabel(QStringLiteral("مسير پيش فرض ذخيره و بازيابي اطلاعات پشتيبان"), group));
    layout->addLayout(pathRow);
    return group;
}

QWidget *frm_Setting::buildReminderGroup()
{
    auto *group = new QGroupBox(QStringLiteral("يادآوري بيمه وسايل نقليه"), this);
    m_bodyWarning = checkBox(group, QStringLiteral("chkBadane"), QStringLiteral("اعلام هشدار اتمام بيمه بدنه قبل از"));
    m_bodyDays = daysBox(group, QStringLiteral("Bime_Badane_Day"));
    m_liabilityWarning =
        checkBox(group, QStringLiteral("chkSales"), QStringLiteral("اعلام هشدار اتمام بيمه شخص ثالث قبل از"));
    m_liabilityDays = daysBox(group, QStringLiteral("Bime_Sales_Day"));
    // The two check boxes share one width so that their day boxes stand in one column.
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_bodyWarning, 0, 0);
    grid->addWidget(m_bodyDays, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("روز"), group), 0, 2);
    grid->addWidget(m_liabilityWarning, 1, 0);
    grid->addWidget(m_liabilityDays, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("روز"), group), 1, 2);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget *frm_Setting::buildProgramGroup()
{
    auto *group = new QGroupBox(QStringLiteral("نرم افزار"), this);
    m_picture = checkBox(group, QStringLiteral("chkPic"), QStringLiteral("تغيير تصوير زمينه نرم افزار"));
    m_picturePath = new QLineEdit(group);
    m_picturePath->setObjectName(QStringLiteral("T4"));
    m_picturePath->setLayoutDirection(Qt::LeftToRight);
    m_pictureButton = browseButton(group, QStringLiteral("cmd_Pic"), QStringLiteral("انتخاب تصوير"));
    m_keyboard = checkBox(group, QStringLiteral("chkLang"),
                          QStringLiteral("تبديل صفحه کليد از لاتين به فارسي هنگام اجراي برنامه"));
    m_autoStart = checkBox(group, QStringLiteral("chk_Start"), QStringLiteral("اجراي برنامه به هنگام شروع ويندوز"));
    m_autoStart->setToolTip(QStringLiteral("برنامه هنگام ورود شما به محيط کار رايانه اجرا مي شود."));
    m_passwordCheck = checkBox(group, QStringLiteral("chkPassword"), QStringLiteral("درخواست کلمه عبور هنگام ورود به برنامه"));
    m_prayer = checkBox(group, QStringLiteral("chkOgat"), QStringLiteral("نمايش اوقات شرعي به افق"));
    m_city = new QComboBox(group);
    m_city->setObjectName(QStringLiteral("CboCity"));
    m_city->setMinimumWidth(140);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("آدرس تصوير زمينه"), group));
    pathRow->addWidget(m_picturePath, 1);
    pathRow->addWidget(m_pictureButton);
    auto *prayerRow = new QHBoxLayout;
    prayerRow->addWidget(m_prayer);
    prayerRow->addWidget(m_city);
    prayerRow->addStretch();
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(m_picture);
    layout->addLayout(pathRow);
    layout->addWidget(m_keyboard);
    layout->addWidget(m_autoStart);
    layout->addWidget(m_passwordCheck);
    layout->addLayout(prayerRow);
    return group;
}

QWidget *frm_Setting::buildRatesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("نرخ هاي بارنامه"), this);
    m_garage = percentBox(group, QStringLiteral("D_Karag"));
    m_terminal = percentBox(group, QStringLiteral("D_Payane"));
    m_asset = new widgets::MoneyEdit(m_prompter, group);
    m_asset->setObjectName(QStringLiteral("M_Darai"));
    m_asset->setFixedWidth(150);
    auto *grid = new QGridLayout(group);
    const struct {
        const char16_t *label;
        QWidget *box;
        const char16_t *unit;
    } rows[] = {
        {u"درصد گاراژ", m_garage, u"(%)"},
        {u"درصد پايانه", m_terminal, u"(%)"},
        {u"مبلغ دارايي", m_asset, u"ريال"},
    };
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf16(rows[r].label), group), r, 0);
        grid->addLayout(unitRow(rows[r].box, QString::fromUtf16(rows[r].unit)), r, 1);
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget *frm_Setting::buildPremiumGroup()
{
    auto *group = new QGroupBox(QStringLiteral("بيمه محموله"), this);
    auto *title = new QLabel(QStringLiteral("حق بيمه هاي متصديان حمل و نقل داخلي به تفکيک ارزش ريالي محموله"), group);
    title->setWordWrap(true);
    m_premiumList = new QComboBox(group);
    m_premiumList->setObjectName(QStringLiteral("CboBime"));
    m_premiumList->addItems(core::OfficeSettings::premiumCaptions());
    m_premiumList->setMaxVisibleItems(core::OfficeSettings::PremiumCount);
    m_premium = new widgets::MoneyEdit(m_prompter, group);
    m_premium->setObjectName(QStringLiteral("M_Bime"));
    m_premium->setFixedWidth(150);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("ارزش محموله"), group), 0, 0);
    grid->addWidget(m_premiumList, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("مبلغ بيمه"), group), 1, 0);
    grid->addLayout(unitRow(m_premium, QStringLiteral("ريال")), 1, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addWidget(hint(group, QStringLiteral("براي هر سقف ارزش کالا، مبلغ بيمه آن را بنويسيد.")));
    return group;
}

void frm_Setting::load()
{
    auto cities = core::OfficeSettings::prayerCities(m_session.db());
    if (cities)
        m_city->addItems(cities.value());
    auto loaded = core::OfficeSettings::load(m_session.db());
    if (!loaded) {
        m_prompter.error(loaded.message());
        m_ok->setEnabled(false);
        updateEnabled();
        return;
    }
    m_settings = loaded.value();
    const core::OfficeSettings &s = m_settings;
    m_backupWarning->setChecked(s.backupWarning);
    m_backupDays->setText(QString::number(s.backupDays));
    m_backupPath->setText(s.backupPath);
    m_bodyWarning->setChecked(s.bodyInsuranceWarning);
    m_bodyDays->setText(QString::number(s.bodyInsuranceDays));
    m_liabilityWarning->setChecked(s.liabilityInsuranceWarning);
    m_liabilityDays->setText(QString::number(s.liabilityInsuranceDays));
    m_picture->setChecked(s.backgroundChange);
    m_picturePath->setText(s.backgroundPath);
    m_keyboard->setChecked(s.persianKeyboard);
    m_autoStart->setChecked(s.autoStart);
    m_passwordCheck->setChecked(s.passwordCheck);
    m_prayer->setChecked(s.prayerTimes);
    int city = m_city->findText(s.prayerCity);
    if (city < 0 && !s.prayerCity.isEmpty()) {
        m_city->addItem(s.prayerCity);
        city = m_city->count() - 1;
    }
    m_city->setCurrentIndex(city);
    m_garage->setText(percentText(s.garagePercent));
    m_terminal->setText(percentText(s.terminalPercent));
    m_asset->setValue(s.assetAmount);
    m_premiumIndex = -1;
    m_premiumList->setCurrentIndex(-1);
    m_premiumList->setCurrentIndex(0);
    updateEnabled();
}

void frm_Setting::updateEnabled()
{
    m_backupDays->setEnabled(m_backupWarning->isChecked());
    m_bodyDays->setEnabled(m_bodyWarning->isChecked());
    m_liabilityDays->setEnabled(m_liabilityWarning->isChecked());
    m_picturePath->setEnabled(m_picture->isChecked());
    m_pictureButton->setEnabled(m_picture->isChecked());
    m_city->setEnabled(m_prayer->isChecked());
}

void frm_Setting::choosePremium(int index)
{
    // The amount box edits the premium of the chosen ceiling: keep what was typed for the last one.
    if (m_premiumIndex >= 0 && m_premiumIndex < core::OfficeSettings::PremiumCount)
        m_settings.premiums[size_t(m_premiumIndex)] = m_premium->value();
    m_premiumIndex = index;
    if (index >= 0 && index < core::OfficeSettings::PremiumCount)
        m_premium->setValue(m_settings.premiums[size_t(index)]);
}

void frm_Setting::chooseBackupFolder()
{
    const QString folder = m_askers.chooseFolder(this);
    if (!folder.isEmpty())
        m_backupPath->setText(core::OfficeSettings::withTrailingSeparator(QDir::fromNativeSeparators(folder)));
}

void frm_Setting::choosePicture()
{
    const QString file = m_askers.choosePicture(this);
    if (!file.isEmpty())
        m_picturePath->setText(QDir::fromNativeSeparators(file));
}

void frm_Setting::passwordCheckClicked(bool checked)
{
    if (!checked && m_session.networkMode) {
        m_passwordCheck->setChecked(true);
        m_prompter.warning(core::OfficeSettings::loginAlwaysOnInNetwork());
        return;
    }
    if (!checked || m_session.networkMode || !m_newPassword.isEmpty()
        || core::Authentication(m_session.db()).hasPassword(m_session.userId))
        return;
    // Nobody may be locked out: the current user without a password chooses one first.
    const auto password = m_askers.askNewPassword(this);
    if (!password || password->isEmpty()) {
        m_passwordCheck->setChecked(false);
        return;
    }
    m_newPassword = *password;
}

QString frm_Setting::autostartDataFolder(const core::Session &session)
{
    const QString root = QDir::cleanPath(QFileInfo(session.folder().root()).absoluteFilePath());
    const QString standard = QDir::cleanPath(QFileInfo(core::DataFolder::defaultRoot()).absoluteFilePath());
    return root == standard ? QString() : root;
}

bool frm_Setting::collect()
{
    auto refuse = [this](QLineEdit *box, const QString &message) {
        m_prompter.warning(message);
        box->setFocus();
        box->selectAll();
        return false;
    };
    auto days = [](QLineEdit *box) { return textfold::toAsciiDigits(box->text()).trimmed().toInt(); };
    const QString daysMessage = QStringLiteral("تعداد روزهاي هشدار را بنويسيد (عددي بزرگتر از صفر).");
    if (m_backupWarning->isChecked() && days(m_backupDays) <= 0)
        return refuse(m_backupDays, daysMessage);
    if (m_bodyWarning->isChecked() && days(m_bodyDays) <= 0)
        return refuse(m_bodyDays, daysMessage);
    if (m_liabilityWarning->isChecked() && days(m_liabilityDays) <= 0)
        return refuse(m_liabilityDays, daysMessage);
    double percents[2] = {0, 0};
    QLineEdit *percentBoxes[2] = {m_garage, m_terminal};
    for (int i = 0; i < 2; ++i) {
        const QString text = percentBoxes[i]->text().trimmed();
        bool ok = true;
        percents[i] = text.isEmpty() ? 0.0 : text.toDouble(&ok);
        if (!ok || percents[i] < 0 || percents[i] > 100)
            return refuse(percentBoxes[i], QStringLiteral("درصد بايد عددي از 0 تا 100 باشد."));
    }

    core::OfficeSettings &s = m_settings;
    s.backupWarning = m_backupWarning->isChecked();
    s.backupDays = days(m_backupDays);
    s.backupPath = core::OfficeSettings::withTrailingSeparator(QDir::fromNativeSeparators(m_backupPath->text()));
    s.bodyInsuranceWarning = m_bodyWarning->isChecked();
    s.bodyInsuranceDays = days(m_bodyDays);
    s.liabilityInsuranceWarning = m_liabilityWarning->isChecked();
    s.liabilityInsuranceDays = days(m_liabilityDays);
    s.backgroundChange = m_picture->isChecked();
    s.backgroundPath = m_picturePath->text().trimmed();
    s.persianKeyboard = m_keyboard->isChecked();
    s.autoStart = m_autoStart->isChecked();
    s.passwordCheck = m_passwordCheck->isChecked();
    s.prayerTimes = m_prayer->isChecked();
    s.prayerCity = m_city->currentText();
    s.garagePercent = percents[0];
    s.terminalPercent = percents[1];
    s.assetAmount = m_asset->value();
    choosePremium(m_premiumList->currentIndex());   // the premium in the box now
    return true;
}

void frm_Setting::confirm()
{
    if (!collect())
        return;
    if (Status s = core::saveGeneralSettings(m_session.db(), m_settings, m_session.userId, m_newPassword); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_newPassword.clear();
    m_backupPath->setText(m_settings.backupPath);

    if (Status s = core::autostart::apply(m_settings.autoStart, QCoreApplication::applicationFilePath(),
                                          autostartDataFolder(m_session));
        !s)
        m_prompter.error(s.message());

    QString background;
    if (m_settings.backgroundChange && !m_settings.backgroundPath.isEmpty()) {
        QImageReader reader(m_settings.backgroundPath);
        if (reader.canRead())
            background = m_settings.backgroundPath;
        else
            m_prompter.error(pictureFailedMessage());
    }
    Q_EMIT backgroundChanged(background);
    accept();
}

} // namespace tavo::ui
