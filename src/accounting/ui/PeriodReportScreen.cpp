#include "accounting/ui/PeriodReportScreen.h"

#include "accounting/ui/ReportPrinting.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavo::ui {

PeriodReportScreen::PeriodReportScreen(ScreenContext &context, const QString &formName, const QString &caption,
                                       const QStringList &optionCaptions, OneBox one)
    : QDialog(context.parent), m_context(context)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_period = new widgets::PeriodOptions(QStringLiteral("محدوده گزارش"), optionCaptions,
                                          one == OneBox::Date ? widgets::PeriodOptions::OneBox::Date
                                                              : widgets::PeriodOptions::OneBox::Number,
                                          this);
    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    m_print = buttons.confirm;
    QPushButton *exit = buttons.cancel;

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 12);
    m_layout->setSpacing(12);
    m_layout->addWidget(m_period);
    m_layout->addLayout(buttons.row);

    connect(m_print, &QPushButton::clicked, this, &PeriodReportScreen::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_print, exit);
    m_period->takeEnterKeys(m_print);
    resize(600, 0);
}

QCheckBox *PeriodReportScreen::addLayoutChoice(const QString &name, const QString &caption, Qt::Key key)
{
    if (!m_choices) {
        m_choices = new QWidget(this);
        auto *row = new QHBoxLayout(m_choices);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        m_layout->insertWidget(m_layout->indexOf(m_period) + 1, m_choices);
    }
    auto *box = new QCheckBox(visualtext::shown(caption), m_choices);
    box->setObjectName(name);
    auto *row = static_cast<QHBoxLayout *>(m_choices->layout());
    row->insertWidget(row->count() - 1, box);
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, box, &QCheckBox::toggle);
    return box;
}

void PeriodReportScreen::addAbove(QWidget *part)
{
    m_layout->insertWidget(m_layout->indexOf(m_period), part);
}

void PeriodReportScreen::addBelow(QWidget *part)
{
    // Below the options and their check boxes, above the buttons.
    m_layout->insertWidget(m_layout->count() - 1, part);
}

void PeriodReportScreen::focusKey(Qt::Key key, QWidget *box)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, box, [box] { box->setFocus(Qt::ShortcutFocusReason); });
}

void PeriodReportScreen::print()
{
    if (!m_print->isEnabled())
        return;
    auto made = request();
    if (!made) {
        m_context.prompter.error(made.message());
        return;
    }
    printReport(made.value(), m_context.session, m_context.prompter, this);
}

} // namespace tavo::ui
