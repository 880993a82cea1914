#include "report/ReportFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavo::report {

QString reportFontFamily()
{
    static const QString family = [] {
        QString name;
        for (const char *file : {":/fonts/NotoSansArabic-Regular.ttf", ":/fonts/NotoSansArabic-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id >= 0 && name.isEmpty()) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty())
                    name = families.first();
            }
        }
        return name.isEmpty() ? QStringLiteral("Noto Sans Arabic") : name;
    }();
    return family;
}

QFont reportFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({reportFontFamily(), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace tavo::report
