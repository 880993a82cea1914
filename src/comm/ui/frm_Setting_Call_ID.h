#pragma once
// The caller-identification settings: the seat's port (a serial device the system lists), the city
// dialling prefix, each line's caption and colour, the ring, and the device check.
#include "comm/CallerId.h"
#include "core/ui/ScreenRegistry.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::ui {

class frm_Setting_Call_ID : public QDialog {
    Q_OBJECT
public:
    explicit frm_Setting_Call_ID(ScreenContext &context);

    static QString notFoundText() { return QStringLiteral(".دستگاه يافت نشد"); }
    static QString connectedText() { return QStringLiteral(".دستگاه متصل است"); }

    // How a swatch asks for a colour (a colour dialog; tests replace it). An invalid colour keeps it.
    std::function<QColor(const QColor &current, QWidget *parent)> chooseColour;
    // The device paths the system lists (tests replace it).
    static QStringList systemPorts();

private:
    void buildUi();
    void load();
    void store();
    void check();
    void paintSwatch(int line);

    ScreenContext m_context;
    comm::CallerIdSettings m_settings;
    QLineEdit *m_prefix;
    QComboBox *m_port;
    std::array<QLineEdit *, comm::LineCount> m_captions{};
    std::array<QPushButton *, comm::LineCount> m_swatches{};
    QCheckBox *m_sound;
    QLabel *m_state;
};

} // namespace tavo::ui
