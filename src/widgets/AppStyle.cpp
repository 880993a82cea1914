#include "widgets/AppStyle.h"

#include <QApplication>
#include <QFontDatabase>

namespace tavo::widgets {

namespace {
QString loadFamily(const QStringList &files, const QString &fallback)
{
    QString family;
    for (const QString &f : files) {
        const int id = QFontDatabase::addApplicationFont(f);
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                family = families.first();
        }
    }
    return family.isEmpty() ? fallback : family;
}
} // namespace

QString uiFontFamily()
{
    static const QString family = loadFamily(
        {QStringLiteral(":/fonts/Vazirmatn-Regular.ttf"), QStringLiteral(":/fonts/Vazirmatn-Bold.ttf")},
        QStringLiteral("Sans Serif"));
    return family;
}

QString reportFontFamily()
{
    static const QString family = loadFamily(
        {QStringLiteral(":/fonts/NotoSansArabic-Regular.ttf"), QStringLiteral(":/fonts/NotoSansArabic-Bold.ttf")},
        QStringLiteral("Sans Serif"));
    return family;
}

void applyAppStyle(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    QFont font(uiFontFamily());
    font.setPointSizeF(10.0);
    app.setFont(font);
    reportFontFamily();
    app.setStyleSheet(QStringLiteral(
        "QPushButton { padding: 5px 16px; min-width: 72px; }"
        "QLineEdit { padding: 3px 4px; }"
        "QTableView { gridline-color: #c8ced6; selection-background-color: #2f6fb3; }"
        "QHeaderView::section { background: #e9eef4; padding: 4px; border: 0; border-left: 1px solid #c8ced6; }"));
}

} // namespace tavo::widgets
