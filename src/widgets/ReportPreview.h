#pragma once
// The preview window of every printed report: the pages as they will print, page by page, with
// zoom, page navigation, printing (the system's print dialog), saving as a PDF and saving the rows
// as a spreadsheet (Ctrl+E). Right to left.
//
//   report::showPreview(request, context.session, context.parent, context.prompter);
//
// A missing or broken template is reported through the prompter (naming the file) and no window
// opens. Pages are drawn only when shown, so a report of thousands of rows opens at once.
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/SheetExport.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace tavo::core {
class Prompter;
class Session;
}

namespace tavo::report {
class ReportEngine;
}

namespace tavo::widgets {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // The prompter shows this window's messages; it must outlive the window.
    ReportPreview(std::unique_ptr<report::ReportDocument> doc, core::Prompter &prompter, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const report::ReportDocument &document() const { return *m_doc; }
    // The number of pages (counts them all first when they are still being counted).
    int pageCount() const;
    // True once every page is counted.
    bool pagesCounted() const;
    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);

    // Zoom choices of the zoom box, in its order.
    enum class Zoom { WholePage, PageWidth, Percent50, Percent75, Percent100, Percent125, Percent150, Percent200 };
    void setZoom(Zoom zoom);

    // Writes the report as a PDF and tells the user how it went; true when written.
    bool savePdfTo(const QString &path);
    // The report's title, heading lines, rows, totals and footing lines as a spreadsheet, taken from
    // the rows the report was given.
    report::Sheet sheet() const;

public Q_SLOTS:
    void printReport(); // through the system's print dialog
    void savePdf();     // asks for the file name
    void saveSheet();   // asks for the file name

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void countMorePages();
    void render();
    void updateControls();
    double pixelsPerLayoutUnit() const;

    std::unique_ptr<report::ReportDocument> m_doc;
    core::Prompter &m_prompter;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    QSize m_renderedFor;
    QTimer *m_counting = nullptr;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
};

} // namespace tavo::widgets

namespace tavo::report {

enum class PreviewMode { Modal, Modeless };

// Renders the report and makes its preview window (not yet shown); on failure shows the error
// through the prompter and returns nullptr. The window is titled with the request's title.
widgets::ReportPreview *openPreview(const ReportRequest &request, const ReportEngine &engine, QWidget *parent,
                                    core::Prompter &prompter);

// Renders the report and shows its preview: Modal returns when the user closes it, Modeless
// returns at once (the window deletes itself when closed). False when the report could not be
// made (the user has been told why).
bool showPreview(const ReportRequest &request, const ReportEngine &engine, QWidget *parent,
                 core::Prompter &prompter, PreviewMode mode = PreviewMode::Modal);
// The same with the engine of the session: the office's Report/ folder, its print headings.
bool showPreview(const ReportRequest &request, core::Session &session, QWidget *parent, core::Prompter &prompter,
                 PreviewMode mode = PreviewMode::Modal);

} // namespace tavo::report
