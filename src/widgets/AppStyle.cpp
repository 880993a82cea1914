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
        // Buttons show plainly which one has the keyboard focus: the screens are driven by keys.
        "QPushButton { padding: 5px 16px; min-width: 72px; border: 1px solid #aab4c0; border-radius: 4px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfe, stop:1 #e6ebf1); }"
        "QPushButton:hover { border-color: #7d9cc0; background: #eef3f9; }"
        "QPushButton:pressed { background: #d8e2ed; }"
        "QPushButton:focus { border: 2px solid #2f6fb3; padding: 4px 15px; }"
        "QPushButton:disabled { color: #9aa3ad; border-color: #d3d8de; background: #f2f4f6; }"
        "QLineEdit { padding: 3px 4px; }"
        "QTableView { gridline-color: #c8ced6; selection-background-color: #2f6fb3; }"
        "QHeaderView::section { background: #e9eef4; padding: 4px; border: 0; border-left: 1px solid #c8ced6; }"));
}

} // namespace tavo::widgets
