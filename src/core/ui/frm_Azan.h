#pragma once
// The notice of a prayer time or of sunrise or sunset: its text and the city in LAzan, at the
// lower corner of the main window's free area (clear of its status bar and clock), closing itself
// when TExit fires.
#include <QWidget>

class QLabel;
class QTimer;

namespace tavo::ui {

class frm_Azan : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShownForMs = 60 * 1000;
    frm_Azan(const QString &keyWord, const QString &city, QWidget *parent = nullptr);

private:
    QLabel *m_text;
    QTimer *m_exit;
};

} // namespace tavo::ui
