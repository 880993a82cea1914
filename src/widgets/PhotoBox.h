#pragma once
// A framed picture of a person: shows the picture file it is given, scaled to fit, or the built-in
// default picture when there is none or the file cannot be read.
#include <QLabel>

namespace tavo::widgets {

class PhotoBox : public QLabel {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget *parent = nullptr, QSize size = QSize(150, 180));

    static QString defaultPicture() { return QStringLiteral(":/Image/male.jpg"); }

    // Shows the file (empty: the default picture). The path is kept even when the file cannot be
    // read, so that saving does not lose what is stored.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // True while the default picture is shown.
    bool showsDefault() const { return m_showsDefault; }

private:
    QString m_path;
    bool m_showsDefault = true;
};

} // namespace tavo::widgets
