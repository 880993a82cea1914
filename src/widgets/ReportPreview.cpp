/*
 * Shows a ReportDocument one page at a time in a scrolling label. render() paints only the current
 * page into an image sized by the zoom, and updateControls() sets the page label and navigation
 * buttons to match. The constructor lays out pages for kFirstSlice and makes sure page 0 is ready.
 * If pages remain, a zero-interval timer calls countMorePages, each call spending kSlice, until
 * layOutMore answers true. Printing, PDF and spreadsheet saving hand the whole document to the
 * report functions, and failures are shown through the prompter. openPreview and showPreview
 * render a request into a document and decide how long the window lives.
 */
#include "widgets/ReportPreview.h"

#include "core/Prompter.h"
#include "report/ReportEngine.h"
#include "report/ReportTable.h"
#include "util/VisualText.h"
#include "widgets/SheetExporter.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::widgets {

namespace {

// The time the window spends on the pages before it first shows, and on each later slice.
constexpr std::chrono::milliseconds kFirstSlice(150);
constexpr std::chrono::milliseconds kSlice(30);

// Not auto-default, so Enter in the dialog does not press it. Focus comes by Tab only, so a click
// leaves keyboard focus where it was and PageDown or Ctrl+P keep reaching the dialog.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

ReportPreview::ReportPreview(std::unique_ptr<report::ReportDocument> doc, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_R_Preview"));
    setLayoutDirection(Qt::RightToLeft);
    // An empty report title falls back to the fixed preview caption.
    setWindowTitle(m_doc->title().isEmpty() ? QStringLiteral("پيش نمايش چاپ") : m_doc->title());
    buildUi();
    resize(900, 1000);
    // The first page shows as soon as it is known; a long report counts the rest of its pages
    // in slices between the user's events.
    m_doc->layOutMore(kFirstSlice);
    m_doc->layOutPage(0);
    render();
    updateControls();
    // The timer is made only when pages remain, so m_counting stays null for a report laid out at
    // once.
    if (!m_doc->isLaidOut()) {
        m_counting = new QTimer(this);
        connect(m_counting, &QTimer::timeout, this, &ReportPreview::countMorePages);
        // An interval of 0 fires whenever the event loop is free, so each slice of counting runs
        // between the user's events.
        m_counting->start(0);
    }
}

void ReportPreview::countMorePages()
{
    // A false answer means pages remain; the timer fires again for another slice.
    if (!m_doc->layOutMore(kSlice))
        return;
    m_counting->stop();
    render(); // the footer now says how many pages there are
    updateControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildUi()
{
    auto *bar = new QHBoxLayout;
    auto *print = button(QStringLiteral("cmd_Print"), QStringLiteral("چاپ (F2)"), this);
    auto *pdf = button(QStringLiteral("cmd_Pdf"), QStringLiteral("ذخيره PDF"), this);
    QPushButton *sheet = sheetExportButton(this, [this] { saveSheet(); });
    sheet->setText(QStringLiteral("Excel")); // the key in its tip, for the same reason
    sheet->setToolTip(QStringLiteral("Ctrl+E"));
    sheet->setFocusPolicy(Qt::TabFocus);
    m_first = button(QStringLiteral("cmd_BOF"), QStringLiteral("اولين"), this);
    m_previous = button(QStringLiteral("cmd_Pre"), QStringLiteral("قبلي"), this);
    m_next = button(QStringLiteral("cmd_Next"), QStringLiteral("بعدي"), this);
    m_last = button(QStringLiteral("cmd_EOF"), QStringLiteral("آخرين"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lbl_Page"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(110);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("Cbo_Zoom"));
    m_zoomBox->addItems({QStringLiteral("کل صفحه"), QStringLiteral("عرض صفحه"), QStringLiteral("50%"),
                         QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("125%"),
                         QStringLiteral("150%"), QStringLiteral("200%")});
    // The Zoom enumerators follow the box's item order, so the enum and the index convert both
    // ways; the default PageWidth is index 1.
    m_zoomBox->setCurrentIndex(int(m_zoom));
    m_zoomBox->setFocusPolicy(Qt::TabFocus);
    auto *exit = button(QStringLiteral("cmd_Exit"), QStringLiteral("بستن (Esc)"), this);
    // Narrow page and export buttons, so the bar (and the window) fits a screen 1024 pixels wide.
    for (QPushButton *b : {sheet, m_first, m_previous, m_next, m_last})
        b->setStyleSheet(QStringLiteral("QPushButton { min-width: 44px; padding: 5px 8px; }"
                                        " QPushButton:focus { padding: 4px 7px; }"));

    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(sheet);
    bar->addSpacing(16);
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("بزرگنمايي :"), this));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(exit);

    // Created without a parent; setWidget on the next lines hands it to the scroll area, which
    // owns it.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("Preview"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #7d8590; } QLabel#Preview { background: #7d8590; }"));
    // The viewport's resizes come through eventFilter, where the fitting zooms redraw.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(print, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    // Stepping past either end is harmless: showPage clamps the page.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // setZoom sets the box's index only when it differs, so this signal does not loop back.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(Zoom(i)); });
}

int ReportPreview::pageCount() const
{
    return m_doc->pages();
}

bool ReportPreview::pagesCounted() const
{
    return m_doc->isLaidOut();
}

void ReportPreview::showPage(int page)
{
    // The page is requested first, then clamped to the pages laid out so far. With 5 pages laid
    // out, asking for 7 gives 4, and asking for -1 gives 0.
    m_doc->layOutPage(page);
    page = std::clamp(page, 0, std::max(0, m_doc->pagesLaidOut() - 1));
    // Re-asking for the page on show neither redraws nor moves the scroll position.
    if (page == m_page)
        return;
    m_page = page;
    render();
    updateControls();
    // A new page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    if (m_zoomBox->currentIndex() != int(zoom))
        m_zoomBox->setCurrentIndex(int(zoom));
    render();
}

double ReportPreview::pixelsPerLayoutUnit() const
{
    const QSizeF paper = report::paperSize(m_doc->pageSetup());
    // A margin of 24 pixels is kept around the page inside the viewport.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    switch (m_zoom) {
    case Zoom::WholePage:
        // The smaller of the two ratios makes the whole page fit. Example: room 876×976 and paper
        // 827×1169 give min(1.059, 0.835) = 0.835.
        return std::min(room.width() / paper.width(), room.height() / paper.height());
    case Zoom::PageWidth:
        return room.width() / paper.width();
    default:
        break;
    }
    static const double percents[] = {50, 75, 100, 125, 150, 200};
    // Percent50 is the third enumerator, so Percent50…Percent200 index 0…5. The two fitting zooms
    // have already returned above.
    const double percent = percents[int(m_zoom) - int(Zoom::Percent50)];
    // 100% means real size: layout units per inch are LayoutDpi, screen pixels per inch are
    // logicalDpiX.
    return percent / 100.0 * logicalDpiX() / report::LayoutDpi;
}

// Only the page on show is drawn, at the size it is shown.
void ReportPreview::render()
{
    // A floor of 0.05 keeps the image from being empty or negative when the viewport is smaller
    // than its margin.
    const double scale = std::max(0.05, pixelsPerLayoutUnit());
    const qreal ratio = devicePixelRatioF();
    const QSizeF paper = report::paperSize(m_doc->pageSetup()) * scale;
    // The image is made in device pixels and tagged with the ratio, so the page stays sharp on
    // high-DPI screens.
    QImage image((paper * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // With no page laid out, a blank white sheet of the paper's size is shown.
    if (m_doc->pagesLaidOut() > 0) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        report::drawPage(painter, *m_doc, m_page);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
}

void ReportPreview::updateControls()
{
    const bool counted = m_doc->isLaidOut();
    // While pages are still being counted, 0 is passed as the count.
    const int count = counted ? m_doc->pages() : 0;
    m_pageLabel->setText(report::pageFooterText(m_page + 1, count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    // Until the last page is known, Next and Last stay enabled.
    const bool more = !counted || m_page + 1 < count;
    m_next->setEnabled(more);
    m_last->setEnabled(more);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The fitting zooms follow the size of the page area.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize
        && (m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth)) {
        const QSize size = m_scroll->viewport()->size();
        if (size != m_renderedFor) {
            m_renderedFor = size;
            render();
        }
    }
    // The event is never consumed here; the viewport still gets its resize.
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_F2:
        printReport();
        return;
    case Qt::Key_P:
        if (ctrl) {
            printReport();
            return;
        }
        break;
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        if (ctrl) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            showPage(pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl && m_zoom < Zoom::Percent200) {
            // From a fitting zoom, Ctrl+Plus jumps to 100%; otherwise it goes one step up, e.g.
            // 125% to 150%.
            setZoom(m_zoom <= Zoom::PageWidth ? Zoom::Percent100 : Zoom(int(m_zoom) + 1));
            return;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl && m_zoom > Zoom::Percent50) {
            // One step down, e.g. 125% to 100%.
            setZoom(m_zoom <= Zoom::PageWidth ? Zoom::Percent75 : Zoom(int(m_zoom) - 1));
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event); // Esc closes
}

void ReportPreview::printReport()
{
    // High resolution so printed text and lines use the printer's full resolution.
    QPrinter printer(QPrinter::HighResolution);
    report::preparePrinter(*m_doc, printer);
    printer.setDocName(m_doc->title());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("چاپ گزارش"));
    // The dialog's range runs from page 1 to the page count, and is never empty.
    dialog.setMinMax(1, std::max(1, pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // fromPage() is 0 when no range was entered. Then the whole report prints, with -1 passed as
    // the last page. A range of 2–4 becomes pages 1 to 3, counted from 0.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const Status printed = report::paintPages(*m_doc, printer, range ? printer.fromPage() - 1 : 0,
                                              range ? printer.toPage() - 1 : -1);
    if (!printed)
        m_prompter.error(printed.message());
}

void ReportPreview::savePdf()
{
    QString name = m_doc->title().isEmpty() ? QStringLiteral("report") : m_doc->title();
    // Characters that are not allowed in Windows file names become '-' in the suggested name.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();   // not the program's working folder
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("ذخيره گزارش به صورت PDF"),
                                                QDir(folder).filePath(name + QStringLiteral(".pdf")),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Adds the extension when it was typed without one: "sales" becomes "sales.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    savePdfTo(path);
}

report::Sheet ReportPreview::sheet() const
{
    return report::sheetOfDocument(*m_doc);
}

void ReportPreview::saveSheet()
{
    exportSheet(this, m_prompter, sheet());
}

bool ReportPreview::savePdfTo(const QString &path)
{
    const Status written = report::ReportEngine::writePdf(*m_doc, path);
    if (!written) {
        m_prompter.error(written.message());
        return false;
    }
    // Only the file name is shown, kept left to right inside the right-to-left message.
    m_prompter.notice(QStringLiteral("گزارش در فايل  '%1'  ذخيره شد.").arg(visualtext::wholeLeftToRight(QFileInfo(path).fileName())));
    return true;
}

} // namespace tavo::widgets

namespace tavo::report {

widgets::ReportPreview *openPreview(const ReportRequest &request, const ReportEngine &engine, QWidget *parent,
                                    core::Prompter &prompter)
{
    auto doc = engine.render(request);
    if (!doc) {
        // A failed render shows its reason, and no window is made.
        prompter.error(doc.message());
        return nullptr;
    }
    // The caller owns the window; parent is only its Qt parent.
    return new widgets::ReportPreview(std::move(doc.value()), prompter, parent);
}

bool showPreview(const ReportRequest &request, const ReportEngine &engine, QWidget *parent, core::Prompter &prompter,
                 PreviewMode mode)
{
    widgets::ReportPreview *preview = openPreview(request, engine, parent, prompter);
    if (!preview)
        return false;
    if (mode == PreviewMode::Modal) {
        preview->exec();
        // A modal preview is deleted as soon as exec returns.
        delete preview;
    } else {
        // A modeless preview deletes itself when closed, so the caller must not keep the pointer.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->show();
    }
    return true;
}

bool showPreview(const ReportRequest &request, core::Session &session, QWidget *parent, core::Prompter &prompter,
                 PreviewMode mode)
{
    // The same as the engine overload, with the engine built from the session.
    return showPreview(request, ReportEngine::forSession(session), parent, prompter, mode);
}

} // namespace tavo::report
