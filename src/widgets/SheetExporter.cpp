/*
 * Turns a grid model, or any given sheet, into an .xlsx file. sheetOfGrid copies the header
 * captions and cells, and exportSheet gets a path from the replaceable chooser or the save dialog
 * before handing it to exportSheetTo. exportSheetTo runs report::writeXlsx under a window-modal
 * progress dialog and reports the outcome through the Prompter. sheetExportButton makes the Ctrl+E
 * button that screens connect to these calls. The chooser is one program-wide function object, so
 * a replacement set with setSheetPathChooser stays in force until it is set again.
 */
#include "widgets/SheetExporter.h"

#include "core/Prompter.h"
#include "util/Money.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/ScreenKeys.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tavo::widgets {

namespace {

// A function-local static, built on first use and shared by every exportSheet call; while it is
// empty the real save dialog is used.
SheetPathChooser &chooser()
{
    static SheetPathChooser c;
    return c;
}

QString askPath(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("ذخيره به صورت Excel"), suggested,
                                        QStringLiteral("Excel (*.xlsx)"));
}

// Characters that file names on common platforms refuse become dashes, so a title such as "A/B: C"
// suggests "A-B- C.xlsx". The file goes in the user's documents folder, or in the home folder when
// that is missing.
QString suggestedPath(const QString &title)
{
    QString name = title.isEmpty() ? QStringLiteral("report") : title;
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath(); // not the program's working folder
    return QDir(folder).filePath(name + QStringLiteral(".xlsx"));
}

} // namespace

// Only top-level rows are read, because the index is taken with the default parent. The header
// captions become the column names in model order.
report::Sheet sheetOfGrid(const QAbstractItemModel &model, const QString &title)
{
    report::Sheet sheet;
    sheet.title = title;
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c)
        sheet.columns.append(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    const int rows = model.rowCount();
    sheet.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model.index(r, c);
            // The model's raw value (a Money amount, say) is preferred; an invalid variant means
            // the model does not answer the role, so the shown text is written instead.
            QVariant v = model.data(index, SheetValueRole);
            values.append(v.isValid() ? v : model.data(index, Qt::DisplayRole));
        }
        sheet.rows.append(std::move(values));
    }
    return sheet;
}

void setSheetPathChooser(SheetPathChooser c)
{
    chooser() = std::move(c);
}

bool exportSheet(QWidget *parent, core::Prompter &prompter, const report::Sheet &sheet)
{
    const QString suggested = suggestedPath(sheet.title);
    // An empty answer from either source is the user cancelling, and nothing is written.
    QString path = chooser() ? chooser()(parent, suggested) : askPath(parent, suggested);
    if (path.isEmpty())
        return false;
    // The extension check ignores case, so "out.XLSX" is kept as it is, while "out" becomes
    // "out.xlsx".
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return exportSheetTo(parent, prompter, sheet, path);
}

bool exportSheetTo(QWidget *parent, core::Prompter &prompter, const report::Sheet &sheet, const QString &path)
{
    // The bar shows itself only when the export looks like taking more than a moment; the window
    // keeps answering meanwhile, and its cancel button stops the export with nothing left behind.
    QProgressDialog progress(QStringLiteral("در حال ذخيره فايل ..."), QStringLiteral("انصراف"), 0,
                             int(std::max<qsizetype>(1, sheet.rows.size())), parent);
    progress.setObjectName(QStringLiteral("frm_Progress"));
    progress.setWindowTitle(QStringLiteral("ذخيره به صورت Excel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(700);
    // Without these, reaching the maximum would hide and reset the dialog, and wasCanceled() would
    // no longer reflect the user's press. The range's maximum is at least 1, so an empty sheet
    // still gets a determinate bar.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const Status written = report::writeXlsx(sheet, path, [&progress](qsizetype done, qsizetype) {
        progress.setValue(int(done)); // also lets the window's events through
        return !progress.wasCanceled();
    });
    progress.close();
    // A cancelled write is told apart from a failure, so cancelling shows no error.
    if (report::exportCancelled(written))
        return false;
    if (!written) {
        prompter.error(written.message());
        return false;
    }
    prompter.notice(QStringLiteral("فايل  '%1'  ذخيره شد.").arg(visualtext::wholeLeftToRight(QFileInfo(path).fileName())));
    return true;
}

QPushButton *sheetExportButton(QWidget *screen, std::function<void()> action)
{
    QPushButton *button = commandButton(QStringLiteral("cmd_Excel"), QStringLiteral("Excel (Ctrl+E)"), screen);
    // The screen is the connection's context, so the action is dropped together with the screen.
    QObject::connect(button, &QPushButton::clicked, screen, std::move(action));
    pressOnKey(screen, QKeySequence(Qt::CTRL | Qt::Key_E), button);
    return button;
}

} // namespace tavo::widgets
