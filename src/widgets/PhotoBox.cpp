#include "widgets/PhotoBox.h"

#include <QPixmap>

namespace tavo::widgets {

PhotoBox::PhotoBox(QWidget *parent, QSize size) : QLabel(parent)
{
    setFixedSize(size);
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setPath({});
}

void PhotoBox::setPath(const QString &path)
{
    m_path = path.trimmed();
    QPixmap picture;
    m_showsDefault = m_path.isEmpty() || !picture.load(m_path);
    if (m_showsDefault)
        picture.load(defaultPicture());
    const QSize room = contentsRect().size();
    setPixmap(picture.isNull() ? QPixmap() : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace tavo::widgets
