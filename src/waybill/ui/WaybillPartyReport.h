#pragma once
// The report screens of waybills by sender and receiver (frm_Frestande_Girande) and by origin and
// destination (frm_G_Magsad): two ticked lists, a range, and the printed list of waybills.
#include "core/ui/ScreenRegistry.h"
#include "waybill/WaybillReports.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class WaybillPartyReport : public QDialog {
    Q_OBJECT
public:
    // The filter the screen's boxes describe.
    waybill::WaybillReportFilter filter() const;

protected:
    WaybillPartyReport(ScreenContext &context, waybill::PartyPair pair, const QString &formName,
                       const QString &caption, const QStringList &listNames, const QStringList &tickCaptions);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Space on a list: the search picker chooses its row.
    void pickInto(int list);
    void fillList(QComboBox *list, const Result<QList<waybill::NamedCode>> &choices);
    void updateLists();
    void print();

    ScreenContext &m_context;
    waybill::PartyPair m_pair;
    QCheckBox *m_tick[2];
    QComboBox *m_list[2];
    widgets::PeriodOptions *m_range;   // Opt1 to Opt4, T1 to T5
    QPushButton *m_print;
};

class frm_Frestande_Girande : public WaybillPartyReport {
    Q_OBJECT
public:
    explicit frm_Frestande_Girande(ScreenContext &context);
};

class frm_G_Magsad : public WaybillPartyReport {
    Q_OBJECT
public:
    explicit frm_G_Magsad(ScreenContext &context);
};

} // namespace tavo::ui
