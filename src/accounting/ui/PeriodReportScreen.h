#pragma once
// What the ledger, journal and voucher-list screens share: the period options F9 to F12 with their
// boxes T1 to T5, the layout check boxes (each toggled by its function key anywhere in the
// window), and cmd_Print (F2, and Enter from the last box of an option) with cmd_Exit (Esc).
// A screen adds its own parts above and below the options and says what it prints.
#include "core/ui/ScreenRegistry.h"
#include "report/Report.h"
#include "util/Result.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class PeriodReportScreen : public QDialog {
    Q_OBJECT
public:
    widgets::PeriodOptions *period() const { return m_period; }

public Q_SLOTS:
    // cmd_Print: the request the screen makes goes to the preview; a refusal is shown instead.
    void print();

protected:
    enum class OneBox { Date, Number };   // what T1 holds
    PeriodReportScreen(ScreenContext &context, const QString &formName, const QString &caption,
                       const QStringList &optionCaptions, OneBox one);

    // The report for the options as they stand, or why there is none.
    virtual Result<report::ReportRequest> request() = 0;

    // A layout check box named `name`, toggled by `key` (F4, F5), in the row under the options.
    QCheckBox *addLayoutChoice(const QString &name, const QString &caption, Qt::Key key);
    void addAbove(QWidget *part);
    void addBelow(QWidget *part);
    // A function key that puts the focus on a box (F8 on the party list).
    void focusKey(Qt::Key key, QWidget *box);

    ScreenContext &m_context;
    QPushButton *m_print;

private:
    widgets::PeriodOptions *m_period;
    QVBoxLayout *m_layout;
    QWidget *m_choices = nullptr;   // the row of layout check boxes, made with the first one
};

} // namespace tavo::ui
