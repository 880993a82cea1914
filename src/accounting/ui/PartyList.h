#pragma once
// The party box of the report screens: a group with the list of parties by name (its objectName as
// the screen names it), the chosen code in TID, and Space on the list opening the party's search
// picker, whose choice the list takes. A list that cannot be read stays empty.
#include "core/Session.h"
#include "records/PickerLists.h"

#include <QGroupBox>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace tavo::ui {

class PartyList : public QGroupBox {
    Q_OBJECT
public:
    using Loader = std::function<Result<records::PickerRows<records::LookupRow>>(db::Database &)>;
    using Picker = std::function<std::optional<records::PickedRow>(QWidget *, core::Session &)>;

    PartyList(const QString &title, const QString &listName, const QString &caption, core::Session &session,
              const Loader &load, Picker pick, QWidget *parent);

    QComboBox *list() const { return m_list; }
    bool isEmpty() const;
    // The chosen party's code (0 without one) and name.
    qint64 chosenId() const;
    QString chosenName() const;
    // Chooses the party with this code, when it is in the list.
    void choose(qint64 id);

    // The drivers and the accounts, with their pickers.
    static Loader drivers();
    static Picker driverPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::Session &m_session;
    Picker m_pick;
    QComboBox *m_list;
    QLineEdit *m_code;   // TID
};

} // namespace tavo::ui
