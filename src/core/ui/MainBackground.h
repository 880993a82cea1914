#pragma once
// The work area of the main window: the background picture, scaled to cover the area, with the
// program's name and the open fiscal year over the built-in picture.
#include <QPixmap>
#include <QWidget>

namespace tavo::ui {

class MainBackground : public QWidget {
    Q_OBJECT
public:
    explicit MainBackground(QWidget *parent = nullptr);

    static QString defaultPicture() { return QStringLiteral(":/Image/Background.jpg"); }

    // Loads a picture file; false (and the picture unchanged) when it cannot be loaded. An empty
    // path loads the built-in picture.
    bool setPicture(const QString &path);
    // The file shown; empty for the built-in picture.
    QString picturePath() const { return m_path; }

    void setCaption(const QString &title, const QString &subtitle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_path;
    QString m_title;
    QString m_subtitle;
};

} // namespace tavo::ui
